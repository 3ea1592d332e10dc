#pragma once

#include <string>

struct AVFrame;

// The user's picture, decoded as it is in the file (any size, any pixel layout the decoder
// produces).
class SourcePicture {
  public:
    SourcePicture() = default;
    ~SourcePicture();
    SourcePicture(const SourcePicture&) = delete;
    SourcePicture& operator=(const SourcePicture&) = delete;

    // `format` is "tiff" or "targa" and picks the decoder; the file's name plays no part.
    bool Load(const std::string& path, const std::string& format, std::string& error);

    const AVFrame* frame() const { return m_Frame; }

  private:
    AVFrame* m_Frame = nullptr;
};
