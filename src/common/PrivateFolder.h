#pragma once

#include <string>

// Folders and files that hold the box's data (backups, transfer logs) are for their user
// alone: folders 0700, files 0600.

// Makes `folder` and the folders above it that are missing, each 0700, and takes the access of
// others away from `folder` itself when it has any (a folder made by an older version). False
// with the system's reason ("Not a directory") in `reason` when it cannot be made.
bool MakePrivateFolder(const std::string& folder, std::string& reason);
