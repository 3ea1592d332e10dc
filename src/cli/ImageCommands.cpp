/*
 * Implements the commands that handle main image files and the other files sent to a box through
 * the port: image-info, flash, caskey, neotion and background. Image files go through
 * OpenCheckedImage, which inspects the whole file and copies its info block into the global
 * g_ImageInfo only when the check passes. flash then takes one of two paths. Via boot, it hands a
 * HexImageReader to the session and runs the boot-loader operation. Via main, it connects first
 * and checks the image against g_StbInfo before FlashViaMain. caskey and neotion share
 * StartFileTransfer, which parses, reads the whole file into memory and connects, in that order,
 * so a bad file fails before the port is used. Runs that stage data in transfer buffers call
 * ReleaseTransferBuffers afterwards, whatever the outcome.
 */
#include "cli/ImageCommands.h"

#include "cli/BackupCommands.h"
#include "cli/CliArgs.h"
#include "cli/JsonText.h"
#include "cli/LinkSession.h"
#include "cli/MpegCommands.h"
#include "common/FileIo.h"
#include "common/TerminalText.h"
#include "db/StbInfo.h"
#include "link/TransferBuffers.h"
#include "prep/BoxFlows.h"
#include "prep/HexScanner.h"
#include "prep/MainImageFile.h"
#include "prep/TransferChecks.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// How long `flash --via boot` waits for the box to write its flash.
constexpr int FLASH_WAIT_DEFAULT_S = 600;
// Seven days is 604800 seconds. Times 1000 that is 604800000 milliseconds, which still fits in an
// int when RunFlash multiplies the wait for SetBootFlashWait.
constexpr int FLASH_WAIT_MAX_S = 7 * 24 * 3600;

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The opened FILE is wrapped in a unique_ptr that fcloses it. On failure the message goes to error
// and a null pointer is returned; it carries the same deleter, because FilePtr cannot be built
// without one.
FilePtr OpenImage(const std::string& path, CMessage& error) {
    CResult<std::FILE*> opened = OpenMainImageFile(path);
    if (!opened) {
        error = opened.Error();
        return FilePtr(nullptr, std::fclose);
    }
    return FilePtr(*opened, std::fclose);
}

// Every text field comes from the file's bytes, so each is escaped. The flush puts the summary out
// before the long link run that follows it in RunFlash.
void PrintImageSummary(const MainImageSummary& s) {
    std::printf("Marker:          %08X\n", s.marker);
    std::printf("Image bytes:     %u\n", s.imageSize);
    std::printf("Info block:      %d bytes\n", s.block.size);
    std::printf("STB Info:        %s\n", EscapeControlBytes(s.info.fileStbInfo).c_str());
    std::printf("Hardware code:   %s\n", EscapeControlBytes(s.info.fileHardware).c_str());
    std::printf("Sample:          %s\n", EscapeControlBytes(s.info.fileSample).c_str());
    std::printf("Model:           %s\n", EscapeControlBytes(s.info.fileModel).c_str());
    std::printf("Prefix:          %s\n", EscapeControlBytes(s.info.filePrefix).c_str());
    std::printf("S/W source:      %s\n", EscapeControlBytes(s.info.softwareSource).c_str());
    std::printf("H/W PCB:         %s\n", EscapeControlBytes(s.info.hardwarePcb).c_str());
    std::fflush(stdout);
}

// Same fields as PrintImageSummary, as one JSON object. Text runs each value through JsonString,
// so bytes that are not UTF-8 become U+FFFD.
void PrintImageSummaryJson(const std::string& path, const MainImageSummary& s) {
    JsonObject o;
    o.Text("file", path)
        .Number("marker", s.marker)
        .Number("imageBytes", s.imageSize)
        .Number("infoBlockBytes", s.block.size)
        .Text("stbInfo", s.info.fileStbInfo)
        .Text("hardwareCode", s.info.fileHardware)
        .Text("sample", s.info.fileSample)
        .Text("model", s.info.fileModel)
        .Text("prefix", s.info.filePrefix)
        .Text("softwareSource", s.info.softwareSource)
        .Text("hardwarePcb", s.info.hardwarePcb);
    std::printf("%s\n", o.Str().c_str());
}

