#pragma once

#include "db/DatabaseFindings.h"

#include <string>
#include <vector>

// Inconsistencies in the database in memory that the box or the editor would trip over:
// references to missing records, numbering the editor relies on, index overflow.
// One finding per inconsistency, in the order of the checks (transponders, then TV and radio
// channels).
std::vector<DatabaseFinding> ConsistencyFindings();

// The sentences of ConsistencyFindings, one per finding, in the same order.
std::vector<std::string> CheckDatabaseConsistency();
