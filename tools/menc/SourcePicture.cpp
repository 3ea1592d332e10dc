#include "SourcePicture.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
}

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

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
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
    bytes.clear();
    bytes.reserve(static_cast<size_t>(st.st_size));
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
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
        // A file that grows past the limit while it is read is refused all the same.
        if (static_cast<long>(bytes.size()) > MAX_PICTURE_FILE) {
            ::close(fd);
            error = "picture '" + path + "' is too large";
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
    if (!ReadFile(path, bytes, error))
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
