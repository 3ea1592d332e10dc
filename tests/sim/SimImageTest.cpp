// Images sent to the simulated box through its main software: the main image (S), the CAS
// key (U), the Neotion image (^) and the background picture (_). What it stores, what it
// answers, and what it refuses.

#include "PtyClient.h"
#include "SimFrames.h"
#include "SimProcess.h"

#include "TestSupport.h"
#include "common/Endian.h"
#include "common/Format.h"
#include "link/Crc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

namespace {

using namespace std::chrono_literals;

constexpr uint32_t SIZE_LIMIT = 64u << 20;

// The files in the box's out folder.
std::set<std::string> StoredFiles(const SimProcess& box) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(box.outDir(), ec))
        names.insert(entry.path().filename().string());
    return names;
}

std::string Name(uint8_t letter) {
    return std::string(1, static_cast<char>(letter));
}

// The box answers a connect at once: it is idle, not inside a transfer.
void ExpectIdle(PtyClient& pc) {
    ASSERT_TRUE(pc.write(ConnectCommand()));
    EXPECT_TRUE(IsReply(pc.read(PACKET_SIZE), 's'));
}

struct StoreCase {
    const char* name;
    uint8_t letter;
    size_t size;
    const char* file;
    const char* baud;
};

void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << c.name;
}

const StoreCase kStoreCases[] = {
    // An empty main image is the ready reply, no block, and the S command with the CRC of
    // nothing, 0xFFFFFFFF.
    {"MainEmpty", 'S', 0, "main-image.bin", nullptr},
    {"MainOneWholeBlock", 'S', 4096, "main-image.bin", nullptr},
    {"MainOneByteIntoASecondBlock", 'S', 4097, "main-image.bin", nullptr},
    {"MainTwoBlocksWithPadding", 'S', 5000, "main-image.bin", nullptr},
    {"MainTwoWholeBlocks", 'S', 8192, "main-image.bin", nullptr},
    {"MainMegabytes", 'S', 3000017, "main-image.bin", nullptr},
    {"MainPacedAtLineRate", 'S', 9000, "main-image.bin", "115200"},
    {"CasKeyEmpty", 'U', 0, "softcam.key", nullptr},
    {"CasKey", 'U', 4097, "softcam.key", nullptr},
    {"NeotionTwoBlocks", '^', 8192, "neotion.bin", nullptr},
    {"NeotionPaced", '^', 5000, "neotion.bin", "115200"},
    {"BackgroundEmpty", '_', 0, "background.mpg", nullptr},
    {"Background", '_', 61440 + 17, "background.mpg", nullptr},
};

class SimImageStoreTest : public ::testing::TestWithParam<StoreCase> {};

TEST_P(SimImageStoreTest, StoresTheImageByteForByteAndAnswersR) {
    const StoreCase& c = GetParam();
    const std::vector<uint8_t> image = PatternImage(c.size, 31);
    std::vector<std::string> args;
    if (c.baud)
        args = {"--baud", c.baud};
    SimProcess box(args);
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());

    ASSERT_EQ(RunImage(pc, c.letter, image), "");
    EXPECT_EQ(ReadBytes(box.outDir() + "/" + c.file), image);
    EXPECT_EQ(StoredFiles(box), std::set<std::string>{c.file});

    const std::string log = box.readLog();
    const std::string what = Name(c.letter);
    const std::string announced = c.letter == 'U'
                                      ? Format("recv U size %zu name \"softcam.key\"\n", c.size)
                                      : Format("recv %s size %zu\n", what.c_str(), c.size);
    const uint32_t blocks = BlockCount(static_cast<uint32_t>(c.size));
    EXPECT_NE(log.find(announced + "send q " + what + "\n" +
                       Format("recv %s blocks %u crc ok\n", what.c_str(), blocks) +
                       Format("stored %s %zu bytes\nsend r\n", c.file, c.size)),
              std::string::npos)
        << log;
    ExpectIdle(pc);
}

