/*
 * EncodePicture drives one picture conversion. It derives the output paths and encoder arguments
 * from the picture's path, finds the encoder, checks the output folder, removes any old still,
 * runs the encoder, and checks its output with CheckMpegOutput. Only after that check are
 * g_MpegBuffer, g_MpegLength and g_MpegCFileName replaced. The C array file is written last from
 * that buffer, so a C file failure leaves the buffer filled. A failure returns the partly filled
 * result with one message; a cancel returns with none.
 */
#include "prep/MpegConversion.h"

#include "common/Format.h"
#include "common/OutputFile.h"
#include "common/Trace.h"
#include "prep/MpegBuffer.h"
#include "prep/MpegCArray.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The system's description is cut where the original's message buffer ended.
constexpr size_t MAX_ERROR_DESCRIPTION = 1024;

// When the path cannot be made absolute it is returned as given; the error code keeps fs::absolute
// from throwing.
fs::path Absolute(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    return ec ? fs::path(path) : p;
}

// The result is taken by value, so the paths and arguments already filled in travel with the
// failure message.
MpegConversionResult Failed(MpegConversionResult r, const std::string& text,
                            const std::string& caption) {
    r.failure = MpegMessage{text, caption, MpegButtons::Ok};
    return r;
}

} // namespace

// An unset PATH leaves searchPath empty, so only the executable's own folder and its helper folder
// are searched.
MpegRequest MpegRequestFor(const std::string& picturePath, uint32_t bitRate) {
    MpegRequest request;
    request.picturePath = picturePath;
    request.bitRate = bitRate;
    request.executableDir = RunningExecutableDir();
    if (const char* path = std::getenv("PATH"))
        request.searchPath = path;
    return request;
}

std::string CheckMpegOutput(PictureKind kind, const std::string& mpegPath,
                            std::vector<uint8_t>& bytes) {
    // Cleared first, so a file that cannot be opened leaves `bytes` empty.
    bytes.clear();
    std::FILE* f = std::fopen(mpegPath.c_str(), "rb");
    if (!f)
        return MPEG_TEXT_NO_OUTPUT;
    // One byte past the buffer is enough to know the file is too long.
    bytes.resize(MPEG_BUFFER_SIZE + 1);
    const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    // Shrinks to what was actually read; n equal to MPEG_BUFFER_SIZE + 1 shows the file is too
    // long.
    bytes.resize(n);
    if (failed)
        return MPEG_TEXT_NO_OUTPUT;
    // For example, a 3-byte file is under MPEG_MIN_LENGTH and is refused with the length text for
    // the picture's kind.
    if (n < MPEG_MIN_LENGTH || n > MPEG_BUFFER_SIZE)
        return kind == PictureKind::Targa ? MPEG_TEXT_TARGA_LENGTH : MPEG_TEXT_TIFF_LENGTH;
    return {};
}

MpegConversionResult EncodePicture(const MpegRequest& request) {
    MpegConversionResult r;
    r.kind = PictureKindOf(request.picturePath);
    // An empty output folder means the picture's own folder, so both outputs sit beside the
    // picture under absolute paths when those can be formed.
    const fs::path picture = Absolute(request.picturePath);
    const fs::path folder =
        request.outputDir.empty() ? picture.parent_path() : Absolute(request.outputDir);
    // For example, /pics/Logo.TGA gives /pics/logo.mpg (lower case) and /pics/Logo.c (case kept).
    r.mpegPath = (folder / MpegFileName(request.picturePath)).string();
    r.cFilePath = (folder / CFileName(request.picturePath)).string();
    r.arguments = EncoderArguments(picture.string(), r.kind, r.mpegPath, request.bitRate);

    // The trace shows the command even when the encoder is missing, then under its bare name.
    const bool found = FindMpegEncoder(request.executableDir, request.searchPath, r.encoderPath);
    Trace("command %s \n",
          CommandLineForTrace(found ? r.encoderPath : MPEG_ENCODER_NAME, r.arguments).c_str());
    if (!found)
        return Failed(r, MPEG_TEXT_ENCODER_MISSING, MPEG_CAPTION_ENCODER_MISSING);

    // Both files are checked before the old still goes: a picture named like its output
    // would be destroyed, and a folder that takes no file says why rather than "no output".
    for (const std::string& output : {r.mpegPath, r.cFilePath}) {
        if (CResult<> refusal = CheckOutputIsNotInput(output, picture.string()); !refusal)
            return Failed(r, refusal.Error().Text(), MPEG_CAPTION_FAILED);
    }
    // Write and search permission on the folder are both needed to create files there; errno's
    // text says why access is refused.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return Failed(
            r, "Cannot write to the folder '" + folder.string() + "': " + std::strerror(errno),
            MPEG_CAPTION_FAILED);

    // An older still under the same name must never pass for this picture's.
    if (::unlink(r.mpegPath.c_str()) != 0 && errno != ENOENT)
        return Failed(r, MPEG_TEXT_NO_OUTPUT, MPEG_CAPTION_FAILED);

    // A cancel without failure text means the encoder was killed and reaped. A cancel whose kill
    // could not be reaped carries MPEG_TEXT_STILL_ACTIVE and is reported as a failure.
    r.run = RunMpegEncoder(r.encoderPath, r.arguments, request.wait);
    if (r.run.cancelled && r.run.failureText.empty()) {
        r.cancelled = true;
        return r;
    }
    if (!r.run.failureText.empty())
        return Failed(r, r.run.failureText, r.run.failureCaption);

    std::vector<uint8_t> bytes;
    const std::string problem = CheckMpegOutput(r.kind, r.mpegPath, bytes);
    if (!problem.empty())
        return Failed(r, problem, MPEG_CAPTION_FAILED);

    r.ok = true;
    // CheckMpegOutput has already refused anything over MPEG_BUFFER_SIZE bytes, so the cast and
    // the copy stay within that count.
    r.mpegLength = static_cast<uint32_t>(bytes.size());
    g_MpegLength = r.mpegLength;
    std::memcpy(g_MpegBuffer, bytes.data(), bytes.size());
    // Stored without a folder, as the success message names it.
    g_MpegCFileName = CFileName(request.picturePath);

    // Written from the global buffer just filled. On failure the result stays ok, with the buffer
    // loaded and cFileWritten false.
    if (CResult<> written = WriteMpegCArrayFile(r.cFilePath, g_MpegBuffer, g_MpegLength);
        !written) {
        std::string error = written.Error().Text();
        // A long system description is cut to MAX_ERROR_DESCRIPTION bytes before it is formatted
        // into the message.
        if (error.size() > MAX_ERROR_DESCRIPTION)
            error.resize(MAX_ERROR_DESCRIPTION);
        r.cFileError = MpegMessage{Format(MPEG_TEXT_C_FILE_ERROR, error.c_str()),
                                   MPEG_CAPTION_C_FILE_ERROR, MpegButtons::OkCancel};
        return r;
    }
    r.cFileWritten = true;
    r.success = MpegMessage{Format(MPEG_TEXT_SUCCESS, g_MpegCFileName.c_str()),
                            MPEG_CAPTION_SUCCESS, MpegButtons::Ok};
    return r;
}
