#pragma once

#include <string>
#include <vector>

// What the recent-file menu shows of each path: the file name, and where two entries share
// it, as many of the folders above it as it takes to tell them apart ("a/x.UDB",
// "b/x.UDB"). Both '/' and '\' separate folders.
std::vector<std::string> RecentFileLabels(const std::vector<std::string>& paths);
