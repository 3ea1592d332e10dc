#pragma once

#include "ScriptedBox.h"

struct DatabaseSnapshot;

// What an upload may have done to the database, judged from what the box sent (the reads of
// the run) and the database before it:
// - without a valid size reply, or with a size above a table's capacity, nothing changed;
// - otherwise only the tables and the current version changed, no table past the size the
//   box announced, and each count is the old one or the announced size in whole records;
// - the version is the box's exactly when success was reported, "0" otherwise;
// - on success every table holds exactly the bytes of its blocks;
// - the database can be saved and loaded back unchanged.
void CheckUploadOutcome(const ScriptedRun& run, const DatabaseSnapshot& before, bool slowReceiver,
                        const char* boxDataVersion);
