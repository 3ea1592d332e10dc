#pragma once

#include <cstdint>
#include <string>
#include <vector>

// sovrek-cli mpeg-encode PICTURE [--bitrate BITS_PER_S] [--out-dir DIR] [--trace]
int RunMpegEncode(const std::vector<std::string>& words);

// Reads --bitrate for a command (MPEG_BIT_RATE_DEFAULT when absent); prints the reason and
// returns false when the value is not a whole number from 100000 to 2000000.
bool MpegBitRateOption(const std::string* text, uint32_t& bitRate);

// Converts a picture as the picture commands do before anything else: fills g_MpegBuffer,
// g_MpegLength and g_MpegCFileName, writes the .mpg and .c files into `outDir` (empty: the
// picture's folder) and prints what the dialog boxes would show: failures and a C file
// error on stderr, the success text on stdout when `printSuccess`. Ctrl+C while the
// encoder runs stops it. Returns EXIT_OK when the MPEG buffer was filled, EXIT_FAILED
// otherwise. `printSuccess` is mpeg-encode's own run, whose product is the two files: there a
// C file that could not be written is EXIT_FAILED as well.
int ConvertPictureForCli(const std::string& picturePath, uint32_t bitRate,
                         const std::string& outDir, bool printSuccess);