INSTANTIATE_TEST_SUITE_P(Images, SimImageStoreTest, ::testing::ValuesIn(kStoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimImage, ANewImageReplacesTheStoredOne) {
    SimProcess box;
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    ASSERT_EQ(RunImage(pc, 'S', PatternImage(9000, 1)), "");
    const std::vector<uint8_t> second = PatternImage(5000, 2);
    ASSERT_EQ(RunImage(pc, 'S', second), "");
    EXPECT_EQ(ReadBytes(box.outDir() + "/main-image.bin"), second);
}

TEST(SimImage, ZeroByteMainImageIsTheReadyReplyAndTheCrcOfNothing) {
    SimProcess box;
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    ASSERT_TRUE(pc.write(ImageCommand('S', 0)));
    ASSERT_TRUE(IsReply(pc.read(PACKET_SIZE), 'q'));
    Packet crc = MakePacket(HDR_COMMAND, HDR_ACTION, 'S');
    PutU32(crc, 3, 0xFFFFFFFFu);
    WriteU16LE(crc.data() + 7, 0x0023);
    SealPacket(crc);
    ASSERT_TRUE(pc.write(crc));
    EXPECT_TRUE(IsReply(pc.read(PACKET_SIZE), 'r'));
    EXPECT_TRUE(std::filesystem::exists(box.outDir() + "/main-image.bin"));
    EXPECT_EQ(std::filesystem::file_size(box.outDir() + "/main-image.bin"), 0u);
}

// The CAS key is stored under the name its command carries, made safe for the out folder.
struct NameCase {
    const char* name;
    std::string field; // bytes 7 to 26 of the U command, zero after them
    const char* logged;
    const char* file;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

const NameCase kNameCases[] = {
    {"AsGiven", "softcam.key", "softcam.key", "softcam.key"},
    {"Empty", "", "", "caskey.bin"},
    {"TwentyBytesWithoutNul", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst",
     "abcdefghijklmnopqrst"},
    {"BytesAfterTheNulAreNotPartOfIt", std::string("key.bin\0junk", 12), "key.bin", "key.bin"},
    {"FolderSeparatorsBecomeUnderscores", "keys/a\\b.key", "keys/a\\x5Cb.key", "keys_a_b.key"},
    {"ClimbingOutOfTheFolder", "../../etc/passwd", "../../etc/passwd", "_.._etc_passwd"},
    {"HiddenFile", ".softcam", ".softcam", "softcam"},
    {"OnlyDots", "..", "..", "caskey.bin"},
    {"ControlAndHighBytes", "ke\x01y\xB0.k\"", "ke\\x01y\\xB0.k\\x22", "ke_y_.k\""},
};

class SimCasKeyNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SimCasKeyNameTest, StoresUnderTheSanitisedName) {
    const NameCase& c = GetParam();
    const std::vector<uint8_t> key = PatternImage(300, 5);
    SimProcess box;
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    ASSERT_EQ(RunImage(pc, 'U', key, c.field), "");
    EXPECT_EQ(StoredFiles(box), std::set<std::string>{c.file});
    EXPECT_EQ(ReadBytes(box.outDir() + "/" + c.file), key);
    const std::string log = box.readLog();
    EXPECT_NE(log.find(Format("recv U size 300 name \"%s\"\n", c.logged)), std::string::npos)
        << log;
    EXPECT_NE(log.find(Format("stored %s 300 bytes\nsend r\n", c.file)), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Names, SimCasKeyNameTest, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Stores a fresh packet CRC in the packet at the end of `frames`, so only the change made to
// it shows.
void ResealLastPacket(std::vector<uint8_t>& frames) {
    const auto end = frames.end() - PACKET_SIZE;
    Packet p;
    std::copy(end, frames.end(), p.begin());
    SealPacket(p);
    std::copy(p.begin(), p.end(), end);
}

// An image the box does not take: no r, nothing stored, and the box is idle again.
struct RefusalCase {
    const char* name;
    uint8_t letter;
    std::function<void(std::vector<uint8_t>&)> damage; // done to the frames after the q
    const char* logLine;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

void FlipCrcBit(std::vector<uint8_t>& f) {
    f[f.size() - PACKET_SIZE + 3] ^= 0x80;
    ResealLastPacket(f);
}

const RefusalCase kRefusalCases[] = {
    {"MainWrongImageCrc", 'S', FlipCrcBit, "recv S blocks 2 crc bad image"},
    {"MainDamagedBlockByte", 'S', [](std::vector<uint8_t>& f) { f[BLOCK_SIZE + 100] ^= 0x01; },
     "recv S blocks 2 crc bad image"},
    {"MainCrcPacketWithBadPacketCrc", 'S', [](std::vector<uint8_t>& f) { f[f.size() - 1] ^= 0x01; },
     "refuse S crc packet: packet crc"},
    {"MainClosedByAnEndPacket", 'S',
     [](std::vector<uint8_t>& f) {
         f[f.size() - PACKET_SIZE] = HDR_IMAGE;
         ResealLastPacket(f);
     },
     "refuse S crc packet header 11 23 53"},
    {"MainBlockOfAnotherKind", 'S', [](std::vector<uint8_t>& f) { f[2] = 'U'; },
     "refuse S block 1 header 11 23 55"},
    {"CasKeyWrongImageCrc", 'U', FlipCrcBit, "recv U blocks 2 crc bad image"},
    {"CasKeyEndPacketOfAnotherKind", 'U',
     [](std::vector<uint8_t>& f) {
         f[f.size() - PACKET_SIZE + 2] = '^';
         ResealLastPacket(f);
     },
     "refuse U end packet header 11 23 5E"},
    {"NeotionDamagedBlockByte", '^', [](std::vector<uint8_t>& f) { f[3] ^= 0x40; },
     "recv ^ blocks 2 crc bad image"},
    {"BackgroundEndPacketWithBadPacketCrc", '_',
     [](std::vector<uint8_t>& f) { f[f.size() - 2] ^= 0x01; }, "refuse _ end packet: packet crc"},
};

class SimImageRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SimImageRefusalTest, SendsNoRAndStoresNothing) {
    const RefusalCase& c = GetParam();
    const std::vector<uint8_t> image = PatternImage(5000, 12);
    SimProcess box;
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    ASSERT_TRUE(pc.write(ImageCommand(c.letter, 5000)));
    ASSERT_TRUE(IsReply(pc.read(PACKET_SIZE), 'q'));
    std::vector<uint8_t> frames = ImageFrames(c.letter, image);
    c.damage(frames);
    ASSERT_TRUE(pc.write(frames));
    ASSERT_TRUE(box.waitForLog(c.logLine)) << box.readLog();
    EXPECT_TRUE(pc.readFor(200ms).empty());
    EXPECT_TRUE(StoredFiles(box).empty());
    ExpectIdle(pc);
}

INSTANTIATE_TEST_SUITE_P(Refusals, SimImageRefusalTest, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The padding of the last block is not part of the image: what it holds changes nothing.
TEST(SimImage, PaddingOfTheLastBlockIsNotPartOfTheImage) {
    const std::vector<uint8_t> image = PatternImage(5000, 3);
    SimProcess box;
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    ASSERT_TRUE(pc.write(ImageCommand('_', 5000)));
    ASSERT_TRUE(IsReply(pc.read(PACKET_SIZE), 'q'));
    std::vector<uint8_t> frames = ImageFrames('_', image);
    std::fill(frames.begin() + BLOCK_SIZE + 3 + (5000 - 4096), frames.begin() + 2 * BLOCK_SIZE,
              0xA5);
    ASSERT_TRUE(pc.write(frames));
    EXPECT_TRUE(IsReply(pc.read(PACKET_SIZE), 'r'));
    EXPECT_EQ(ReadBytes(box.outDir() + "/background.mpg"), image);
}

// Commands the box refuses before the transfer: no q, and it stays idle.
struct AnnounceCase {
    const char* name;
    Packet command;
    const char* logLine;
};

void PrintTo(const AnnounceCase& c, std::ostream* os) {
    *os << c.name;
}

Packet MainWithoutTag() {
    Packet p = MakePacket(HDR_COMMAND, HDR_ACTION, 'S');
    PutU32(p, 3, 4096);
    SealPacket(p);
    return p;
}

const AnnounceCase kAnnounceCases[] = {
    {"MainAboveTheLimit", ImageCommand('S', SIZE_LIMIT + 1),
     "refuse S size 67108865: above the limit of 67108864 bytes"},
    {"CasKeyOfFourGigabytes", ImageCommand('U', 0xFFFFFFFFu),
     "refuse U size 4294967295: above the limit"},
    {"NeotionAboveTheLimit", ImageCommand('^', SIZE_LIMIT + 4096), "refuse ^ size 67112960"},
    {"BackgroundAboveTheLimit", ImageCommand('_', SIZE_LIMIT + 1), "refuse _ size 67108865"},
    {"MainWithoutItsTag", MainWithoutTag(), "refuse S tag 0000: not 0023"},
};

class SimImageAnnounceTest : public ::testing::TestWithParam<AnnounceCase> {};

TEST_P(SimImageAnnounceTest, RefusesWithoutAReadyReply) {
    const AnnounceCase& c = GetParam();
    SimProcess box;
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    ASSERT_TRUE(pc.write(c.command));
    ASSERT_TRUE(box.waitForLog(c.logLine)) << box.readLog();
    EXPECT_TRUE(pc.readFor(200ms).empty());
    ExpectIdle(pc);
}

INSTANTIATE_TEST_SUITE_P(Announcements, SimImageAnnounceTest, ::testing::ValuesIn(kAnnounceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimImage, AnImageOfExactlyTheLimitIsTaken) {
    SimProcess box;
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    ASSERT_TRUE(pc.write(ImageCommand('S', SIZE_LIMIT)));
    EXPECT_TRUE(IsReply(pc.read(PACKET_SIZE), 'q'));
    // The PC gives up: its next command ends the transfer.
    ExpectIdle(pc);
    EXPECT_TRUE(box.waitForLog("abandon S: a command arrived\nrecv P\n"));
}

// A transfer that stops halfway gives up after the frame time-out; the box is idle again.
struct StallCase {
    const char* name;
    uint8_t letter;
    size_t bytesSent; // of the frames after the q
    const char* logLine;
};

void PrintTo(const StallCase& c, std::ostream* os) {
    *os << c.name;
}

const StallCase kStallCases[] = {
    {"MainNothingAfterTheReadyReply", 'S', 0, "timeout S block 1 of 2"},
    {"MainHalfASecondBlock", 'S', BLOCK_SIZE + 2000, "timeout S block 2 of 2"},
    {"MainNoCrcPacket", 'S', 2 * BLOCK_SIZE, "timeout S crc packet"},
    {"CasKeyHalfAnEndPacket", 'U', 2 * BLOCK_SIZE + 100, "timeout U end packet"},
    {"BackgroundNoEndPacket", '_', 2 * BLOCK_SIZE, "timeout _ end packet"},
};

class SimImageStallTest : public ::testing::TestWithParam<StallCase> {};

TEST_P(SimImageStallTest, GivesUpAfterTheFrameTimeout) {
    const StallCase& c = GetParam();
    SimProcess box({"--frame-timeout", "300"});
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    ASSERT_TRUE(pc.write(ImageCommand(c.letter, 5000)));
    ASSERT_TRUE(IsReply(pc.read(PACKET_SIZE), 'q'));
    const std::vector<uint8_t> frames = ImageFrames(c.letter, PatternImage(5000, 4));
    ASSERT_TRUE(pc.write(frames.data(), c.bytesSent));
    ASSERT_TRUE(box.waitForLog(c.logLine)) << box.readLog();
    EXPECT_TRUE(StoredFiles(box).empty());
    ExpectIdle(pc);
}

INSTANTIATE_TEST_SUITE_P(Stalls, SimImageStallTest, ::testing::ValuesIn(kStallCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimImage, ACommandInsteadOfBlocksAbandonsTheImage) {
    SimProcess box;
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    const std::vector<uint8_t> image = PatternImage(9000, 6);
    ASSERT_TRUE(pc.write(ImageCommand('S', 9000)));
    ASSERT_TRUE(IsReply(pc.read(PACKET_SIZE), 'q'));
    const std::vector<uint8_t> frames = ImageFrames('S', image);
    ASSERT_TRUE(pc.write(frames.data(), BLOCK_SIZE));
    ExpectIdle(pc);
    EXPECT_NE(box.readLog().find("abandon S: a command arrived\nrecv P\n"), std::string::npos)
        << box.readLog();
    // The CAS key after it goes through whole.
    ASSERT_EQ(RunImage(pc, 'U', image), "");
    EXPECT_EQ(StoredFiles(box), std::set<std::string>{"softcam.key"});
}

} // namespace
