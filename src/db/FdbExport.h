#pragma once

#include "common/Message.h"

#include <string>

// The database as C source text (the FDB export): the data version, the four counts and
// the raw tables as byte arrays, with CR LF line ends on every platform.

// Sizes of the three arrays: the whole satellite and transponder tables, and the whole
// two-row channel table (TV records first, then radio), whatever the counts.
constexpr int FDB_SAT_ARRAY_SIZE = 6096;
constexpr int FDB_TP_ARRAY_SIZE = 24576;
constexpr int FDB_CH_ARRAY_SIZE = 384000;

std::string BuildFdbText();

// Writes the export as common/OutputFile.h describes (a regular file through a temporary
// file); otherwise the sentence that says why.
CResult<> ExportFdbFile(const std::string& path);
