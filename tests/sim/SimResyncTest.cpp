// The idle box finds a command packet in any stream: garbage and stray frames before it are
// dropped, whatever they look like.

#include "PtyClient.h"
#include "SimFrames.h"
#include "SimProcess.h"

#include "TestSupport.h"
#include "common/Format.h"
#include "link/Crc.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

using namespace std::chrono_literals;

template <size_t N> std::vector<uint8_t> Bytes(const std::array<uint8_t, N>& frame) {
    return std::vector<uint8_t>(frame.begin(), frame.end());
}

struct GarbageCase {
    const char* name;
    std::function<std::vector<uint8_t>()> make;
};

void PrintTo(const GarbageCase& c, std::ostream* os) {
    *os << c.name;
}

const GarbageCase kGarbageCases[] = {
    {"PatternBytes",
     [] {
         std::vector<uint8_t> g(1000);
         FillPattern(g.data(), g.size(), 3);
         return g;
     }},
    // Each of these starts like a command, so the box must slide over it one byte at a time.
    {"CommandHeaderBytes", [] { return std::vector<uint8_t>(300, HDR_COMMAND); }},
    {"TruncatedConnect",
     [] {
         std::vector<uint8_t> g = Bytes(ConnectCommand());
         g.resize(100);
         return g;
     }},
    {"ConnectWithOneBitOfItsCrcFlipped",
     [] {
         std::vector<uint8_t> g = Bytes(ConnectCommand());
         g[PACKET_CRC_OFFSET + 2] ^= 0x10;
         return g;
     }},
    {"StrayEndPacket", [] { return Bytes(MakeEndPacket(1, 0x12345678u)); }},
    {"StrayDataBlock",
     [] {
         std::vector<uint8_t> image(5000);
         FillPattern(image.data(), image.size(), 8);
         return Bytes(MakeDataBlock(2, image.data(), image.size(), 0));
     }},
    {"ValidPacketOfOtherHeader",
     [] {
         Packet p = MakePacket(0x02, HDR_QUERY, CMD_CONNECT);
         SealPacket(p);
         return Bytes(p);
     }},
};

class SimResyncTest : public ::testing::TestWithParam<GarbageCase> {};

TEST_P(SimResyncTest, AConnectAfterGarbageIsAnswered) {
    const std::vector<uint8_t> garbage = GetParam().make();
    SimProcess box;
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    std::vector<uint8_t> stream = garbage;
    const Packet connect = ConnectCommand();
    stream.insert(stream.end(), connect.begin(), connect.end());
    ASSERT_TRUE(pc.write(stream));

    EXPECT_TRUE(IsReply(pc.read(PACKET_SIZE), 's'));
    EXPECT_TRUE(pc.readFor(200ms).empty());
    const std::string log = box.readLog();
    // Exactly the garbage was dropped, and only the real connect was answered.
    EXPECT_NE(log.find(Format("skip %zu bytes\nrecv P\nsend reply s\n", garbage.size())),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("recv P"), log.rfind("recv P")) << log;
}

INSTANTIATE_TEST_SUITE_P(Garbage, SimResyncTest, ::testing::ValuesIn(kGarbageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Valid packets the box has no use for are noted and change nothing.
struct IgnoredCase {
    const char* name;
    uint8_t header1;
    uint8_t letter;
    const char* logLine;
};

void PrintTo(const IgnoredCase& c, std::ostream* os) {
    *os << c.name;
}

const IgnoredCase kIgnoredCases[] = {
    {"UnknownLetter", HDR_ACTION, 'Z', "recv Z ignored"},
    {"UnprintableLetter", HDR_ACTION, 0x07, "recv 0x07 ignored"},
    {"ConnectWithTheActionHeader", HDR_ACTION, CMD_CONNECT, "recv P header 1 35 ignored"},
    {"DownloadWithTheQueryHeader", HDR_QUERY, CMD_DOWNLOAD_UDB, "recv W header 1 34 ignored"},
};

class SimIgnoredCommandTest : public ::testing::TestWithParam<IgnoredCase> {};

TEST_P(SimIgnoredCommandTest, IsLoggedAndLeavesTheBoxIdle) {
    const IgnoredCase& c = GetParam();
    SimProcess box;
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    Packet p = MakePacket(HDR_COMMAND, c.header1, c.letter);
    SealPacket(p);
    ASSERT_TRUE(pc.write(p));
    ASSERT_TRUE(box.waitForLog(c.logLine)) << box.readLog();
    EXPECT_TRUE(pc.readFor(200ms).empty());
    ASSERT_TRUE(pc.write(ConnectCommand()));
    EXPECT_TRUE(IsReply(pc.read(PACKET_SIZE), 's'));
}

INSTANTIATE_TEST_SUITE_P(Commands, SimIgnoredCommandTest, ::testing::ValuesIn(kIgnoredCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Peak resident memory of a process, in kB, from /proc.
long PeakMemoryKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word) {
        if (word == "VmHWM:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return -1;
}

TEST(SimResync, MegabytesOfGarbageAreDroppedAsTheyArrive) {
    SimProcess box;
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    ASSERT_TRUE(pc.write(ConnectCommand()));
    ASSERT_TRUE(IsReply(pc.read(PACKET_SIZE), 's'));
    const long before = PeakMemoryKb(box.pid());
    ASSERT_GT(before, 0);

    std::vector<uint8_t> garbage(1 << 20);
    for (unsigned i = 0; i < 8; ++i) {
        FillPattern(garbage.data(), garbage.size(), i);
        ASSERT_TRUE(pc.write(garbage));
    }
    ASSERT_TRUE(pc.write(ConnectCommand()));
    EXPECT_TRUE(IsReply(pc.read(PACKET_SIZE), 's'));
    EXPECT_TRUE(box.waitForLog(Format("skip %d bytes", 8 << 20)));
#if !defined(__SANITIZE_ADDRESS__)
    // 8 MB went through; the box kept none of it. (Not under AddressSanitizer: it holds freed
    // blocks back in its quarantine, so there the resident size grows with every buffer the box
    // frees.)
    EXPECT_LT(PeakMemoryKb(box.pid()) - before, 2048);
#endif
}

} // namespace
