#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads a whole file. On failure returns false and a sentence naming the file and the cause.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// Writes `bytes` to a temporary file beside `path` and renames it over `path`, so a failed
// write never damages an existing file. An existing target keeps its permissions.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error);
