#pragma once

#include "link/Packet.h"

#include <cstdint>

class CComm;

// The command packet for `letter`, sealed with its CRC. value32 is used by S, ^ and _,
// value16 by S; P carries the loader version, W the five table sizes of the database in
// memory, U the CAS key length and file name.
Packet BuildCommand(uint8_t header0, uint8_t header1, uint8_t letter, uint32_t value32,
                    uint16_t value16);

// Builds the command and writes its 263 bytes; the reply wait that follows shows failures.
void SendCommand(CComm& port, uint8_t header0, uint8_t header1, uint8_t letter, uint32_t value32,
                 uint16_t value16);
