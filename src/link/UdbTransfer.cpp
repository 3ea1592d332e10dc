#include "link/UdbTransfer.h"

#include "common/Format.h"
#include "db/Database.h"
#include "db/TransponderIndex.h"
#include "link/Command.h"
#include "link/Crc.h"
#include "link/LinkContext.h"
#include "link/StbInfo.h"

#include <algorithm>
#include <cstring>
#include <vector>

const unsigned UDB_TABLE_CAPACITY[5] = {
    MAX_SAT * SAT_RECORD_SIZE, MAX_TP* TP_RECORD_SIZE, MAX_CH* CH_RECORD_SIZE,
    MAX_CH* CH_RECORD_SIZE,    SYS_CONFIG_SIZE,
};

namespace {

struct TableInfo {
    ImageKind kind;
    const char* successLine;
    int recordSize; // 0: no count
};

const TableInfo kTables[5] = {
    {ImageKind::Satellite, "Satellite Image Transfer Success!", SAT_RECORD_SIZE},
    {ImageKind::Transponder, "TP Image Transfer Success!", TP_RECORD_SIZE},
    {ImageKind::TvChannel, "TV CH Image Transfer Success!", CH_RECORD_SIZE},
    {ImageKind::RadioChannel, "Radio CH Image Transfer Success!", CH_RECORD_SIZE},
    {ImageKind::SystemConfig, "System Config Image Transfer Success!", 0},
};

void SetTableCount(int t, uint32_t size) {
    if (kTables[t].recordSize == 0)
        return;
    const auto count = static_cast<uint16_t>(size / static_cast<uint32_t>(kTables[t].recordSize));
    switch (t) {
    case 0:
        g_SatCount = count;
        break;
    case 1:
        g_TpCount = count;
        break;
    case 2:
        g_ChCount[ID_CH_TV_SERVICE] = count;
        break;
    default:
        g_ChCount[ID_CH_RADIO_SERVICE] = count;
        break;
    }
}

} // namespace

void AdoptUploadedDatabase() {
    g_DataVerSource = 2;
    RebuildTransponderIndex(g_SatCount);
}

void UploadUdbThread(LinkContext& ctx) {
    ctx.Status("Connecting...");
    SendCommand(ctx.comm(), HDR_COMMAND, HDR_QUERY, CMD_UPLOAD_UDB, 0, 0);
    Packet reply{};
    if (!ctx.AwaitReply(REPLY_SIZES, ctx.timing().readyLimit, reply))
        return;
    uint32_t sizes[5];
    for (int t = 0; t < 5; ++t) {
        sizes[t] = GetU32(reply.data(), 3 + 4 * t);
        if (sizes[t] > UDB_TABLE_CAPACITY[t]) {
            ctx.Status(Format("The box announces %u bytes for table %d; it holds at most %u.",
                              sizes[t], t, UDB_TABLE_CAPACITY[t]));
            ctx.Report(false);
            return;
        }
    }
    // Until every image has arrived the database carries no box version, so a partial
    // upload cannot pass the download check later.
    SetFixedText(g_CurDataVer, "0");

    bool allIntact = true;
    for (int t = 0; t < 5; ++t) {
        if (ctx.StopCheck())
            return;
        const uint32_t size = sizes[t];
        if (size == 0)
            continue;
        const uint32_t blocks = BlockCount(size);
        std::vector<uint8_t> buffer(static_cast<size_t>(blocks) * BLOCK_DATA_SIZE, 0);
        ctx.StartImage(kTables[t].kind, size);
        bool whole = true;
        for (uint32_t k = 0; k < blocks; ++k) {
            if (ctx.StopCheck())
                return;
            DataBlock block{};
            uint32_t received = 0;
            ctx.comm().Read(block.data(), BLOCK_SIZE, received);
            if (received < BLOCK_SIZE) {
                whole = false;
                if (ctx.Report(false))
                    return;
            }
            if (received > BLOCK_DATA_OFFSET) {
                const uint32_t n =
                    std::min<uint32_t>(received - BLOCK_DATA_OFFSET, BLOCK_DATA_SIZE);
                std::memcpy(buffer.data() + static_cast<size_t>(k) * BLOCK_DATA_SIZE,
                            block.data() + BLOCK_DATA_OFFSET, n);
            }
            ctx.BlockDone(k + 1);
        }
        Packet end{};
        uint32_t received = 0;
        ctx.comm().Read(end.data(), PACKET_SIZE, received);
        if (received < PACKET_SIZE) {
            whole = false;
            if (ctx.Report(false))
                return;
        }
        if (whole && CalcCrc(buffer.data(), size) == GetU32(end.data(), 3)) {
            std::memcpy(DatabaseImage(t), buffer.data(), size);
            SetTableCount(t, size);
            ctx.Status(kTables[t].successLine);
            if (t == 4 && allIntact) {
                SetFixedText(g_CurDataVer, g_StbInfo.dataVersion);
                ctx.Report(true);
                return;
            }
        } else {
            allIntact = false;
        }
    }
    ctx.Report(false);
}

void DownloadUdbThread(LinkContext& ctx) {
    ctx.Status("Connecting ...");
    SendCommand(ctx.comm(), HDR_COMMAND, HDR_ACTION, CMD_DOWNLOAD_UDB, 0, 0);
    uint32_t sizes[5];
    DatabaseImageSizes(sizes);
    for (int t = 0; t < 5; ++t) {
        Packet reply{};
        if (!ctx.AwaitReply(REPLY_READY, ctx.timing().readyLimit, reply))
            return;
        const uint32_t size = sizes[t];
        if ((t == 2 || t == 3) && size == 0)
            continue;
        const uint8_t* image = DatabaseImage(t);
        const uint32_t blocks = BlockCount(size);
        ctx.StartImage(kTables[t].kind, size);
        for (uint32_t k = 0; k < blocks; ++k) {
            if (ctx.StopCheck())
                return;
            const DataBlock block = MakeDataBlock(static_cast<uint8_t>(t), image, size, k);
            uint32_t written = 0;
            ctx.comm().Write(block.data(), BLOCK_SIZE, written);
            ctx.BlockDone(k + 1);
        }
        const Packet end = MakeEndPacket(static_cast<uint8_t>(t), CalcCrc(image, size));
        uint32_t written = 0;
        ctx.comm().Write(end.data(), PACKET_SIZE, written);
        ctx.Sleep(ctx.timing().tablePauseMs);
    }
    ctx.Status("Wait for writing Image to Flash...");
    for (;;) {
        Packet reply{};
        if (!ctx.AwaitReply(REPLY_STORED, ctx.timing().storedLimit, reply))
            return;
        if (ctx.Report(true))
            return;
    }
}
