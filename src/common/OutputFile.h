#pragma once

#include "common/Message.h"

#include <cstdint>
#include <string>
#include <vector>

// Where a file Sovrek writes ends up, and how it gets there.
//
// - A missing target or a regular file is replaced atomically: a temporary file in the
//   target's folder, renamed over it, so a failed write leaves the old file as it was.
// - A symbolic link is followed: the file it points to is replaced that way (the temporary
//   file goes into that file's folder) and the link stays a link.
// - An existing target that is not a regular file (a device, a FIFO, a terminal, /dev/null,
//   /dev/stdout) is written in place: renaming over it would replace the device node itself.
//
// Every refusal is one sentence naming the file and the system's reason.

// The refusal when `output` is the file `input` (same device and inode, whichever name, hard
// link or symbolic link leads there). A work that reads one file and writes another must not
// destroy what it is reading.
CResult<> CheckOutputIsNotInput(const std::string& output, const std::string& input);

// Before a long work (an upload from the box) whose result goes to `path`: the refusal when it
// could certainly not be written (a folder that is missing or may not be written to, a
// target that is a folder or may not be written to).
CResult<> CheckOutputWritable(const std::string& path);

// Writes `bytes` to `path` as described above. An existing regular target keeps its
// permissions.
CResult<> WriteOutputFile(const std::string& path, const std::vector<uint8_t>& bytes);
