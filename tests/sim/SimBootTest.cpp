// The simulated box in its boot loader: the byte protocol that flashes a main image, in
// either order of its 0x06 request, what it checks, and how it gives up on a PC that stops.

#include "SimBoot.h"
#include "PtyClient.h"
#include "SimFrames.h"
#include "SimProcess.h"

#include "TestSupport.h"
#include "common/Endian.h"
#include "common/Format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

using namespace std::chrono_literals;

// These are the requests RunBoot records for a good flash, ending with the flashed byte. The
// loader's 0x06 comes before or after the checksum request 0x05, depending on its order.
const std::vector<uint8_t> kEarlyAck = {0x03, 0x04, 0x06, 0x05, 0x01};
const std::vector<uint8_t> kLateAck = {0x03, 0x04, 0x05, 0x06, 0x01};

std::string MainImagePath(const SimProcess& box) {
    return box.outDir() + "/main-image.bin";
}

struct FlashCase {
    const char* name;
    size_t size;
    std::vector<std::string> args;
    const std::vector<uint8_t>* requests;
};

void PrintTo(const FlashCase& c, std::ostream* os) {
    *os << c.name;
}

// 88 bytes is the smallest image holding bytes 84 to 87. 4096 is exactly two 2048-byte chunks, and
// 4097 adds one single byte. 8192 is four chunks, and 3000017 is 1464 chunks plus 1745 single
// bytes.
const FlashCase kFlashCases[] = {
    {"SmallestImage", 88, {"--boot"}, &kEarlyAck},
    {"OneBlockSize", 4096, {"--boot"}, &kEarlyAck},
    {"OneByteMore", 4097, {"--boot"}, &kEarlyAck},
    // Two chunks, then 904 single bytes.
    {"ChunksAndSingleBytes", 5000, {"--boot"}, &kEarlyAck},
    {"WholeChunks", 8192, {"--boot"}, &kEarlyAck},
    {"Megabytes", 3000017, {"--boot"}, &kEarlyAck},
    {"PacedAtLineRate", 5000, {"--boot", "--baud", "115200"}, &kEarlyAck},
    {"EarlyAckByName", 4097, {"--boot", "--boot-order", "early-ack"}, &kEarlyAck},
    {"LateAck", 4097, {"--boot", "--boot-order", "late-ack"}, &kLateAck},
    {"LateAckMegabytes", 3000017, {"--boot", "--boot-order=late-ack"}, &kLateAck},
};

class SimBootFlashTest : public ::testing::TestWithParam<FlashCase> {};

TEST_P(SimBootFlashTest, StoresTheImageAndReportsItFlashed) {
    const FlashCase& c = GetParam();
    const std::vector<uint8_t> image = PatternImage(c.size, 17);
    SimProcess box(c.args);
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());

    const BootExchange ex = RunBoot(pc, image);
    ASSERT_EQ(ex.problem, "");
    EXPECT_EQ(ex.requests, *c.requests);
    EXPECT_EQ(ReadBytes(MainImagePath(box)), image);

    // The expected lines are searched for as one substring. A boot message before them does not
    // matter, but any extra or reordered line inside them does.
    const std::string sum = Format("boot recv sum %08X ok\n", ByteSum(image));
    const std::string stored =
        Format("boot check bytes 84-87 ok\nstored main-image.bin %zu bytes\n", c.size);
    const std::string data =
        Format("boot recv length %zu\nboot send 04\nboot recv data %zu bytes\n", c.size, c.size);
    const std::string head =
        Format("boot recv start\nboot send 05 start\nboot recv bytes 84-87 %02X %02X %02X %02X\n"
               "boot send 03\n",
               image[84], image[85], image[86], image[87]);
    // The pointer comparison picks the log order. Early-ack cases answer 0x06 before the checksum;
    // late-ack cases answer it only after the image is stored.
    const std::string expected = c.requests == &kEarlyAck
                                     ? head + data +
                                           "boot send 06\nboot recv ack 01\nboot send 05 sum\n" +
                                           sum + stored + "boot send flashed\n"
                                     : head + data + "boot send 05 sum\n" + sum + stored +
                                           "boot send 06\nboot recv ack 01\nboot send flashed\n";
    const std::string log = box.readLog();
    EXPECT_NE(log.find(expected), std::string::npos) << log;

    // The loader waits for the next start: a second image replaces the first.
    const std::vector<uint8_t> second = PatternImage(1000, 18);
    // This uses the same open client without reopening it; the second RunBoot begins with a fresh
    // start byte.
    ASSERT_EQ(RunBoot(pc, second).problem, "");
    EXPECT_EQ(ReadBytes(MainImagePath(box)), second);
}

