#include "CutSweep.h"

#include <algorithm>

// The writes as the sweep sends them (set up by the test): the database of 6 satellites, 48
// transponders, 120 TV and 30 radio channels (table images of 144, 768, 5760, 1440 and 4892
// bytes: 1, 1, 2, 1 and 2 blocks of 4096 bytes), a main image of 2 MB less 1000 bytes
// (2096152 bytes: 512 blocks, the last one partly filled; through the boot loader 1023
// pieces of 2048 bytes and 1240 single bytes after them), a CAS key of 10000 bytes (3
// blocks), a Neotion image of 12000 (3) and a background picture of 30000 (8).

namespace {

// Points over a long write: the first block and every 32nd part of it, the last included.
constexpr uint32_t SPREAD = 32;

std::vector<uint32_t> BlocksToCut(uint32_t blocks) {
    std::vector<uint32_t> ks;
    if (blocks <= SPREAD + 1) {
        for (uint32_t k = 1; k <= blocks; ++k)
            ks.push_back(k);
        return ks;
    }
    ks.push_back(1);
    for (uint32_t i = 1; i <= SPREAD; ++i) {
        const uint32_t k =
            static_cast<uint32_t>((static_cast<uint64_t>(i) * blocks + SPREAD - 1) / SPREAD);
        if (k != ks.back())
            ks.push_back(k);
    }
    return ks;
}

std::vector<CutPoint> Points() {
    std::vector<CutPoint> points;
    for (CutWrite write : {CutWrite::Database, CutWrite::ViaMain, CutWrite::ViaBoot,
                           CutWrite::CasKey, CutWrite::Neotion, CutWrite::Background}) {
        const uint32_t blocks = CutWriteBlocks(write);
        for (CutKind kind : {CutKind::Hangup, CutKind::Silence}) {
            for (uint32_t k : BlocksToCut(blocks))
                points.push_back({write, kind, k, blocks});
        }
    }
    return points;
}

} // namespace

uint32_t CutWriteBlocks(CutWrite write) {
    switch (write) {
    case CutWrite::Database:
        return 7;
    case CutWrite::ViaMain:
        return 512;
    case CutWrite::ViaBoot:
        return 1023;
    case CutWrite::CasKey:
        return 3;
    case CutWrite::Neotion:
        return 3;
    case CutWrite::Background:
        return 8;
    }
    return 0;
}

const std::vector<CutPoint>& CutSweepPoints() {
    static const std::vector<CutPoint> points = Points();
    return points;
}

const std::vector<CutGroup>& CutSweepGroups() {
    static const std::vector<CutGroup> groups = [] {
        std::vector<CutGroup> g;
        for (const CutPoint& p : CutSweepPoints()) {
            if (g.empty() || g.back().write != p.write || g.back().kind != p.kind)
                g.push_back({p.write, p.kind});
        }
        return g;
    }();
    return groups;
}

const char* CutWriteId(CutWrite write) {
    switch (write) {
    case CutWrite::Database:
        return "Database";
    case CutWrite::ViaMain:
        return "ViaMain";
    case CutWrite::ViaBoot:
        return "ViaBoot";
    case CutWrite::CasKey:
        return "CasKey";
    case CutWrite::Neotion:
        return "Neotion";
    case CutWrite::Background:
        return "Background";
    }
    return "?";
}

const char* CutWriteName(CutWrite write) {
    switch (write) {
    case CutWrite::Database:
        return "Download database";
    case CutWrite::ViaMain:
        return "Main image via main";
    case CutWrite::ViaBoot:
        return "Main image via boot";
    case CutWrite::CasKey:
        return "CAS key";
    case CutWrite::Neotion:
        return "Neotion image";
    case CutWrite::Background:
        return "Background picture";
    }
    return "?";
}

const char* CutKindId(CutKind kind) {
    return kind == CutKind::Hangup ? "Hangup" : "Silence";
}
