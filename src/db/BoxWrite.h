#pragma once

#include "db/BoxBackups.h"

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

struct DatabaseImages;

// How a database is written to the box safely (see prep/BoxFlows.h for the steps): the box's
// own database read and kept as a backup first, the box's system configuration block sent
// instead of the file's when asked, and the database read back and compared afterwards.
struct BoxWriteOptions {
    bool backup = true;      // read and keep the box's database before writing
    bool verify = false;     // read the database back after writing and compare
    bool keepConfig = false; // send the box's own configuration block (needs the backup read)
    std::string folder = BackupFolder();
    int keep = DEFAULT_BACKUPS_KEPT;
    // The station the box is on: its backups are kept and counted apart from other stations'.
    BackupStation station;
    // Files the rotation must not delete: the backup being written back to the box.
    std::vector<std::string> spared;
    // The run the backup belongs to (a command, a batch, a start of the bench): the rotation
    // never deletes a backup of its own run.
    std::string run = BackupRunId();
};

// About how many seconds reading a database of these counts from the box takes at the line's
// limit (the bytes at 11520 a second plus the protocol's pauses); the maximal database when
// no counts are given.
int DatabaseReadSeconds(int satellites = 254, int transponders = 1536, int tvChannels = 4000,
                        int radioChannels = 4000);

// Keeps `box`, the database just read from the box `identity` (`uploaded`: every table
// arrived), as a backup on the station of `options`; older ones of that station beyond the kept
// number go, never a spared one or one of this run. False with `error` when no backup was made.
bool KeepBackup(const BoxWriteOptions& options, bool uploaded, const DatabaseImages& box,
                std::string_view identity, std::time_t now, std::string& path, std::string& error);
