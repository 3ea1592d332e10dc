#pragma once

#include "BoxOutput.h"
#include "BoxSettings.h"
#include "BoxTables.h"
#include "EventLog.h"
#include "SimTime.h"

#include "link/Packet.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The box's side of the link: finds command packets in what arrives, answers them and runs
// the database transfers. It knows nothing of terminals or pacing: bytes come in with the
// time they arrived, bytes leave through a BoxOutput, so a fuzz target can drive it alone.
// The database it holds and serves is the global tables.
class BoxProtocol {
  public:
    BoxProtocol(const BoxSettings& settings, EventLog& log, BoxOutput& output);

    // Bytes that have arrived on the line by `now`.
    void receive(const uint8_t* data, size_t size, SimTime now);
    // Lets a transfer that has waited too long for its next frame give up.
    void tick(SimTime now);
    // How many more bytes must arrive before the box can act again (at least 1).
    size_t bytesWanted() const;
    // When tick() must run next; none while idle.
    std::optional<SimTime> deadline() const;
    bool idle() const { return m_state == State::Idle; }

  private:
    enum class State { Idle, Blocks, EndPacket };

    struct Command {
        uint8_t letter;
        uint8_t header1;
        void (BoxProtocol::*handle)(const uint8_t* packet);
    };
    static const Command kCommands[];

    void process();
    bool stepIdle();
    bool stepTransfer();
    bool takeBlock(const uint8_t* frame);
    bool takeEndPacket(const uint8_t* frame);
    void dispatch(const uint8_t* packet);

    void handleConnect(const uint8_t* packet);
    void handleUpload(const uint8_t* packet);
    void handleDownload(const uint8_t* packet);

    void beginTable(int table);
    void finishDownload();
    void backToIdle();

    // Sends a reply packet (seals it) with the reply faults applied; false when the box is
    // silent.
    bool sendReply(Packet packet, const std::string& what);

    const BoxSettings& m_settings;
    EventLog& m_log;
    BoxOutput& m_output;

    std::vector<uint8_t> m_buffer;
    size_t m_start = 0;
    uint64_t m_skipped = 0;
    SimTime m_now{};
    SimTime m_lastActivity{};

    State m_state = State::Idle;
    std::array<uint32_t, TABLE_COUNT> m_sizes{};
    int m_table = 0;
    uint32_t m_blocksWanted = 0;
    uint32_t m_blocksReceived = 0;
    std::array<std::vector<uint8_t>, TABLE_COUNT> m_images;

    uint64_t m_replies = 0;
    uint32_t m_noise = 0x2545F491u;
};
