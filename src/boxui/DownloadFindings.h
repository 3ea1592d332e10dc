#pragma once

#include "db/DatabaseFindings.h"

#include <vector>

class Prompts;

// Before a database goes to a box (Download UDB Data, the service bench): Check Database's
// findings in a question with "Download anyway" and "Cancel", Cancel the default. True when
// there are none or the user chose to download all the same.
bool ConfirmDownloadDespiteFindings(Prompts& prompts, const std::vector<DatabaseFinding>& findings);
