#pragma once

#include "common/Message.h"

#include <cstdint>
#include <string>
#include <vector>

// Reads a whole regular file of at most `limit` bytes (see ReadRegularFile; `what` names its
// kind); otherwise a sentence naming the file and the cause.
CResult<std::vector<uint8_t>> ReadWholeFile(const std::string& path, uint64_t limit,
                                            const CMessage& what);

// Writes `bytes` to `path` the way common/OutputFile.h describes: a regular file (also one
// behind a symbolic link) through a temporary file renamed over it, so a failed write never
// damages an existing file; a device or FIFO in place. An existing target keeps its
// permissions.
CResult<> WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);
