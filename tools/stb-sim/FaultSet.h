#pragma once

#include "Fault.h"

#include <cstdint>
#include <optional>
#include <vector>

// The faults of one run and the questions the box asks of them as it works. A fault given
// twice with different arguments acts at each of them (bad-crc:1 and bad-crc:3 damage the
// first and the third reply); delays and garbage lengths given twice add up.
class FaultSet {
  public:
    void add(const Fault& fault) { m_faults.push_back(fault); }
    const std::vector<Fault>& all() const { return m_faults; }

    bool silent() const;
    // `reply` counts every reply packet of the run from 1.
    bool damagesCrcOfReply(uint64_t reply) const;
    bool changesCodeOfReply(uint64_t reply) const;
    bool cutsTable(int table) const;
    bool damagesTableCrc(int table) const;
    // The table is kept with one byte changed once it has been received.
    bool flipsStoredTable(int table) const;
    std::optional<uint32_t> announcedSize(int table) const;
    uint32_t delayMs() const;
    uint32_t garbageBytes() const;
    // The smallest hang-up point given.
    std::optional<uint64_t> hangupAfter() const;

    // `letter` is the command letter of an image transfer.
    bool withholdsReady(uint8_t letter) const;
    bool withholdsStored(uint8_t letter) const;
    bool endsWithOtherCode(uint8_t letter) const;
    bool damagesImageCrc(uint8_t letter) const;

    // The first cut after a block of what the PC writes: its kind (HangupAfterBlock or
    // SilenceAfterBlock) and K, the block it comes after.
    std::optional<Fault> blockCut() const;

    bool bootSilent() const;
    bool bootNeverFlashes() const;
    bool bootNaksFlash() const;

  private:
    bool has(FaultKind kind, uint64_t first) const;
    bool has(FaultKind kind) const;
    uint64_t sum(FaultKind kind) const;

    std::vector<Fault> m_faults;
};
