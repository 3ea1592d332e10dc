#include "SourcePicture.h"

#include "PictureBound.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far beyond any picture meant for a 720x576 screen, and small enough to hold in memory.
constexpr long MAX_PICTURE_FILE = 512L * 1024 * 1024;
constexpr int MAX_PICTURE_SIDE = 16384;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_make_error_string(text, sizeof text, code);
    return text;
}

// Reads exactly `length` bytes at `offset`, or fails.
bool ReadAt(int fd, uint64_t offset, size_t length, uint8_t* out) {
    size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, out + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string TooLong(const std::string& path, uint64_t size, uint64_t limit) {
    return "picture '" + path + "' holds " + std::to_string(size) +
           " bytes, more than its header accounts for (at most " + std::to_string(limit) + ")";
}

bool ReadFile(const std::string& path, const std::string& format, std::vector<uint8_t>& bytes,
              std::string& error) {
    // Judged by the open descriptor before a byte is read: a pipe, a device or a folder would
    // otherwise hang the encoder or fill its memory. Non-blocking so a pipe cannot hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = "cannot open picture '" + path + "': " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = errno;
        ::close(fd);
        error = "cannot read picture '" + path + "': " +
                (S_ISDIR(st.st_mode)    ? std::string("it is a folder, not a file")
                 : S_ISFIFO(st.st_mode) ? std::string("it is a pipe, not a file")
                 : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)
                     ? std::string("it is a device, not a file")
                     : std::string(std::strerror(err ? err : EINVAL)));
        return false;
    }
    if (st.st_size > MAX_PICTURE_FILE) {
        ::close(fd);
        error = "picture '" + path + "' is too large";
        return false;
    }
    if (st.st_size == 0) {
        ::close(fd);
        error = "picture '" + path + "' is empty";
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The header says how long the file can be; nothing beyond that is read.
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    PictureBound bound;
    std::string why;
    if (!PictureBoundOf(
            format, size,
            [fd](uint64_t offset, size_t length, uint8_t* out) {
                return ReadAt(fd, offset, length, out);
            },
            bound, why)) {
        ::close(fd);
        error = "'" + path + "' is not a readable " + format + " picture: " + why;
        return false;
    }
    if (size > bound.limit) {
        ::close(fd);
        error = TooLong(path, size, bound.limit);
        return false;
    }
    bytes.clear();
    bytes.reserve(static_cast<size_t>(size));
    uint8_t chunk[65536];
    for (;;) {
        // One byte past the limit tells a file that grew while it is read.
        const size_t want =
            static_cast<size_t>(std::min<uint64_t>(sizeof chunk, bound.limit + 1 - bytes.size()));
        const ssize_t n = ::read(fd, chunk, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = "cannot read picture '" + path + "': " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
        if (bytes.size() > bound.limit) {
            ::close(fd);
            error = "picture '" + path + "' grew beyond what its header accounts for (" +
                    std::to_string(bound.limit) + " bytes) while it was read";
            return false;
        }
    }
    ::close(fd);
    if (bytes.empty()) {
        error = "picture '" + path + "' is empty";
        return false;
    }
    return true;
}

// Owns a decoder context for the length of one Load.
struct DecoderContext {
    AVCodecContext* ctx = nullptr;
    AVPacket* packet = nullptr;
    ~DecoderContext() {
        av_packet_free(&packet);
        avcodec_free_context(&ctx);
    }
};

} // namespace

SourcePicture::~SourcePicture() {
    av_frame_free(&m_Frame);
}

bool SourcePicture::Load(const std::string& path, const std::string& format, std::string& error) {
    av_frame_free(&m_Frame);
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, format, bytes, error))
        return false;

    const AVCodecID id = format == "targa" ? AV_CODEC_ID_TARGA : AV_CODEC_ID_TIFF;
    const AVCodec* codec = avcodec_find_decoder(id);
    if (!codec) {
        error = "this FFmpeg has no " + format + " decoder";
        return false;
    }
    DecoderContext d;
    d.ctx = avcodec_alloc_context3(codec);
    d.packet = av_packet_alloc();
    m_Frame = av_frame_alloc();
    if (!d.ctx || !d.packet || !m_Frame) {
        error = "out of memory";
        return false;
    }
    d.ctx->thread_count = 1;
    int rc = avcodec_open2(d.ctx, codec, nullptr);
    if (rc < 0) {
        error = "cannot open the " + format + " decoder: " + AvError(rc);
        return false;
    }
    rc = av_new_packet(d.packet, static_cast<int>(bytes.size()));
    if (rc < 0) {
        error = "out of memory";
        return false;
    }
    std::memcpy(d.packet->data, bytes.data(), bytes.size());

    // A picture file is one packet; flushing right after it makes the decoder give up the
    // frame whether or not it holds frames back.
    rc = avcodec_send_packet(d.ctx, d.packet);
    if (rc >= 0)
        rc = avcodec_send_packet(d.ctx, nullptr);
    if (rc >= 0)
        rc = avcodec_receive_frame(d.ctx, m_Frame);
    if (rc < 0) {
        av_frame_free(&m_Frame);
        error = "'" + path + "' is not a readable " + format + " picture: " + AvError(rc);
        return false;
    }
    if (m_Frame->width <= 0 || m_Frame->height <= 0 || m_Frame->width > MAX_PICTURE_SIDE ||
        m_Frame->height > MAX_PICTURE_SIDE) {
        error = "'" + path + "' has an unusable size " + std::to_string(m_Frame->width) + "x" +
                std::to_string(m_Frame->height);
        av_frame_free(&m_Frame);
        return false;
    }
    return true;
}
