#pragma once

#include <string>
#include <vector>

int RunInfo(const std::vector<std::string>& words);
// Prints the database's findings, one a line; exit 1 when there is any.
int RunCheck(const std::vector<std::string>& words);
int RunExportFdb(const std::vector<std::string>& words);
int RunMakeSample(const std::vector<std::string>& words);
