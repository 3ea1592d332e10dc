/*
 * Holds one WIDTH x HEIGHT YUV420P frame, built in one of three ways. ScaleFrom converts a decoded
 * picture of any size and format. SmoothFrom shrinks another StillPicture and enlarges it again,
 * and FlattenFrom fills each plane with the source's average. Each of these calls Allocate first,
 * which drops the frame held before, so a failed call leaves no frame or a partly written one.
 */
#include "StillPicture.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <cstring>

namespace {

// Converts between two frames of any sizes and layouts.
bool Convert(const AVFrame& from, AVFrame& to, int flags, std::string& error) {
    // A context is built for each call and freed at once, so any pair of sizes and formats can be
    // converted; a null context means swscale cannot handle the pair.
    SwsContext* sws = sws_getContext(
        from.width, from.height, static_cast<AVPixelFormat>(from.format), to.width, to.height,
        static_cast<AVPixelFormat>(to.format), flags, nullptr, nullptr, nullptr);
    if (!sws) {
        const char* name = av_get_pix_fmt_name(static_cast<AVPixelFormat>(from.format));
        error = std::string("cannot convert pictures of pixel format ") + (name ? name : "?");
        return false;
    }
    // A result of 0 or fewer rows means the scale failed.
    const int rows = sws_scale(sws, from.data, from.linesize, 0, from.height, to.data, to.linesize);
    sws_freeContext(sws);
    if (rows <= 0) {
        error = "the picture could not be scaled";
        return false;
    }
    return true;
}

// Owns a scratch frame for the length of one smoothing.
struct ScratchFrame {
    AVFrame* frame = av_frame_alloc();
    ~ScratchFrame() { av_frame_free(&frame); }
};

uint8_t PlaneAverage(const AVFrame& f, int plane, int width, int height) {
    uint64_t sum = 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = f.data[plane] + static_cast<ptrdiff_t>(y) * f.linesize[plane];
        for (int x = 0; x < width; ++x)
            sum += row[x];
    }
    const uint64_t count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    // Rounds to the nearest value: a sum of 5 over 2 samples gives (5+1)/2 = 3.
    return static_cast<uint8_t>((sum + count / 2) / count);
}

} // namespace

StillPicture::~StillPicture() {
    av_frame_free(&m_Frame);
}

bool StillPicture::Allocate(std::string& error) {
    av_frame_free(&m_Frame);
    m_Frame = av_frame_alloc();
    if (!m_Frame) {
        error = "out of memory";
        return false;
    }
    m_Frame->width = WIDTH;
    m_Frame->height = HEIGHT;
    m_Frame->format = AV_PIX_FMT_YUV420P;
    if (av_frame_get_buffer(m_Frame, 0) < 0) {
        av_frame_free(&m_Frame);
        error = "out of memory";
        return false;
    }
    return true;
}

bool StillPicture::ScaleFrom(const AVFrame& source, std::string& error) {
    if (!Allocate(error))
        return false;
    return Convert(source, *m_Frame, SWS_BICUBIC | SWS_ACCURATE_RND, error);
}

bool StillPicture::SmoothFrom(const StillPicture& source, int level, std::string& error) {
    if (!source.m_Frame || !Allocate(error))
        return false;
    // Level 0 or below copies the picture unchanged.
    if (level <= 0) {
        if (av_frame_copy(m_Frame, source.m_Frame) < 0) {
            error = "the picture could not be copied";
            return false;
        }
        return true;
    }
    ScratchFrame small;
    if (!small.frame) {
        error = "out of memory";
        return false;
    }
    // Each level halves both sides, so level 2 works at a quarter of WIDTH and HEIGHT. Sides under
    // 2 pixels are refused.
    small.frame->width = WIDTH >> level;
    small.frame->height = HEIGHT >> level;
    small.frame->format = AV_PIX_FMT_YUV420P;
    if (small.frame->width < 2 || small.frame->height < 2 ||
        av_frame_get_buffer(small.frame, 0) < 0) {
        error = "the picture cannot be smoothed that far";
        return false;
    }
    // Area averaging on the way down and bilinear enlargement on the way back turn detail into
    // soft gradients, and higher levels lose more.
    if (!Convert(*source.m_Frame, *small.frame, SWS_AREA, error))
        return false;
    return Convert(*small.frame, *m_Frame, SWS_BILINEAR, error);
}

bool StillPicture::FlattenFrom(const StillPicture& source, std::string& error) {
    if (!source.m_Frame || !Allocate(error))
        return false;
    // In 4:2:0 the two chroma planes have half the luma width and height. The source is read with
    // these same sizes, so it must be a frame made by Allocate.
    const int widths[3] = {WIDTH, WIDTH / 2, WIDTH / 2};
    const int heights[3] = {HEIGHT, HEIGHT / 2, HEIGHT / 2};
    for (int plane = 0; plane < 3; ++plane) {
        const uint8_t value = PlaneAverage(*source.m_Frame, plane, widths[plane], heights[plane]);
        for (int y = 0; y < heights[plane]; ++y)
            std::memset(m_Frame->data[plane] + static_cast<ptrdiff_t>(y) * m_Frame->linesize[plane],
                        value, static_cast<size_t>(widths[plane]));
    }
    return true;
}
