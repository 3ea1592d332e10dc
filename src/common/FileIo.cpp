/*
 * Forwarding wrappers: ReadWholeFile passes its arguments unchanged to ReadRegularFile, and
 * WriteFileAtomically passes them to WriteOutputFile, so both share those functions' checks and
 * refusal messages.
 */
#include "common/FileIo.h"

#include "common/InputFile.h"
#include "common/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

CResult<std::vector<uint8_t>> ReadWholeFile(const std::string& path, uint64_t limit,
                                            const CMessage& what) {
    return ReadRegularFile(path, limit, what);
}

CResult<> WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    return WriteOutputFile(path, bytes);
}
