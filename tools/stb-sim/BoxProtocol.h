#pragma once

#include "BlockCut.h"
#include "BoxImages.h"
#include "BoxInput.h"
#include "BoxOutput.h"
#include "BoxSettings.h"
#include "BoxTables.h"
#include "EventLog.h"
#include "LineNoise.h"
#include "SimTime.h"

#include "link/Packet.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The box's side of the link as its main software speaks it: finds command packets in what
// arrives, answers them and runs the database and image transfers. It knows nothing of
// terminals or pacing: bytes come in with the time they arrived, bytes leave through a
// BoxOutput, so a fuzz target can drive it alone. The database it holds and serves is the
// global tables.
class BoxProtocol : public BoxInput {
  public:
    BoxProtocol(const BoxSettings& settings, EventLog& log, BoxOutput& output);

    void receive(const uint8_t* data, size_t size, SimTime now) override;
    // Lets a transfer that has waited too long for its next frame give up.
    void tick(SimTime now) override;
    size_t bytesWanted() const override;
    // None while idle.
    std::optional<SimTime> deadline() const override;
    bool idle() const { return m_state == State::Idle; }

  private:
    // A transfer is its blocks, then the frame that closes it with the CRC of the image.
    enum class State { Idle, Blocks, Close };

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
    bool takeClose(const uint8_t* frame);
    // The packet is the second S command that closes the main image, not a new command.
    bool closesTransfer(const uint8_t* packet) const;
    const char* closeName() const;
    std::vector<uint8_t>& receiving();
    void dispatch(const uint8_t* packet);

    void handleConnect(const uint8_t* packet);
    void handleUpload(const uint8_t* packet);
    void handleDownload(const uint8_t* packet);
    void handleImage(const uint8_t* packet);

    void beginTable(int table);
    void finishTable(uint32_t expectedCrc);
    void finishDownload();
    void finishImage(uint32_t expectedCrc);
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
    // What the blocks of the running transfer are: their kind byte, and the transfer's name
    // in the log ("table 2", "S").
    uint8_t m_kind = 0;
    std::string m_what;
    uint32_t m_blocksWanted = 0;
    uint32_t m_blocksReceived = 0;

    // The database download: all five tables arrive before the box takes any of them.
    std::array<uint32_t, TABLE_COUNT> m_sizes{};
    int m_table = 0;
    std::array<std::vector<uint8_t>, TABLE_COUNT> m_images;

    // An image transfer; m_boxImage is null during a database download.
    const BoxImage* m_boxImage = nullptr;
    uint32_t m_imageSize = 0;
    std::string m_imageFile;
    std::vector<uint8_t> m_image;

    uint64_t m_replies = 0;
    LineNoise m_noise;
    BlockCut m_cut;
};
