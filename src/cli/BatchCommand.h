#pragma once

#include <string>
#include <vector>

// sovrek-cli batch --port DEV [--port DEV ...] [--ports-from FILE] [--jobs N] -- COMMAND ARGS...
int RunBatch(const std::vector<std::string>& words);
