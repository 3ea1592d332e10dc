#pragma once

#include "BlockCut.h"
#include "BoxInput.h"
#include "BoxOutput.h"
#include "BoxSettings.h"
#include "EventLog.h"
#include "LineNoise.h"
#include "SimTime.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The box in its boot loader: no packets, only the byte protocol that flashes a main image.
// The PC wakes it with 0x05; from then on the loader drives, one command byte at a time:
// 0x03 asks for the image length, 0x04 for the image, 0x05 for the byte sum, 0x06 for a
// single 0x01, and a final 0x01 says the flash is written. Every step waits at most the
// frame time-out for the PC; after that the loader waits for a new start.
class BootLoader : public BoxInput {
  public:
    BootLoader(const BoxSettings& settings, EventLog& log, BoxOutput& output);

    void receive(const uint8_t* data, size_t size, SimTime now) override;
    void tick(SimTime now) override;
    size_t bytesWanted() const override;
    // None while waiting for the start.
    std::optional<SimTime> deadline() const override;

  private:
    enum class Step {
        Start,    // any byte but 0x05 is dropped
        Reserved, // image bytes 84 to 87, set aside by the PC for the loader to check
        Length,   // 4 bytes, most significant first
        Data,     // the image
        Ack,      // the single 0x01 that answers 0x06
        Sum,      // 4 bytes, most significant first
    };

    // Takes what the current step still needs from `data`; returns how much it took.
    size_t take(const uint8_t* data, size_t size);
    void takeStart(uint8_t byte);
    void stepDone();
    // A 4-byte step is complete.
    void fieldDone();
    void askSum();
    void checkImage(uint32_t sum);
    void sendFlashed();
    // Sends one command byte with the line faults applied.
    void send(uint8_t byte, const char* what);
    void expect(Step step);
    void restart();

    const BoxSettings& m_settings;
    EventLog& m_log;
    BoxOutput& m_output;

    Step m_step = Step::Start;
    uint64_t m_skipped = 0;
    std::array<uint8_t, 4> m_field{};
    size_t m_fieldBytes = 0;
    std::array<uint8_t, 4> m_reserved{};
    uint32_t m_length = 0;
    std::vector<uint8_t> m_image;

    SimTime m_now{};
    SimTime m_lastActivity{};
    LineNoise m_noise;
    BlockCut m_cut;
};
