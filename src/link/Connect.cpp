/*
 * Runs the connect exchange. ConnectThread sends the connect command and reads one packet per
 * attempt; on a valid packet, ReadStbInfoReply copies the box's identification into g_StbInfo.
 * Results go out through LinkContext::Report, which returns true only when the job was stopped, so
 * the loop keeps sending and reporting until the stop flag ends it.
 */
#include "link/Connect.h"

#include "db/Database.h"
#include "link/Command.h"
#include "link/LinkContext.h"

#include <string_view>

namespace {
// A view of exactly `width` raw bytes of the reply, with no search for a terminator.
std::string_view Field(const Packet& reply, int offset, int width) {
    return std::string_view(reinterpret_cast<const char*>(reply.data() + offset),
                            static_cast<size_t>(width));
}
} // namespace

void ReadStbInfoReply(const Packet& reply, StbInfo& info) {
    SetFixedText(info.identity, Field(reply, STB_IDENTITY_OFFSET, 14));
    SetFixedText(info.softwareVersion, Field(reply, STB_SOFTWARE_OFFSET, 13));
    SetFixedText(info.hardwareVersion, Field(reply, STB_HARDWARE_OFFSET, 5));
    SetFixedText(info.dataVersion, Field(reply, STB_DATA_VERSION_OFFSET, 16));
    SetFixedText(info.loaderVersion, Field(reply, STB_LOADER_OFFSET, 5));
    SetFixedText(info.featureTag, Field(reply, STB_FEATURE_TAG_OFFSET, 7));
}

void ConnectThread(LinkContext& ctx) {
    ctx.Status("Connect with Get STB Information....");
    ctx.comm().SetIoTimeout(static_cast<uint32_t>(ctx.timing().connectIoTimeoutMs));
    for (int attempt = 1;; ++attempt) {
        SendCommand(ctx.comm(), HDR_COMMAND, HDR_QUERY, CMD_CONNECT, 0, 0);
        if (ctx.StopCheck())
            return;
        Packet reply{};
        uint32_t received = 0;
        // Whatever the read returns, the packet is judged by IsValidPacket on the bytes that did
        // arrive.
        ctx.comm().Read(reply.data(), PACKET_SIZE, received);
        if (IsValidPacket(reply.data(), received)) {
            ReadStbInfoReply(reply, g_StbInfo);
            g_StbInfo.connected = 1;
            ctx.Position(100);
            ctx.Sleep(ctx.timing().connectPauseMs);
            if (ctx.Report(true))
                return;
            continue;
        }
        // Once the attempt count passes connectAttempts, every further silent attempt reports
        // failure again, each time followed by the report pause.
        if (attempt > ctx.timing().connectAttempts) {
            SetFixedText(g_StbInfo.dataVersion, "...");
            if (ctx.Report(false))
                return;
        }
    }
}
