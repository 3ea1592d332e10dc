#pragma once

#include <string>

struct AVFrame;

// The picture as the box shows it: 720x576, 4:2:0 YUV, the layout MPEG-2 main profile codes.
class StillPicture {
  public:
    static constexpr int WIDTH = 720;
    static constexpr int HEIGHT = 576;

    StillPicture() = default;
    ~StillPicture();
    StillPicture(const StillPicture&) = delete;
    StillPicture& operator=(const StillPicture&) = delete;

    // Stretches the whole source over the screen: the box has no notion of borders, and a
    // background that leaves part of the screen black looks broken.
    bool ScaleFrom(const AVFrame& source, std::string& error);

    // A softer copy: shrunk by 2^level and enlarged again, which removes the fine detail
    // that costs the most bits. Level 0 is an exact copy.
    bool SmoothFrom(const StillPicture& source, int level, std::string& error);

    // A copy that is one flat colour, the source's average. It codes to a few kilobytes,
    // so some form of every picture always fits.
    bool FlattenFrom(const StillPicture& source, std::string& error);

    const AVFrame* frame() const { return m_Frame; }

  private:
    bool Allocate(std::string& error);

    AVFrame* m_Frame = nullptr;
};
