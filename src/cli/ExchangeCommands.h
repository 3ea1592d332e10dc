#pragma once

#include <string>
#include <vector>

// Commands that take a database to and from files of other programs: CSV for spreadsheets,
// satellites.xml for satellite lists.
int RunExportCsv(const std::vector<std::string>& words);
int RunImportCsv(const std::vector<std::string>& words);
int RunImportSatellites(const std::vector<std::string>& words);
int RunExportSatellites(const std::vector<std::string>& words);
