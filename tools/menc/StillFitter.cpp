#include "StillFitter.h"

#include "StillEncoder.h"
#include "StillPicture.h"

#include <algorithm>

namespace {

// Softer versions tried when even the coarsest quantizer is too big: 360x288 down to
// 22x18 before enlarging again.
constexpr int MAX_SMOOTHING = 5;

struct Step {
    int quantizer;
    bool nonLinear;
};

// Every quantizer step from the finest to the coarsest: the linear codes reach a scale of
// 62, the non-linear codes 25 to 28 go on with 64, 72, 80 and 88.
std::vector<Step> QuantizerLadder() {
    std::vector<Step> ladder;
    for (int q = 1; q <= 31; ++q)
        ladder.push_back({q, false});
    for (int q = 25; q <= 28; ++q)
        ladder.push_back({q, true});
    return ladder;
}

// Finds the finest step whose result fits, given that the coarsest one does. Sizes fall as
// the quantizer rises, so halving the range finds it in a handful of attempts.
bool FinestFit(const StillPicture& picture, int bitRate, size_t limit,
               const std::vector<Step>& ladder, std::vector<uint8_t>& coarsest,
               std::vector<uint8_t>& out, Step& chosen, std::string& error) {
    StillEncoder encoder;
    size_t lo = 0;
    size_t hi = ladder.size() - 1;
    out = coarsest;
    chosen = ladder[hi];
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        std::vector<uint8_t> attempt;
        const StillCoding coding{bitRate, ladder[mid].quantizer, ladder[mid].nonLinear};
        if (!encoder.Encode(*picture.frame(), coding, attempt, error))
            return false;
        if (attempt.size() <= limit) {
            hi = mid;
            out.swap(attempt);
            chosen = ladder[mid];
        } else {
            lo = mid + 1;
        }
    }
    return true;
}

} // namespace

bool FitStill(const StillPicture& picture, int bitRate, std::vector<uint8_t>& out, StillFit& fit,
              std::string& error) {
    fit = StillFit{};
    fit.limit =
        std::min(MENC_MAX_OUTPUT, static_cast<size_t>(StillEncoder::BufferBits(bitRate) / 8));
    StillEncoder encoder;
    if (!encoder.Encode(*picture.frame(), StillCoding{bitRate, 0, false}, out, error))
        return false;
    if (out.size() <= fit.limit)
        return true;

    const std::vector<Step> ladder = QuantizerLadder();
    const StillCoding coarsest{bitRate, ladder.back().quantizer, ladder.back().nonLinear};
    for (int level = 0; level <= MAX_SMOOTHING + 1; ++level) {
        StillPicture softer;
        const bool flat = level > MAX_SMOOTHING;
        if (flat ? !softer.FlattenFrom(picture, error) : !softer.SmoothFrom(picture, level, error))
            return false;
        std::vector<uint8_t> attempt;
        if (!encoder.Encode(*softer.frame(), coarsest, attempt, error))
            return false;
        if (attempt.size() > fit.limit)
            continue;
        Step chosen{};
        if (!FinestFit(softer, bitRate, fit.limit, ladder, attempt, out, chosen, error))
            return false;
        fit.smoothing = flat ? -1 : level;
        fit.quantizer = chosen.quantizer;
        fit.nonLinear = chosen.nonLinear;
        return true;
    }
    error = "the picture cannot be coded in " + std::to_string(fit.limit) + " bytes";
    return false;
}
