#pragma once

#include <string>

// The encoder's command line: menc -I0 -i<picture> -f<tiff|targa> -o<out.mpg> -r3 -b<bits/s>.
// A value follows its letter directly or comes as the next argument.
//
// -I0 is taken to mean "intra pictures only, no GOP structure" and -r3 to mean MPEG frame
// rate code 3 (25 pictures a second, the PAL rate of a 720x576 picture). A single still is
// exactly that, so both are accepted with these values and change nothing; other values
// are refused rather than silently ignored.
struct MencOptions {
    std::string picture;
    std::string format; // "tiff" or "targa": chooses the decoder, whatever the file is named
    std::string output;
    int bitRate = 0;
};

// The bit rates menc accepts. Below 100 kbit/s a 720x576 still does not fit the buffer the
// stream declares; above 15 Mbit/s the stream would leave MPEG-2 main profile at main level.
constexpr int MENC_MIN_BIT_RATE = 100000;
constexpr int MENC_MAX_BIT_RATE = 15000000;

// Fills `options` from argv; on failure `error` is a one-line reason.
bool ParseMencOptions(int argc, const char* const* argv, MencOptions& options, std::string& error);

// The usage text of --help: every option with what it takes.
std::string MencUsage();
