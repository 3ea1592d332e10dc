#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The cut sweep: every write to the box cut off after each of its blocks (every block of the
// small writes, at least 32 points spread over the 2 MB main image), once by a hang-up (the
// box closes its end of the pseudo-terminal, as an adapter pulled out) and once by silence
// (the box freezes: it takes and sends nothing more). Each point checks that the PC never
// claims success, that the user's files are as they were, that the backup made before the
// write is there, and that the recovery the user is told about works against the box.

enum class CutWrite { Database, ViaMain, ViaBoot, CasKey, Neotion, Background };

enum class CutKind { Hangup, Silence };

struct CutPoint {
    CutWrite write;
    CutKind kind;
    uint32_t block;  // the cut comes right after the box took this block (from 1)
    uint32_t blocks; // the write's blocks in all
};

// The blocks of each write as the sweep sends it (the boot loader's: its 2048-byte pieces).
uint32_t CutWriteBlocks(CutWrite write);

const std::vector<CutPoint>& CutSweepPoints();

// One ctest entry per write and cut; its points run side by side.
struct CutGroup {
    CutWrite write;
    CutKind kind;
};
const std::vector<CutGroup>& CutSweepGroups();

// "Database", "ViaMain", ... for test names; the words for the results table.
const char* CutWriteId(CutWrite write);
const char* CutWriteName(CutWrite write);
const char* CutKindId(CutKind kind);
