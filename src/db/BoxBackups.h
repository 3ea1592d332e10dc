#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

// Copies of a box's database taken before Sovrek writes to the box, kept as .UDB files in the
// user's data folder, one set per box, the newest kept.

constexpr int DEFAULT_BACKUPS_KEPT = 20;

// $XDG_DATA_HOME/sovrek/backups, or ~/.local/share/sovrek/backups without it (the window uses
// the same folder).
std::string BackupFolder();

// The part of a backup's name that names the box: its identity with every byte that is not a
// letter, a digit, '.', '_' or '-' made '_' (a name is no place for '/' or control bytes);
// "box" when nothing is left.
std::string BackupBoxName(std::string_view identity);

// "<box>-YYYYMMDD-HHMMSS.UDB" for a time (local time, as the user reads it).
std::string BackupFileName(std::string_view identity, std::time_t when);

// Writes the database in memory as a backup of a box into `folder` (made when missing);
// `path` receives the file. A name already taken (two backups in one second) gets "-2", ...
bool StoreBackup(const std::string& folder, std::string_view identity, std::time_t when,
                 std::string& path, std::string& error);

struct BackupEntry {
    std::string path;
    std::string box;  // the box part of the name
    std::time_t time; // from the name
    int satellites = 0;
    int transponders = 0;
    int tvChannels = 0;
    int radioChannels = 0;
    std::string dataVersion; // as the file holds it, empty when none
};

// The backups in `folder` (of the box named `identity`, or of every box when it is empty),
// newest first. Files whose name or header is not a backup's are left out.
std::vector<BackupEntry> ListBackups(const std::string& folder, std::string_view identity = {});

// Deletes the oldest backups of a box beyond `keep`; the number deleted.
int PruneBackups(const std::string& folder, std::string_view identity, int keep);
