/*
 * Builds and sends the link's command packets. MakePacket lays down the two header bytes and the
 * letter, BuildCommand fills the letter's own fields from offset 3, and SealPacket finishes the
 * packet.
 */
#include "link/Command.h"

#include "db/DatabaseImage.h"
#include "db/StbInfo.h"
#include "link/Comm.h"
#include "link/TransferBuffers.h"

#include <cstring>

Packet BuildCommand(uint8_t header0, uint8_t header1, uint8_t letter, uint32_t value32,
                    uint16_t value16) {
    Packet p = MakePacket(header0, header1, letter);
    switch (letter) {
    case CMD_CONNECT:
        // The five bytes of the loader version follow the header and the letter.
        std::memcpy(p.data() + 3, LOADER_VERSION, 5);
        break;
    case CMD_DOWNLOAD_UDB: {
        uint32_t sizes[TABLE_IMAGE_COUNT];
        DatabaseImageSizes(sizes);
        for (size_t t = 0; t < TABLE_IMAGE_COUNT; ++t)
            PutU32(p, 3 + 4 * t, sizes[t]);
        break;
    }
    case CMD_MAIN_IMAGE:
        PutU32(p, 3, value32);
        // value16 goes low byte first into bytes 7 and 8: 0x1234 gives 0x34, then 0x12.
        p[7] = static_cast<uint8_t>(value16);
        p[8] = static_cast<uint8_t>(value16 >> 8);
        break;
    case CMD_CAS_KEY:
        PutU32(p, 3, g_CasKeySize);
        std::memcpy(p.data() + 7, g_CasKeyName, sizeof g_CasKeyName);
        break;
    case CMD_NEOTION:
    case CMD_BACKGROUND:
        PutU32(p, 3, value32);
        break;
    default:
        break;
    }
    SealPacket(p);
    return p;
}

void SendCommand(CComm& port, uint8_t header0, uint8_t header1, uint8_t letter, uint32_t value32,
                 uint16_t value16) {
    const Packet p = BuildCommand(header0, header1, letter, value32, value16);
    uint32_t written = 0;
    // The result of the write is not checked here.
    port.Write(p.data(), PACKET_SIZE, written);
}
