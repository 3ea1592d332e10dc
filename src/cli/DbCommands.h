#pragma once

#include <string>
#include <vector>

int RunInfo(const std::vector<std::string>& words);
int RunExportFdb(const std::vector<std::string>& words);
int RunMakeSample(const std::vector<std::string>& words);
