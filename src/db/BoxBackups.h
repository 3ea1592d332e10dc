#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

// Copies of a box's database taken before Sovrek writes to the box, kept as .UDB files in the
// user's data folder, one set per station (a box on one adapter), the newest kept.
//
// Boxes of one model report the same identity, so the identity alone does not tell two
// stations of a bench apart: a backup is kept for the identity and the station, both in its
// name ("<box>@<station>-YYYYMMDD-HHMMSS.UDB") and in a small file beside it
// ("<name>.UDB.meta", lines of key=value) that holds them exactly, with the run that made it.
// The .UDB itself stays the database byte for byte. Backups named the older way
// ("<box>-YYYYMMDD-HHMMSS.UDB", no station) are still listed and restorable; a rotation never
// deletes them, since nothing says which station they belong to.

constexpr int DEFAULT_BACKUPS_KEPT = 20;

// $XDG_DATA_HOME/sovrek/backups, or ~/.local/share/sovrek/backups without it (the window uses
// the same folder).
std::string BackupFolder();

// What tells two stations apart: the USB serial number of the adapter the box hangs on, else
// the port's path (see StationOfPort in link/PortFinder.h).
struct BackupStation {
    std::string port;   // the port as the user named it, for messages
    std::string device; // the device it leads to
    std::string serial; // the adapter's USB serial number; empty when it has none

    // "usb:SERIAL" or "port:DEVICE"; empty when nothing is known of the station.
    std::string Key() const;
    // The station's part of a backup's name: "usb-SERIAL", or the device's path without
    // "/dev/" ("ttyUSB0", "pts_3"), cleaned as a box's name is.
    std::string NamePart() const;
    // "/dev/ttyUSB0 (adapter A50285BI)", or the port alone.
    std::string Text() const;
};

// The plain clean-up of an identity: every byte that is not a letter, a digit, '.', '_' or '-'
// made '_' (a name is no place for '/' or control bytes), '_' at both ends dropped; "box" when
// nothing is left. Different identities may come out alike ("a/b" and " a b ").
std::string BackupBoxName(std::string_view identity);

// The box's part of a backup's name: the identity itself when it is a clean name already, else
// its clean-up with "~" and a short hash of the raw identity ("a_b~1c2d3e4f"), so that no two
// identities share a name.
std::string BackupBoxPart(std::string_view identity);

// "<box>@<station>-YYYYMMDD-HHMMSS.UDB" for a time (local time, as the user reads it); without
// "@<station>" when the station is not known.
std::string BackupFileName(std::string_view identity, const BackupStation& station,
                           std::time_t when);

// The run of this process: $SOVREK_RUN_ID when set (a batch or the service bench gives its
// commands one), else one of its own. A rotation never deletes a backup of its own run.
std::string BackupRunId();
// A new run's id, for the commands a batch or the bench starts ($SOVREK_RUN_ID of theirs).
std::string NewBackupRunId();

// Writes the database in memory as a backup of the box `identity` on `station`, made in the run
// `run`, into `folder` (made when missing, for this user alone), with its metadata beside it;
// the files are readable by this user alone. `path` receives the file. A name already taken
// (two backups in one second) gets "-2", ...
bool StoreBackup(const std::string& folder, std::string_view identity, const BackupStation& station,
                 const std::string& run, std::time_t when, std::string& path, std::string& error);
// The same for a database held apart: `image` is its .UDB file image.
bool StoreBackup(const std::string& folder, std::string_view identity, const BackupStation& station,
                 const std::string& run, std::time_t when, const std::vector<uint8_t>& image,
                 std::string& path, std::string& error);

struct BackupEntry {
    std::string path;
    std::string box;        // the box part of the name
    std::time_t time = 0;   // from the name
    int sequence = 1;       // 2, 3, ... for a second, third backup in the same second
    std::string identity;   // the box's identity as it reported it; empty without metadata
    std::string stationKey; // BackupStation::Key() of the station; empty when not known
    std::string port;       // the port it was read on; empty when not known
    std::string run;        // the run that made it; empty when not known
    int satellites = 0;
    int transponders = 0;
    int tvChannels = 0;
    int radioChannels = 0;
    std::string dataVersion; // as the file holds it, empty when none
};

// The backups in `folder`, newest first: of the box named `identity` (every station), or of
// every box when it is empty. Files whose name or header is not a backup's are left out.
std::vector<BackupEntry> ListBackups(const std::string& folder, std::string_view identity = {});

// The backups of the box `identity` on `station`, newest first, and those of that identity made
// before backups recorded their station (their `stationKey` is empty).
std::vector<BackupEntry> ListBackups(const std::string& folder, std::string_view identity,
                                     const BackupStation& station);

// Deletes the oldest backups of the box `identity` on `station` beyond `keep`, never one made
// in the run `run`, one of `spared` (a backup being restored) or one whose station is not
// recorded; the number deleted.
int PruneBackups(const std::string& folder, std::string_view identity, const BackupStation& station,
                 int keep, const std::string& run, const std::vector<std::string>& spared = {});
