#pragma once

#include <string>
#include <vector>

// Inconsistencies in the database in memory that the box or the editor would trip over:
// references to missing records, numbering the editor relies on, index overflow.
// One sentence per finding, in table order.
std::vector<std::string> CheckDatabaseConsistency();
