#pragma once

#include "FaultSet.h"

#include "db/SampleDatabase.h"

#include <chrono>
#include <optional>
#include <string>

// When the boot loader asks for the PC's 0x01 answer to its 0x06: before it asks for the
// checksum (a PC leaves its command phase once it has sent the checksum, so this is the order
// every PC can follow), or after it, while the PC waits for the flash to be written.
enum class BootOrder { EarlyAck, LateAck };

// What the simulated box is: its identification, where it keeps what it receives, how long
// it waits for a frame, and the faults it puts on the line.
struct BoxSettings {
    std::string identity = "SOVREK-STB-01";
    std::string software = "MAIN-1.00.02i";
    std::string hardware = "HW-A1";
    std::string dataVersion = SAMPLE_DATA_VERSION;
    std::string loader = "02.2i";
    // Without a tag the box writes nothing at the tag's offset, so the loader stays whole.
    std::optional<std::string> featureTag;
    // Empty: a received database is held in memory only.
    std::string outDir;
    std::chrono::milliseconds frameTimeout{15000};
    // The box sits in its boot loader: it speaks only the byte protocol, no packets.
    bool boot = false;
    BootOrder bootOrder = BootOrder::EarlyAck;
    FaultSet faults;
};
