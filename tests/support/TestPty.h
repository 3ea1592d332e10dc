#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A pseudo-terminal whose master side the test drives by hand, to play the box byte by
// byte against the real port code on the slave side.
class TestPty {
  public:
    TestPty();
    ~TestPty();
    TestPty(const TestPty&) = delete;
    TestPty& operator=(const TestPty&) = delete;

    const std::string& slavePath() const { return m_SlavePath; }
    void Send(const std::vector<uint8_t>& bytes);
    void Send(const uint8_t* data, size_t size);
    // Reads up to `count` bytes, waiting at most `timeoutMs` for them all.
    std::vector<uint8_t> Receive(size_t count, int timeoutMs);
    // Closes the master: the line is gone for the slave side.
    void Hangup();

  private:
    int m_Master = -1;
    int m_KeepSlave = -1;
    std::string m_SlavePath;
};
