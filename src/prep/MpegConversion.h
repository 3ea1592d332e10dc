#pragma once

#include "prep/MpegEncoderProcess.h"
#include "prep/MpegNames.h"

#include <cstdint>
#include <string>
#include <vector>

// A picture conversion from start to end: find and run the encoder, check its output, load
// it into the MPEG buffer (prep/MpegBuffer.h) and write the C array file. The caller shows
// the messages the result carries, in the order failure / C file error / success.

constexpr const char* MPEG_TEXT_TARGA_LENGTH = "Invalid MPG file length";
constexpr const char* MPEG_TEXT_TIFF_LENGTH =
    "Fail create MPG file!!\nTiff File Format is Uncompressed and RGB!!";
constexpr const char* MPEG_TEXT_C_FILE_ERROR = "Error! \n\nCouldn't open source file: %s";
// A box without a caption of its own carries the application's title.
constexpr const char* MPEG_CAPTION_C_FILE_ERROR = "Sovrek";
constexpr const char* MPEG_TEXT_SUCCESS = "Successful!! Create MPEG Data[%s] File.  ";
constexpr const char* MPEG_CAPTION_SUCCESS = "Create File";

// The smallest MPEG file taken as a still; anything shorter cannot hold a start code.
constexpr uint32_t MPEG_MIN_LENGTH = 4;

struct MpegRequest {
    std::string picturePath;
    // Where the MPEG and C files go; empty: the picture's folder.
    std::string outputDir;
    uint32_t bitRate = MPEG_BIT_RATE_DEFAULT;
    // Searched for the encoder first (normally RunningExecutableDir()), then searchPath
    // (normally PATH's value).
    std::string executableDir;
    std::string searchPath;
    EncoderWait wait;
};

// A request for this process: the encoder is looked for beside the running program, then
// along PATH.
MpegRequest MpegRequestFor(const std::string& picturePath, uint32_t bitRate);

enum class MpegButtons { Ok, OkCancel };

// One message box; `text` empty means none.
struct MpegMessage {
    std::string text;
    std::string caption;
    MpegButtons buttons = MpegButtons::Ok;

    bool present() const { return !text.empty(); }
};

struct MpegConversionResult {
    // The MPEG buffer now holds this picture. Only then do the globals change.
    bool ok = false;
    // The user cancelled the encoder; no message is due.
    bool cancelled = false;
    // When !ok and !cancelled: the one box that tells why (OK button).
    MpegMessage failure;
    // When ok but the C file could not be written: shown with OK and Cancel. The
    // conversion still counts as a success (the MPEG buffer is filled).
    MpegMessage cFileError;
    bool cFileWritten = false;
    // When the C file was written: what the MPEG Encode command shows (OK button).
    MpegMessage success;

    PictureKind kind = PictureKind::Tiff;
    std::string encoderPath;            // empty when not found
    std::vector<std::string> arguments; // after the encoder's name
    std::string mpegPath;
    std::string cFilePath;
    uint32_t mpegLength = 0;
    EncoderRunResult run;
};

// The checks on the encoder's output once it has ended. Reads at most one byte more than
// the buffer holds into `bytes`; returns the failure text, or an empty string when the
// file is a usable still.
std::string CheckMpegOutput(PictureKind kind, const std::string& mpegPath,
                            std::vector<uint8_t>& bytes);

// Runs the whole conversion. Blocks until the encoder has ended, been cancelled through
// request.wait.cancel, or reached request.wait.timeLimit.
MpegConversionResult EncodePicture(const MpegRequest& request);
