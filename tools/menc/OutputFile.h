#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes the whole output under a temporary name in the target's folder and renames it into
// place, so the target is either the complete new still or untouched, never a partial file.
bool WriteOutputFile(const std::string& path, const std::vector<uint8_t>& bytes,
                     std::string& error);
