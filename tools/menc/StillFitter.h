#pragma once

#include <cstdint>
#include <string>
#include <vector>

class StillPicture;

// The most the box's picture buffer holds.
constexpr size_t MENC_MAX_OUTPUT = 64512;

// What the fitting settled on, for the trace line.
struct StillFit {
    int smoothing = 0; // 0: the picture as given; higher: softer; -1: one flat colour
    int quantizer = 0; // 0: rate control chose; otherwise the fixed code
    bool nonLinear = false;
    size_t limit = 0;
};

// Codes the picture at the given bit rate so that it fits both the box's buffer and the VBV
// buffer the stream declares: rate control first, then ever coarser quantizers, then ever
// softer versions of the picture. The last resort, one flat colour, always fits.
bool FitStill(const StillPicture& picture, int bitRate, std::vector<uint8_t>& out, StillFit& fit,
              std::string& error);
