#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AVFrame;

// How one attempt codes the still.
struct StillCoding {
    // Rate control: the frame may use one second's worth of this bit rate. The VBV buffer
    // is set to match; without it the encoder ignores the bit rate for a lone intra frame.
    int bitRate = 0;
    // When nonzero the quantizer is fixed at this code instead (1..31 linear, 1..28 with
    // the MPEG-2 non-linear scale, whose steps reach coarser).
    int quantizer = 0;
    bool nonLinear = false;
};

// Codes a 720x576 4:2:0 picture as one MPEG-2 intra picture: sequence header, the picture,
// and the sequence end code, as an elementary stream.
class StillEncoder {
  public:
    // The VBV buffer for a bit rate: one second of it, at most the box's 64512 bytes.
    static int BufferBits(int bitRate);

    bool Encode(const AVFrame& picture, const StillCoding& coding, std::vector<uint8_t>& out,
                std::string& error);
};
