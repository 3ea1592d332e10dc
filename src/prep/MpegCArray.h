#pragma once

#include "common/Message.h"

#include <cstdint>
#include <string>
#include <vector>

// The MPEG still as a C source array, for building it into the box's firmware:
//
//   UINT8<TAB>UserImage[<length>] =
//   {
//   0x00, 0x00, 0x01, 0xB3, ... (16 values a line, each followed by ", ")
//
//   };
//
// Every line ends in CR LF on every platform: the file goes to a Windows tool chain.
std::string MpegCArrayText(const uint8_t* bytes, size_t length);

// Writes the text to `path` as common/OutputFile.h describes (a regular file through a
// temporary file, so an old file is never left half overwritten; a device in place);
// otherwise the system's description.
CResult<> WriteMpegCArrayFile(const std::string& path, const uint8_t* bytes, size_t length);
