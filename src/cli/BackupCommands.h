#pragma once

#include "cli/CliArgs.h"
#include "db/BoxWrite.h"

#include <string>
#include <vector>

class LinkSession;

// The options of the commands that write to the box and back its database up first.
extern const std::vector<std::string> kBackupOptions; // with a value: --keep-backups
extern const std::vector<std::string> kBackupFlags;   // --no-backup

// The backup part of a writing command's options; false (after printing why) on a bad value.
bool ParseBackupOptions(const CliArgs& args, BoxWriteOptions& options);

// Reads the connected box's database and keeps it as a backup (unless --no-backup), leaving
// the database to write in memory. False, after saying why, when no backup was made: the
// command writes nothing then. `write` has begun.
bool BackUpBox(LinkSession& session, CBoxWrite& write);

// sovrek-cli backups [--port DEVICE] [--json]
int RunBackups(const std::vector<std::string>& words);
