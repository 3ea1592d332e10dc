#include "cli/ImageCommands.h"

#include "cli/CliArgs.h"
#include "cli/LinkSession.h"
#include "cli/MpegCommands.h"
#include "common/FileIo.h"
#include "db/StbInfo.h"
#include "link/TransferBuffers.h"
#include "prep/HexScanner.h"
#include "prep/MainImageFile.h"
#include "prep/TransferChecks.h"

#include <cstdio>
#include <memory>

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

FilePtr OpenImage(const std::string& path) {
    return FilePtr(std::fopen(path.c_str(), "r"), std::fclose);
}

void PrintImageSummary(const MainImageSummary& s) {
    std::printf("Marker:          %08X\n", s.marker);
    std::printf("Image bytes:     %u\n", s.imageSize);
    std::printf("Info block:      %d bytes\n", s.block.size);
    std::printf("STB Info:        %s\n", s.info.fileStbInfo);
    std::printf("Hardware code:   %s\n", s.info.fileHardware);
    std::printf("Sample:          %s\n", s.info.fileSample);
    std::printf("Model:           %s\n", s.info.fileModel);
    std::printf("Prefix:          %s\n", s.info.filePrefix);
    std::printf("S/W source:      %s\n", s.info.softwareSource);
    std::printf("H/W PCB:         %s\n", s.info.hardwarePcb);
    std::fflush(stdout);
}

// Opens and checks a main image file whole; prints why not and returns null otherwise.
FilePtr OpenCheckedImage(const std::string& path, MainImageSummary& summary) {
    FilePtr file = OpenImage(path);
    if (!file) {
        CliError("The file '" + path + "' was not opened");
        return FilePtr(nullptr, std::fclose);
    }
    summary = InspectMainImage(file.get());
    if (!summary.ok) {
        CliError(path + ": " + summary.error);
        return FilePtr(nullptr, std::fclose);
    }
    g_ImageInfo = summary.info;
    return file;
}

bool ReadFileForTransfer(const std::string& path, std::vector<uint8_t>& bytes) {
    std::string error;
    if (ReadWholeFile(path, bytes, error))
        return true;
    CliError(error);
    return false;
}

} // namespace

int RunImageInfo(const std::vector<std::string>& words) {
    const CliArgs args = ParseCliArgs(words, {}, {});
    if (!args.error.empty() || args.positional.size() != 1) {
        CliError(args.error.empty() ? "usage: sovrek-cli image-info IMAGE.hex" : args.error);
        return EXIT_USAGE;
    }
    MainImageSummary summary;
    if (!OpenCheckedImage(args.positional[0], summary))
        return EXIT_USAGE;
    PrintImageSummary(summary);
    return EXIT_OK;
}

int RunFlash(const std::vector<std::string>& words) {
    CliArgs args;
    LinkSession session;
    const char* usage = "sovrek-cli flash --port DEVICE --via main|boot IMAGE.hex";
    if (!ParseLinkCommand(words, {"via"}, 1, usage, args, session))
        return EXIT_USAGE;
    const std::string via = args.get("via").value_or("");
    if (via != "main" && via != "boot") {
        CliError(std::string("usage: ") + usage);
        return EXIT_USAGE;
    }
    MainImageSummary summary;
    FilePtr file = OpenCheckedImage(args.positional[0], summary);
    if (!file)
        return EXIT_USAGE;
    PrintImageSummary(summary);
    session.SetMainImage(HexImageReader(file.get()));
    if (via == "boot")
        return session.Run(LINK_MAIN_VIA_BOOT) ? EXIT_OK : EXIT_FAILED;

    if (!session.Connect())
        return EXIT_FAILED;
    if (!CheckImageCompatibility(summary.info, g_StbInfo)) {
        std::fprintf(stderr, "%s\n", IMAGE_INCOMPATIBLE_REFUSAL);
        return EXIT_FAILED;
    }
    return session.Run(LINK_MAIN_VIA_MAIN) ? EXIT_OK : EXIT_FAILED;
}

namespace {

// The common start of the file commands: parse, read the whole file, connect. Returns the exit
// code to end with, or -1 when the transfer may go on.
int StartFileTransfer(const std::vector<std::string>& words, const char* usage, CliArgs& args,
                      LinkSession& session, std::vector<uint8_t>& bytes) {
    if (!ParseLinkCommand(words, {}, 1, usage, args, session))
        return EXIT_USAGE;
    if (!ReadFileForTransfer(args.positional[0], bytes))
        return EXIT_USAGE;
    if (!session.Connect())
        return EXIT_FAILED;
    return -1;
}

} // namespace

int RunCasKey(const std::vector<std::string>& words) {
    CliArgs args;
    LinkSession session;
    std::vector<uint8_t> bytes;
    const int early =
        StartFileTransfer(words, "sovrek-cli caskey --port DEVICE FILE", args, session, bytes);
    if (early >= 0)
        return early;
    TakeCasKey(args.positional[0], std::move(bytes));
    const bool ok = session.Run(LINK_CAS_KEY);
    ReleaseTransferBuffers();
    return ok ? EXIT_OK : EXIT_FAILED;
}

int RunNeotion(const std::vector<std::string>& words) {
    CliArgs args;
    LinkSession session;
    std::vector<uint8_t> bytes;
    const int early =
        StartFileTransfer(words, "sovrek-cli neotion --port DEVICE FILE", args, session, bytes);
    if (early >= 0)
        return early;
    if (!FeatureTagAllowsImages(g_StbInfo)) {
        std::fprintf(stderr, "%s\n", FEATURE_TAG_REFUSAL);
        return EXIT_FAILED;
    }
    g_NeotionBuffer = std::move(bytes);
    const uint32_t size = static_cast<uint32_t>(g_NeotionBuffer.size());
    session.SetSize(&size);
    const bool ok = session.Run(LINK_NEOTION);
    ReleaseTransferBuffers();
    return ok ? EXIT_OK : EXIT_FAILED;
}

int RunBackground(const std::vector<std::string>& words) {
    CliArgs args;
    LinkSession session;
    if (!ParseLinkCommand(words, {"bitrate"}, 1,
                          "sovrek-cli background --port DEVICE PICTURE [--bitrate BITS_PER_S]",
                          args, session))
        return EXIT_USAGE;
    const auto bitRateText = args.get("bitrate");
    uint32_t bitRate = 0;
    if (!MpegBitRateOption(bitRateText ? &*bitRateText : nullptr, bitRate))
        return EXIT_USAGE;
    if (!session.Connect())
        return EXIT_FAILED;
    if (!FeatureTagAllowsImages(g_StbInfo)) {
        std::fprintf(stderr, "%s\n", FEATURE_TAG_REFUSAL);
        return EXIT_FAILED;
    }
    if (ConvertPictureForCli(args.positional[0], bitRate, "", false) != EXIT_OK)
        return EXIT_FAILED;
    const uint32_t size = g_MpegLength;
    session.SetSize(&size);
    return session.Run(LINK_BACKGROUND) ? EXIT_OK : EXIT_FAILED;
}