// Opens and checks a main image file whole; prints why not and returns null otherwise.
FilePtr OpenCheckedImage(const std::string& path, MainImageSummary& summary) {
    CMessage error;
    FilePtr file = OpenImage(path, error);
    if (!file) {
        CliError(error);
        return FilePtr(nullptr, std::fclose);
    }
    // The check happens before g_ImageInfo is touched, so a rejected file leaves it as it was.
    summary = InspectMainImage(file.get());
    if (!summary.ok) {
        CliError(path + ": " + summary.error);
        return FilePtr(nullptr, std::fclose);
    }
    g_ImageInfo = summary.info;
    return file;
}

bool ReadFileForTransfer(const std::string& path, const char* what, std::vector<uint8_t>& bytes) {
    CResult<std::vector<uint8_t>> read = ReadBoxImageFile(path, CMessage(what));
    if (!read) {
        CliError(read.Error());
        return false;
    }
    // The read buffer is moved, not copied, into the caller's vector.
    bytes = std::move(*read);
    return true;
}

} // namespace

int RunImageInfo(const std::vector<std::string>& words) {
    const CliArgs args = ParseCliArgs(words, {}, {"json"});
    // A parse error takes precedence over the positional count, so the usage line is shown only
    // when parsing itself succeeded.
    if (!args.error.empty() || args.positional.size() != 1) {
        CliError(args.error.empty() ? "usage: sovrek-cli image-info IMAGE.hex [--json]"
                                    : args.error);
        return EXIT_USAGE;
    }
    MainImageSummary summary;
    // The returned FilePtr is a temporary here, so the file is closed at once; only summary is
    // kept.
    if (!OpenCheckedImage(args.positional[0], summary))
        return EXIT_USAGE;
    if (args.has("json"))
        PrintImageSummaryJson(args.positional[0], summary);
    else
        PrintImageSummary(summary);
    return EXIT_OK;
}

int RunFlash(const std::vector<std::string>& words) {
    CliArgs args;
    LinkSession session;
    const char* usage = "sovrek-cli flash --port DEVICE --via main|boot [--flash-wait SECONDS] "
                        "[--no-backup] [--keep-backups N] IMAGE.hex";
    // flash also accepts the backup options and flags, so that ParseBackupOptions below can read
    // them from the same args.
    std::vector<std::string> options{"via", "flash-wait"};
    options.insert(options.end(), kBackupOptions.begin(), kBackupOptions.end());
    if (!ParseLinkCommand(words, options, 1, usage, args, session, kBackupFlags))
        return EXIT_USAGE;
    // Marks the session as one that writes to the box; CancelledLine passes this on when it words
    // a cancel message.
    session.SetWrites(true);
    BoxWriteOptions backup;
    if (!ParseBackupOptions(args, backup))
        return EXIT_USAGE;
    const std::string via = args.get("via").value_or("");
    if (via != "main" && via != "boot") {
        CliError(std::string("usage: ") + usage);
        return EXIT_USAGE;
    }
    int flashWaitSeconds = FLASH_WAIT_DEFAULT_S;
    if (const auto text = args.get("flash-wait")) {
        char* end = nullptr;
        errno = 0;
        // strtol in base 10: "90" gives 90, "90s" leaves end on 's', and an overflow sets errno.
        // An empty text must be caught separately, because strtol returns 0 with end already at
        // the terminating NUL.
        const long seconds = std::strtol(text->c_str(), &end, 10);
        if (text->empty() || *end != '\0' || errno != 0 || seconds < 0 ||
            seconds > FLASH_WAIT_MAX_S) {
            CliError("--flash-wait needs a whole number of seconds from 0 (no limit) to " +
                     std::to_string(FLASH_WAIT_MAX_S) + ", not '" + *text + "'");
            return EXIT_USAGE;
        }
        flashWaitSeconds = static_cast<int>(seconds);
    }
    // A script has no Cancel button: the boot loader's flash write, which may never end, is
    // given up after this long.
    session.SetBootFlashWait(flashWaitSeconds * 1000);
    MainImageSummary summary;
    // The file stays open until RunFlash returns, because the readers handed on below read from
    // file.get().
    FilePtr file = OpenCheckedImage(args.positional[0], summary);
    if (!file)
        return EXIT_USAGE;
    PrintImageSummary(summary);
    session.SetMainImage(HexImageReader(file.get()));
    // The boot path runs the boot-loader operation directly, without Connect or the compatibility
    // check.
    if (via == "boot")
        return session.Run(LINK_MAIN_VIA_BOOT) ? EXIT_OK : EXIT_FAILED;

    if (!session.Connect())
        return EXIT_FAILED;
    // The box must have answered first, so that g_StbInfo holds its identity; that identity is
    // compared with the image info taken by OpenCheckedImage.
    if (!CheckImageCompatibility(summary.info, g_StbInfo)) {
        std::fprintf(stderr, "%s\n", IMAGE_INCOMPATIBLE_REFUSAL);
        return EXIT_FAILED;
    }
    CliFlowQuestions questions;
    // FlashViaMain gets its own HexImageReader over the same open file, together with the backup
    // options parsed above.
    return FlashViaMain(session, questions, backup, HexImageReader(file.get())) ? EXIT_OK
                                                                                : EXIT_FAILED;
}

