#pragma once

#include "common/Message.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Every file the user names is opened once and judged by what the open descriptor is, never by
// its name: a folder, a pipe, a device or a file larger than its kind can be is refused at once,
// before a byte is read, so neither an endless input nor a huge one can fill the memory or hang
// the caller. `what` names the kind in the refusal ("database file", "CAS key file", ...).

// The open descriptor (blocking, close-on-exec) of a regular file of at most `limit` bytes, with
// its size in `size`; otherwise a sentence naming the file and the reason.
CResult<int> OpenRegularFile(const std::string& path, uint64_t limit, const CMessage& what,
                             uint64_t* size = nullptr);

// The same as a stdio stream for reading (never null).
CResult<std::FILE*> OpenRegularStream(const std::string& path, uint64_t limit, const CMessage& what,
                                      uint64_t* size = nullptr);

// Reads a regular file of at most `limit` bytes whole (an empty file gives no bytes); a file
// that grows beyond the limit while it is read is refused as well.
CResult<std::vector<uint8_t>> ReadRegularFile(const std::string& path, uint64_t limit,
                                              const CMessage& what);
