#pragma once

#include <span>

// The fixed texts of the core layers (which know no Qt) that the window shows, listed here for
// Qt's translation tools under the context "Messages".
std::span<const char* const> CoreMessages();
std::span<const char* const> CoreColumnHeadings();
// Messages made from a pattern ("%1 s left"), and the names the transfer's progress lines
// carry.
std::span<const char* const> CorePatterns();
std::span<const char* const> CoreProgressNames();