namespace {

// The common start of the file commands: parse, read the whole file, connect. Returns the exit
// code to end with, or -1 when the transfer may go on.
int StartFileTransfer(const std::vector<std::string>& words, const char* usage, const char* what,
                      CliArgs& args, LinkSession& session, std::vector<uint8_t>& bytes) {
    // No extra options: only the link options and flags, and exactly one positional, the file.
    if (!ParseLinkCommand(words, {}, 1, usage, args, session))
        return EXIT_USAGE;
    session.SetWrites(true);
    if (!ReadFileForTransfer(args.positional[0], what, bytes))
        return EXIT_USAGE;
    if (!session.Connect())
        return EXIT_FAILED;
    // Callers treat any value >= 0 as an exit code, so -1 means go on.
    return -1;
}

} // namespace

int RunCasKey(const std::vector<std::string>& words) {
    CliArgs args;
    LinkSession session;
    std::vector<uint8_t> bytes;
    const int early = StartFileTransfer(words, "sovrek-cli caskey --port DEVICE FILE",
                                        CAS_KEY_FILE_KIND, args, session, bytes);
    if (early >= 0)
        return early;
    // The bytes are moved into TakeCasKey with the file's path. ReleaseTransferBuffers runs after
    // the operation, whether or not it succeeded.
    TakeCasKey(args.positional[0], std::move(bytes));
    const bool ok = session.Run(LINK_CAS_KEY);
    ReleaseTransferBuffers();
    return ok ? EXIT_OK : EXIT_FAILED;
}

int RunNeotion(const std::vector<std::string>& words) {
    CliArgs args;
    LinkSession session;
    std::vector<uint8_t> bytes;
    const int early = StartFileTransfer(words, "sovrek-cli neotion --port DEVICE FILE",
                                        NEOTION_IMAGE_KIND, args, session, bytes);
    if (early >= 0)
        return early;
    // The feature tag is known only after Connect, so this refusal comes after the file has been
    // read and the box has answered.
    if (!FeatureTagAllowsImages(g_StbInfo)) {
        std::fprintf(stderr, "%s\n", FEATURE_TAG_REFUSAL);
        return EXIT_FAILED;
    }
    g_NeotionBuffer = std::move(bytes);
    // The size is taken from the global buffer after the move. SetSize gets the address of a local
    // that stays alive through Run.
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
    // A missing --bitrate is passed as null, leaving the value to MpegBitRateOption.
    if (!MpegBitRateOption(bitRateText ? &*bitRateText : nullptr, bitRate))
        return EXIT_USAGE;
    session.SetWrites(true);
    if (!session.Connect())
        return EXIT_FAILED;
    if (!FeatureTagAllowsImages(g_StbInfo)) {
        std::fprintf(stderr, "%s\n", FEATURE_TAG_REFUSAL);
        return EXIT_FAILED;
    }
    // The picture is converted only after the box has answered and its feature tag allows images.
    // g_MpegLength is read right after as the size to send.
    if (ConvertPictureForCli(args.positional[0], bitRate, "", false) != EXIT_OK)
        return EXIT_FAILED;
    const uint32_t size = g_MpegLength;
    session.SetSize(&size);
    return session.Run(LINK_BACKGROUND) ? EXIT_OK : EXIT_FAILED;
}
