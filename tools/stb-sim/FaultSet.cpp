/*
 * Answers the box's questions about the faults of a run by scanning every stored fault each time.
 * The general `has` matches a kind, and optionally its first argument. `sum` adds up first
 * arguments, for delays and garbage lengths. The remaining queries pick one fault's value: the
 * last Size for a table, or the smallest hang-up or block-cut point.
 */
#include "FaultSet.h"

#include <algorithm>

// True if any fault matches both kind and first argument. A duplicate entry changes nothing.
bool FaultSet::has(FaultKind kind, uint64_t first) const {
    return std::any_of(m_faults.begin(), m_faults.end(),
                       [&](const Fault& f) { return f.kind == kind && f.first == first; });
}

bool FaultSet::has(FaultKind kind) const {
    return std::any_of(m_faults.begin(), m_faults.end(),
                       [&](const Fault& f) { return f.kind == kind; });
}

// Adds the first argument of every fault of this kind, or gives 0 when there is none. For example,
// two Delay faults with 100 and 250 give 350.
uint64_t FaultSet::sum(FaultKind kind) const {
    uint64_t total = 0;
    for (const Fault& f : m_faults) {
        if (f.kind == kind)
            total += f.first;
    }
    return total;
}

bool FaultSet::silent() const {
    return has(FaultKind::Silence);
}

bool FaultSet::damagesCrcOfReply(uint64_t reply) const {
    return has(FaultKind::BadCrc, reply);
}

bool FaultSet::changesCodeOfReply(uint64_t reply) const {
    return has(FaultKind::WrongCode, reply);
}

// Table numbers are widened to 64 bits so they compare against the fault's first argument.
bool FaultSet::cutsTable(int table) const {
    return has(FaultKind::ShortBlock, static_cast<uint64_t>(table));
}

bool FaultSet::damagesTableCrc(int table) const {
    return has(FaultKind::TableCrc, static_cast<uint64_t>(table));
}

bool FaultSet::flipsStoredTable(int table) const {
    return has(FaultKind::StoreFlip, static_cast<uint64_t>(table));
}

// Every matching Size fault overwrites `size`, so the one added last wins. Its second argument,
// narrowed to 32 bits, is the size. Without a match the result is nullopt.
std::optional<uint32_t> FaultSet::announcedSize(int table) const {
    std::optional<uint32_t> size;
    for (const Fault& f : m_faults) {
        if (f.kind == FaultKind::Size && f.first == static_cast<uint64_t>(table))
            size = static_cast<uint32_t>(f.second);
    }
    return size;
}

// The total is clamped at UINT32_MAX so that a large sum does not wrap when it is narrowed.
uint32_t FaultSet::delayMs() const {
    return static_cast<uint32_t>(std::min<uint64_t>(sum(FaultKind::Delay), UINT32_MAX));
}

uint32_t FaultSet::garbageBytes() const {
    return static_cast<uint32_t>(std::min<uint64_t>(sum(FaultKind::Garbage), UINT32_MAX));
}

// Keeps the smallest first argument among the Hangup faults. For example, 500 and 200 give 200.
std::optional<uint64_t> FaultSet::hangupAfter() const {
    std::optional<uint64_t> after;
    for (const Fault& f : m_faults) {
        if (f.kind == FaultKind::Hangup && (!after || f.first < *after))
            after = f.first;
    }
    return after;
}

// The strict `<` keeps the earlier-added fault when a HangupAfterBlock and a SilenceAfterBlock
// share the same K.
std::optional<Fault> FaultSet::blockCut() const {
    std::optional<Fault> cut;
    for (const Fault& f : m_faults) {
        const bool isCut =
            f.kind == FaultKind::HangupAfterBlock || f.kind == FaultKind::SilenceAfterBlock;
        if (isCut && (!cut || f.first < cut->first))
            cut = f;
    }
    return cut;
}

// The letter is widened and compared like any other first argument.
bool FaultSet::withholdsReady(uint8_t letter) const {
    return has(FaultKind::NoReady, letter);
}

bool FaultSet::withholdsStored(uint8_t letter) const {
    return has(FaultKind::NoStored, letter);
}

bool FaultSet::endsWithOtherCode(uint8_t letter) const {
    return has(FaultKind::OtherFinal, letter);
}

bool FaultSet::damagesImageCrc(uint8_t letter) const {
    return has(FaultKind::BadImageCrc, letter);
}

// The boot faults take no argument, so any fault of the kind answers yes.
bool FaultSet::bootSilent() const {
    return has(FaultKind::BootSilent);
}

bool FaultSet::bootNeverFlashes() const {
    return has(FaultKind::BootNoFlash);
}

bool FaultSet::bootNaksFlash() const {
    return has(FaultKind::BootNak);
}
