#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// What one change did to the database: for each table it touched, the run of records from
// the first to the last one whose bytes differ, before and after, and the record counts.
// A change is recorded by taking a snapshot, changing the tables, and diffing the tables
// against the snapshot; the delta keeps only the differing records, so undoing and redoing a
// one-field edit costs one record, not a copy of the database.

// The tables a delta can cover, as bits.
enum DatabaseTableBit : unsigned {
    TABLE_BIT_SAT = 1u << 0,
    TABLE_BIT_TP = 1u << 1,
    TABLE_BIT_TV = 1u << 2,
    TABLE_BIT_RADIO = 1u << 3,
    TABLE_BIT_CONFIG = 1u << 4,
};

// Every table and count as they are now (the full capacity of each table, so that the bytes
// beyond the counts come back too).
class CDatabaseSnapshot {
  public:
    CDatabaseSnapshot();
    ~CDatabaseSnapshot();
    CDatabaseSnapshot(const CDatabaseSnapshot&) = delete;
    CDatabaseSnapshot& operator=(const CDatabaseSnapshot&) = delete;

    // Takes the tables as they are now again.
    void Retake();
    // Puts every table, count and the data-version state back as they were taken, and
    // rebuilds the transponder index: the database in memory is the one taken again.
    void Restore() const;
    // A table as it was taken (0 satellites, 1 transponders, 2 TV, 3 radio channels, 4 the
    // system configuration block), at full capacity, and its count (0 for the block).
    const uint8_t* TableBytes(int table) const;
    uint16_t Count(int table) const;

  private:
    friend class CDatabaseDelta;
    struct Tables;
    std::unique_ptr<Tables> m_Tables;
};

class CDatabaseDelta {
  public:
    // The difference between the snapshot and the tables now.
    static CDatabaseDelta Since(const CDatabaseSnapshot& before);

    bool Empty() const { return m_Parts.empty(); }
    // Bits of the tables whose records or counts differ.
    unsigned Tables() const;
    // Bytes this delta holds.
    size_t Bytes() const;

    // Puts the tables back to how they were before the change / how the change left them,
    // and rebuilds the transponder index when the satellites or transponders change.
    void Undo() const { Apply(false); }
    void Redo() const { Apply(true); }

  private:
    struct Part {
        int table = 0;
        int first = 0; // first record of the run
        uint16_t countBefore = 0;
        uint16_t countAfter = 0;
        std::vector<uint8_t> before;
        std::vector<uint8_t> after;
    };
    void Apply(bool after) const;

    std::vector<Part> m_Parts;
};
