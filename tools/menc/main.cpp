// menc: the MPEG still encoder Sovrek runs to turn a TIFF or Targa picture into the MPEG-2
// intra picture the set-top box shows as its background.
//
//   menc -I0 -i<picture> -f<tiff|targa> -o<out.mpg> -r3 -b<bits/s>
//
// Exit status 0 when the output was written; otherwise one line on stderr, status 1 for a
// bad command line and 2 for a picture that could not be read or coded, and no output.

#include "MencOptions.h"
#include "OutputFile.h"
#include "SourcePicture.h"
#include "StillFitter.h"
#include "StillPicture.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdio>
#include <string>
#include <vector>

namespace {

int Fail(const std::string& text, int status) {
    std::fprintf(stderr, "menc: %s\n", text.c_str());
    return status;
}

} // namespace

int main(int argc, char** argv) {
    MencOptions options;
    std::string error;
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(MencUsage().c_str(), stdout);
        return 0;
    }
    if (argc < 2)
        return Fail("usage: menc -I0 -i<picture> -f<tiff|targa> -o<out.mpg> -r3 -b<bits/s>", 1);
    if (!ParseMencOptions(argc, argv, options, error))
        return Fail(error, 1);

    // The fitting tries settings that FFmpeg warns about; our own messages say what matters.
    av_log_set_level(AV_LOG_QUIET);

    SourcePicture source;
    if (!source.Load(options.picture, options.format, error))
        return Fail(error, 2);
    StillPicture still;
    if (!still.ScaleFrom(*source.frame(), error))
        return Fail(error, 2);
    std::vector<uint8_t> mpeg;
    StillFit fit;
    if (!FitStill(still, options.bitRate, mpeg, fit, error))
        return Fail(error, 2);
    if (!WriteOutputFile(options.output, mpeg, error))
        return Fail(error, 2);
    return 0;
}
