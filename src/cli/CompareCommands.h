#pragma once

#include <string>
#include <vector>

// Prints the differences of two databases, table by table; exit 0 when they are equal, 1 when
// they differ, 2 on bad input.
int RunDiff(const std::vector<std::string>& words);

// Takes records of B.UDB into A.UDB and writes the result to OUT.UDB (--tables, --take).
int RunMerge(const std::vector<std::string>& words);
