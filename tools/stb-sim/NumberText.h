#pragma once

#include <cstdint>
#include <string_view>

// Reads a plain decimal number (digits only, no sign, no spaces) not above `max`.
bool ParseDecimal(std::string_view text, uint64_t max, uint64_t& value);
