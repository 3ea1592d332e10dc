#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

// (Declared only: window headers that Qt's moc reads include this one, and moc cannot read
// common/Message.h.)
class CMessage;

// How far a whole transfer is (every image of it together), how fast it goes and how long it
// still takes.
struct TransferFigures {
    uint64_t done = 0;
    uint64_t total = 0;
    int percent = 0;
    bool measured = false; // enough time has passed to know the rate
    double bytesPerSecond = 0;
    int secondsLeft = -1; // -1 while not known: not measured yet, or nothing moves
};

// Turns a transfer's byte count over time into its rate and the time left. The rate is taken
// over the last few seconds, so the pauses between tables and a box that stalls show in it
// without the early handshakes weighing on it for the whole transfer. The clock is injectable
// so tests can walk through time.
class CTransferEstimate {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds kWindow{5000};
    static constexpr std::chrono::milliseconds kMinSpan{1000};

    explicit CTransferEstimate(Clock clock = &std::chrono::steady_clock::now)
        : m_Clock(std::move(clock)) {}

    void SetClock(Clock clock) { m_Clock = std::move(clock); }
    // A new transfer of `total` bytes; nothing is measured yet.
    void Start(uint64_t total);
    // `done` bytes have moved by now.
    TransferFigures Update(uint64_t done);

  private:
    struct Sample {
        std::chrono::steady_clock::time_point at;
        uint64_t done;
    };

    Clock m_Clock;
    uint64_t m_Total = 0;
    std::deque<Sample> m_Samples;
};

// "Whole transfer: 45% (12288 of 27296 bytes), 11.5 kB/s, 2 s left"; the rate and the time
// left only once they are known, the time left only while bytes remain. (The texts are made
// by link/RateTexts; the Message forms keep the numbers apart for the window's translation.)
CMessage TransferFiguresMessage(const TransferFigures& figures);
std::string TransferFiguresText(const TransferFigures& figures);
// "11.5 kB/s, 2 s left" (the time left only when known and bytes remain), or empty while the
// rate is not measured.
CMessage TransferRateMessage(const TransferFigures& figures);
std::string TransferRateText(const TransferFigures& figures);