INSTANTIATE_TEST_SUITE_P(Images, SimBootFlashTest, ::testing::ValuesIn(kFlashCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A PC whose answers do not fit the image: the loader stores nothing, never says flashed and
// waits for a new start.
struct MismatchCase {
    const char* name;
    size_t size;
    // Alters the well-behaved BootPc for this image before the run.
    std::function<void(BootPc&, const std::vector<uint8_t>&)> change;
    std::vector<uint8_t> requests; // what the loader asked for before it went quiet
    const char* logLine;
};

void PrintTo(const MismatchCase& c, std::ostream* os) {
    *os << c.name;
}

// SumOneTooHigh and BytesSetAsideDiffer each miss the right answer by exactly one: the sum plus 1,
// and byte 87 with its lowest bit flipped. For the 87-byte and empty images, RunBoot has no bytes
// 84 to 87 to copy and sends four zeros.
const MismatchCase kMismatchCases[] = {
    {"SumOneTooHigh",
     5000,
     [](BootPc& pc, const std::vector<uint8_t>& image) { pc.sum = ByteSum(image) + 1; },
     {0x03, 0x04, 0x06, 0x05},
     "bad: the data sums to"},
    {"SumOfAnotherImage",
     5000,
     [](BootPc& pc, const std::vector<uint8_t>&) { pc.sum = 0; },
     {0x03, 0x04, 0x06, 0x05},
     "boot recv sum 00000000 bad"},
    {"BytesSetAsideDiffer",
     5000,
     [](BootPc& pc, const std::vector<uint8_t>& image) {
         std::array<uint8_t, 4> r{image[84], image[85], image[86], image[87]};
         r[3] ^= 0x01;
         pc.reserved = r;
     },
     {0x03, 0x04, 0x06, 0x05},
     "boot check bytes 84-87 bad: set aside"},
    {"ImageWithoutBytes84To87",
     87,
     [](BootPc&, const std::vector<uint8_t>&) {},
     {0x03, 0x04, 0x06, 0x05},
     "boot check bytes 84-87 bad: the image has 87 bytes"},
    {"EmptyImage",
     0,
     [](BootPc&, const std::vector<uint8_t>&) {},
     {0x03, 0x04, 0x06, 0x05},
     "boot check bytes 84-87 bad: the image has 0 bytes"},
    // A length above the limit is refused before any data: the loader asks for nothing more.
    {"LengthAboveTheLimit",
     5000,
     [](BootPc& pc, const std::vector<uint8_t>&) { pc.length = (64u << 20) + 1; },
     {0x03},
     "boot refuse length 67108865: above the limit of 67108864 bytes"},
};

class SimBootMismatchTest : public ::testing::TestWithParam<MismatchCase> {};

TEST_P(SimBootMismatchTest, StoresNothingAndWaitsForANewStart) {
    const MismatchCase& c = GetParam();
    const std::vector<uint8_t> image = PatternImage(c.size, 23);
    SimProcess box({"--boot"});
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    BootPc how;
    // A short wait, because the loader goes quiet after a refusal and RunBoot only returns once a
    // read has waited this long in vain.
    how.wait = 500ms;
    c.change(how, image);

    const BootExchange ex = RunBoot(pc, image, how);
    ASSERT_TRUE(box.waitForLog(c.logLine)) << box.readLog();
    EXPECT_FALSE(ex.flashed);
    EXPECT_EQ(ex.requests, c.requests);
    EXPECT_FALSE(std::filesystem::exists(MainImagePath(box)));
    EXPECT_EQ(box.readLog().find("boot send flashed"), std::string::npos);

    // A good image on the same client shows the loader went back to waiting for a start.
    const std::vector<uint8_t> good = PatternImage(5000, 24);
    ASSERT_EQ(RunBoot(pc, good).problem, "");
    EXPECT_EQ(ReadBytes(MainImagePath(box)), good);
}

INSTANTIATE_TEST_SUITE_P(Mismatches, SimBootMismatchTest, ::testing::ValuesIn(kMismatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A PC that does not answer 0x06 at the point the loader asks.
TEST(SimBoot, LateAckUnansweredStillEndsWithFlashed) {
    const std::vector<uint8_t> image = PatternImage(5000, 2);
    SimProcess box({"--boot", "--boot-order", "late-ack", "--frame-timeout", "300"});
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    BootPc how;
    // The PC stays silent at the late 0x06. The loader's frame time-out of 300 ends that wait
    // while RunBoot keeps reading with its default 10-second wait, so the flashed byte still
    // arrives.
    how.ackAfterSum = false;
    const BootExchange ex = RunBoot(pc, image, how);
    ASSERT_EQ(ex.problem, "");
    EXPECT_EQ(ex.requests, kLateAck);
    EXPECT_EQ(ReadBytes(MainImagePath(box)), image);
    EXPECT_NE(box.readLog().find("boot send 06\nboot timeout ack\nboot send flashed\n"),
              std::string::npos)
        << box.readLog();
}

TEST(SimBoot, EarlyAckUnansweredIsATimeOut) {
    const std::vector<uint8_t> image = PatternImage(5000, 2);
    SimProcess box({"--boot", "--frame-timeout", "300"});
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    BootPc how;
    how.ackBeforeSum = false;
    // With the 0x06 unanswered the loader sends nothing more, so RunBoot gives up after this wait
    // with the problem "no request after 3".
    how.wait = 500ms;
    const BootExchange ex = RunBoot(pc, image, how);
    ASSERT_TRUE(box.waitForLog("boot send 06\nboot timeout ack\n")) << box.readLog();
    EXPECT_FALSE(ex.flashed);
    EXPECT_EQ(ex.requests, (std::vector<uint8_t>{0x03, 0x04, 0x06}));
    EXPECT_FALSE(std::filesystem::exists(MainImagePath(box)));
    // A fresh start is answered, so the time-out sent the loader back to waiting for a start.
    EXPECT_TRUE(StartBoot(pc));
}

// A PC that stops partway: the loader gives up after the frame time-out and answers a new
// start. The PC here sends its answers without waiting for the requests; the loader takes
// them in order all the same.
struct StallCase {
    const char* name;
    size_t bytesSent; // of the PC's answers: 4 bytes set aside, length, 5000 data, ack, sum
    const char* logLine;
};

void PrintTo(const StallCase& c, std::ostream* os) {
    *os << c.name;
}

const StallCase kStallCases[] = {
    {"NothingAfterTheStart", 0, "boot timeout bytes 84-87 (0 of 4)"},
    {"HalfTheBytesSetAside", 2, "boot timeout bytes 84-87 (2 of 4)"},
    {"NoLength", 4, "boot timeout length (0 of 4)"},
    {"ThreeBytesOfTheLength", 7, "boot timeout length (3 of 4)"},
    {"PartOfTheData", 8 + 1000, "boot timeout data (1000 of 5000 bytes)"},
    {"NoAck", 8 + 5000, "boot timeout ack"},
    {"HalfTheSum", 8 + 5000 + 1 + 2, "boot timeout sum (2 of 4)"},
};

class SimBootStallTest : public ::testing::TestWithParam<StallCase> {};

TEST_P(SimBootStallTest, GivesUpAndAnswersANewStart) {
    const StallCase& c = GetParam();
    const std::vector<uint8_t> image = PatternImage(5000, 9);
    // The PC's answers in the order the loader takes them: bytes 84 to 87, the length, the image,
    // then the ack byte.
    std::vector<uint8_t> answers(image.begin() + 84, image.begin() + 88);
    uint8_t length[4];
    WriteU32BE(length, 5000);
    answers.insert(answers.end(), length, length + 4);
    answers.insert(answers.end(), image.begin(), image.end());
    answers.push_back(0x01);

    SimProcess box({"--boot", "--frame-timeout", "300"});
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    ASSERT_TRUE(StartBoot(pc));
    // Sent at once, without waiting for requests. Each case cuts the stream after bytesSent bytes;
    // for example, 7 ends three bytes into the length.
    ASSERT_TRUE(pc.write(answers.data(), c.bytesSent));
    ASSERT_TRUE(box.waitForLog(c.logLine)) << box.readLog();

    const uint8_t start = 0x05;
    ASSERT_TRUE(pc.write(&start, 1));
    // Two start answers in the log show the second start was taken after the time-out.
    EXPECT_TRUE(box.waitForLogCount("boot send 05 start", 2)) << box.readLog();
    EXPECT_EQ(box.readLog().find("boot send flashed"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(MainImagePath(box)));
}

INSTANTIATE_TEST_SUITE_P(Stalls, SimBootStallTest, ::testing::ValuesIn(kStallCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimBoot, PacketsAreNotAnswered) {
    SimProcess box({"--boot"});
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    std::vector<uint8_t> packets;
    // These are the packets normal mode handles: one connect and two image commands.
    for (const Packet& p : {ConnectCommand(), ImageCommand('S', 4096), ImageCommand('U', 5000)})
        packets.insert(packets.end(), p.begin(), p.end());
    // A start byte inside them would be taken as one, as by a real loader.
    ASSERT_EQ(std::count(packets.begin(), packets.end(), 0x05), 0);
    ASSERT_TRUE(pc.write(packets));
    // 300 ms of silence shows the loader answered none of them.
    EXPECT_TRUE(pc.readFor(300ms).empty());

    ASSERT_TRUE(StartBoot(pc));
    const std::string log = box.readLog();
    // The loader logs all the packet bytes it skipped as one count, just before it sees the start.
    EXPECT_NE(log.find(Format("boot skip %zu bytes\nboot recv start\n", packets.size())),
              std::string::npos)
        << log;
    // Normal mode logs a connect as "recv P"; its absence shows the connect inside the packets was
    // never taken as one.
    EXPECT_EQ(log.find("recv P"), std::string::npos) << log;
}

} // namespace
