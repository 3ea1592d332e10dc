#pragma once

#include <cstdint>

// The bytes of the garbage fault. The same run of bytes on every run of the box, so a failing
// test sees again what the PC saw.
class LineNoise {
  public:
    uint8_t next();

  private:
    uint32_t m_state = 0x2545F491u;
};
