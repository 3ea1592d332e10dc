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

bool ReadWholeFile(const std::string& path, uint64_t limit, const std::string& what,
                   std::vector<uint8_t>& bytes, std::string& error) {
    return ReadRegularFile(path, limit, what, bytes, error);
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error) {
    return WriteOutputFile(path, bytes, error);
}
