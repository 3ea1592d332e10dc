/*
 * Checks mpeg-encode's words, bit rate, picture file and output folder, then hands the picture to
 * ConvertPictureForCli, which other picture commands call as well. The conversion builds a request
 * from the path and bit rate and points its cancel wait at g_EncoderCancel. It runs EncodePicture
 * while an InterruptCancels object makes SIGINT set that flag. Bad input gives EXIT_USAGE; a
 * cancelled or failed conversion gives EXIT_FAILED.
 */
#include "cli/MpegCommands.h"

#include "cli/CliArgs.h"
#include "common/Trace.h"
#include "prep/MpegConversion.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr const char* USAGE =
    "sovrek-cli mpeg-encode PICTURE [--bitrate BITS_PER_S] [--out-dir DIR] [--trace]\n"
    "  PICTURE: a .tga file (Targa) or any other name (TIFF)\n"
    "  --bitrate: a whole number from 100000 to 2000000, default 1150000\n"
    "  --out-dir: where PICTURE.mpg and PICTURE.c go, default the picture's folder";

// Set by the handler and read through request.wait.cancel. Each InterruptCancels clears it first,
// so a Ctrl+C from an earlier conversion does not cancel the next.
std::atomic<bool> g_EncoderCancel{false};

// Only stores the flag; the encoder's wait, which holds a pointer to it, acts on it.
extern "C" void OnEncoderInterrupt(int) {
    g_EncoderCancel = true;
}

// Ctrl+C stops the encoder (it runs in a process group of its own, so the terminal's signal
// does not reach it) for the length of one conversion.
class InterruptCancels {
  public:
    InterruptCancels() {
        g_EncoderCancel = false;
        struct sigaction sa {};
        sa.sa_handler = OnEncoderInterrupt;
        sigemptyset(&sa.sa_mask);
        // sa_flags stays zero. m_Installed records success, so the destructor restores only a
        // handler that was really replaced.
        m_Installed = ::sigaction(SIGINT, &sa, &m_Previous) == 0;
    }
    ~InterruptCancels() {
        if (m_Installed)
            ::sigaction(SIGINT, &m_Previous, nullptr);
    }
    InterruptCancels(const InterruptCancels&) = delete;
    InterruptCancels& operator=(const InterruptCancels&) = delete;

  private:
    struct sigaction m_Previous {};
    bool m_Installed = false;
};

// Message boxes on a terminal: the caption, then the text.
void PrintMessage(std::FILE* to, const MpegMessage& m) {
    std::fprintf(to, "%s: %s\n", m.caption.c_str(), m.text.c_str());
}

} // namespace

bool MpegBitRateOption(const std::string* text, uint32_t& bitRate) {
    // The default is stored first, so an absent option (null text) returns true with it.
    bitRate = MPEG_BIT_RATE_DEFAULT;
    if (!text)
        return true;
    if (ParseMpegBitRate(*text, bitRate))
        return true;
    CliError("--bitrate needs a whole number of bits per second from 100000 to 2000000, not '" +
             *text + "'");
    return false;
}

int ConvertPictureForCli(const std::string& picturePath, uint32_t bitRate,
                         const std::string& outDir, bool printSuccess) {
    MpegRequest request = MpegRequestFor(picturePath, bitRate);
    request.outputDir = outDir;
    request.wait.cancel = &g_EncoderCancel;
    MpegConversionResult r;
    {
        InterruptCancels interrupt;
        r = EncodePicture(request);
    }
    // Checked before r.ok, so a stopped run prints only the cancel line.
    if (r.cancelled) {
        CliError("the picture conversion was cancelled");
        return EXIT_FAILED;
    }
    if (!r.ok) {
        PrintMessage(stderr, r.failure);
        return EXIT_FAILED;
    }
    // A C file that could not be written is reported but does not fail the conversion here; the
    // return decides that.
    if (r.cFileError.present())
        PrintMessage(stderr, r.cFileError);
    if (printSuccess && r.success.present())
        std::printf("%s\n", r.success.text.c_str());
    std::printf("MPEG still: %s (%u bytes)\n", r.mpegPath.c_str(),
                static_cast<unsigned>(r.mpegLength));
    if (r.cFileWritten)
        std::printf("C array:    %s\n", r.cFilePath.c_str());
    // Only mpeg-encode's own run fails on a missing C file: with printSuccess true and
    // cFileWritten false the result is EXIT_FAILED, although the MPEG line was printed.
    return printSuccess && !r.cFileWritten ? EXIT_FAILED : EXIT_OK;
}

int RunMpegEncode(const std::vector<std::string>& words) {
    const CliArgs args = ParseCliArgs(words, {"bitrate", "out-dir"}, {"trace"});
    if (!args.error.empty()) {
        CliError(args.error);
        return EXIT_USAGE;
    }
    if (args.positional.size() != 1) {
        CliError(std::string("usage: ") + USAGE);
        return EXIT_USAGE;
    }
    const auto bitRateText = args.get("bitrate");
    uint32_t bitRate = 0;
    if (!MpegBitRateOption(bitRateText ? &*bitRateText : nullptr, bitRate))
        return EXIT_USAGE;
    const std::string& picture = args.positional[0];
    std::error_code ec;
    // The error_code overload does not throw; a path whose status cannot be read counts as no
    // file.
    if (!std::filesystem::is_regular_file(picture, ec)) {
        CliError("'" + picture + "' is not a picture file");
        return EXIT_USAGE;
    }
    const std::string outDir = args.get("out-dir").value_or("");
    // An empty --out-dir means the picture's folder, so only a given one is checked.
    if (!outDir.empty() && !std::filesystem::is_directory(outDir, ec)) {
        CliError("--out-dir '" + outDir + "' is not a folder");
        return EXIT_USAGE;
    }
    if (args.has("trace"))
        SetTraceSink([](std::string_view line) {
            std::fprintf(stderr, "trace: %.*s\n", static_cast<int>(line.size()), line.data());
        });
    return ConvertPictureForCli(picture, bitRate, outDir, true);
}
