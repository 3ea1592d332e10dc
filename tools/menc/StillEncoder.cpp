#include "StillEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

#include <algorithm>

namespace {

// The box keeps the whole still in a buffer of 64512 bytes; a stream that declares no more
// than that can never overflow it.
constexpr int MAX_VBV_BITS = 64512 * 8;

constexpr uint8_t SEQUENCE_END[4] = {0x00, 0x00, 0x01, 0xB7};

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_make_error_string(text, sizeof text, code);
    return text;
}

// Owns what one attempt allocates.
struct EncodeState {
    AVCodecContext* ctx = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    ~EncodeState() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&ctx);
    }
};

} // namespace

int StillEncoder::BufferBits(int bitRate) {
    return std::min(bitRate, MAX_VBV_BITS);
}

bool StillEncoder::Encode(const AVFrame& picture, const StillCoding& coding,
                          std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG2VIDEO);
    if (!codec) {
        error = "this FFmpeg has no MPEG-2 video encoder";
        return false;
    }
    EncodeState s;
    s.ctx = avcodec_alloc_context3(codec);
    s.packet = av_packet_alloc();
    s.frame = av_frame_clone(&picture);
    if (!s.ctx || !s.packet || !s.frame) {
        error = "out of memory";
        return false;
    }
    AVCodecContext* c = s.ctx;
    c->width = picture.width;
    c->height = picture.height;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->time_base = AVRational{1, 25};
    c->framerate = AVRational{25, 1};
    // A 720x576 frame on a 4:3 screen: pixels 16:15 wide.
    c->sample_aspect_ratio = AVRational{16, 15};
    c->gop_size = 0; // intra pictures only
    c->max_b_frames = 0;
    c->thread_count = 1;
    c->bit_rate = coding.bitRate;
    c->rc_max_rate = coding.bitRate;
    c->rc_buffer_size = BufferBits(coding.bitRate);
    // The still starts with a full buffer: it is the only picture the buffer will ever hold.
    c->rc_initial_buffer_occupancy = c->rc_buffer_size;
    if (coding.quantizer > 0) {
        c->flags |= AV_CODEC_FLAG_QSCALE;
        c->global_quality = coding.quantizer * FF_QP2LAMBDA;
        c->qmin = 1;
        c->qmax = coding.nonLinear ? 28 : 31;
        s.frame->quality = c->global_quality;
        if (coding.nonLinear)
            av_opt_set_int(c->priv_data, "non_linear_quant", 1, 0);
    }
    s.frame->pict_type = AV_PICTURE_TYPE_I;
    s.frame->pts = 0;

    int rc = avcodec_open2(c, codec, nullptr);
    if (rc < 0) {
        error = "cannot open the MPEG-2 encoder: " + AvError(rc);
        return false;
    }
    rc = avcodec_send_frame(c, s.frame);
    if (rc >= 0)
        rc = avcodec_send_frame(c, nullptr);
    while (rc >= 0) {
        rc = avcodec_receive_packet(c, s.packet);
        if (rc == AVERROR_EOF)
            break;
        if (rc < 0)
            break;
        out.insert(out.end(), s.packet->data, s.packet->data + s.packet->size);
        av_packet_unref(s.packet);
    }
    if (rc != AVERROR_EOF) {
        error = "the MPEG-2 encoder failed: " + AvError(rc);
        return false;
    }
    if (out.size() < 4 || out[0] != 0 || out[1] != 0 || out[2] != 1 || out[3] != 0xB3) {
        error = "the MPEG-2 encoder gave no sequence header";
        return false;
    }
    // The encoder leaves the end code to a muxer; an elementary stream must carry it.
    if (!std::equal(std::begin(SEQUENCE_END), std::end(SEQUENCE_END), out.end() - 4))
        out.insert(out.end(), std::begin(SEQUENCE_END), std::end(SEQUENCE_END));
    return true;
}
