#pragma once

#include "db/BoxBackups.h"
#include "db/DatabaseDelta.h"
#include "db/TableCompare.h"

#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A database written to the box with the steps that make the write safe around it: the box's
// own database read and kept as a backup first, the box's system configuration block sent
// instead of the file's when asked, and the database read back and compared afterwards.
//
// The transfers work on the database in memory, so the steps lend it out: each step leaves in
// memory what the next transfer needs, and End() puts back the database as it was at Begin().
// The caller runs the transfers (the upload and download procedures) between the steps.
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

class CBoxWrite {
  public:
    explicit CBoxWrite(BoxWriteOptions options);

    const BoxWriteOptions& Options() const { return m_Options; }

    // Takes the database in memory as the one to write.
    void Begin();
    // Before the box's database is read for the backup: the tables are emptied for it.
    void BeforeBackup();
    // After that read (`uploaded`: every table arrived): keeps what arrived as a backup of the
    // box `identity` on the station (older ones of that station beyond the kept number go,
    // never a spared one or one of this run), then leaves the database to write
    // in memory, with the box's configuration block when asked. False with `error` when no
    // backup was made; the database to write is in memory all the same.
    bool AfterBackup(bool uploaded, std::string_view identity, std::time_t now, std::string& path,
                     std::string& error);
    // Before the read-back: the tables are emptied for it.
    void BeforeVerify();
    // After the read-back: what arrived compared with what was written.
    TableDifference AfterVerify(bool uploaded);
    // The database as it was at Begin().
    void End();

  private:
    BoxWriteOptions m_Options;
    std::unique_ptr<CDatabaseSnapshot> m_Original;
    std::unique_ptr<CDatabaseSnapshot> m_Written;
};
