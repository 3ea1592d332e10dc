#pragma once

#include <string>

// `text` as a JSON string, quotes included: quotes, backslashes and control bytes escaped,
// other bytes as they are.
std::string JsonString(const std::string& text);
