// Each fault of the simulated box: what the PC does and what it must see.

#include "PtyClient.h"
#include "SimBoot.h"
#include "SimFrames.h"
#include "SimProcess.h"

#include "TestSupport.h"
#include "common/Endian.h"
#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "link/Crc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using namespace std::chrono_literals;

// The tables of the database the box holds when no file is given.
TableImages SampleTables() {
    // Builds the small sample into the in-memory database, copies its five tables out as byte
    // images and then resets the database state, so the copy has to be taken before the reset.
    MakeSampleDatabase(SAMPLE_SMALL);
    const TableImages tables = ImagesOfDatabase();
    ResetDatabaseState();
    return tables;
}

// Writes the connect command and reads one packet's worth of bytes; a failed write is only an
// EXPECT, so the read still runs and the caller gets whatever arrived, which may be short or
// empty.
std::vector<uint8_t> Connect(PtyClient& pc) {
    EXPECT_TRUE(pc.write(ConnectCommand()));
    return pc.read(PACKET_SIZE);
}

// Bytes of an upload of the sample up to, not including, table `table`.
size_t UploadBytesBefore(const TableImages& tables, int table) {
    // The upload starts with the V reply packet, then each table before `table` adds its whole
    // blocks and its end packet, while an empty table adds nothing. With the sample, whose first
    // two tables take one block each, table 2 gives PACKET_SIZE + 2 * (BLOCK_SIZE + PACKET_SIZE);
    // passing TABLES gives the length of the whole upload.
    size_t n = PACKET_SIZE;
    for (int t = 0; t < table; ++t) {
        const auto size = static_cast<uint32_t>(tables[static_cast<size_t>(t)].size());
        if (size != 0)
            n += BlockCount(size) * static_cast<size_t>(BLOCK_SIZE) + PACKET_SIZE;
    }
    return n;
}

// Announces an image and sends it after the ready reply; the final reply is left to the test.
void SendImage(PtyClient& pc, uint8_t letter, const std::vector<uint8_t>& image) {
    // These ASSERTs return only from this helper, not from the test, so after a failure the
    // calling case still runs its own following checks.
    ASSERT_TRUE(pc.write(ImageCommand(letter, static_cast<uint32_t>(image.size()))));
    ASSERT_TRUE(IsReply(pc.read(PACKET_SIZE), 'q'));
    ASSERT_TRUE(pc.write(ImageFrames(letter, image)));
}

// True when the box wrote `file` into its output directory, whatever its content.
bool Stored(SimProcess& box, const char* file) {
    return std::filesystem::exists(box.outDir() + "/" + file);
}

// One parameter of the suite: `name` names the generated test and its printout, and `args` are the
// flags the box process is started with.
struct FaultCase {
    const char* name;
    std::vector<std::string> args;
    // What the PC does and what it must observe.
    std::function<void(PtyClient&, SimProcess&)> run;
};

// Lets gtest print a case by its name rather than as raw bytes when a check fails.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// Fault flags count in the units the box logs: replies from 1 for bad-crc and wrong-code (ready
// replies included), bytes for hangup, table index for short-block and size, blocks across all
// tables for the after-block faults, and command letters for the image faults.
const FaultCase kFaultCases[] = {
    {"Silence",
     {"--fault", "silence"},
     [](PtyClient& pc, SimProcess& box) {
         // Neither reply is read: the connect and the upload go out back to back, and once the box
         // logs the second reply withheld, nothing at all is waiting on the line, not even the
         // connect answer.
         ASSERT_TRUE(pc.write(ConnectCommand()));
         ASSERT_TRUE(pc.write(UploadCommand()));
         ASSERT_TRUE(box.waitForLog("fault silence reply 2 not sent"));
         EXPECT_TRUE(pc.readFor(300ms).empty());
     }},
    {"BadCrcOfTheSecondReply",
     {"--fault", "bad-crc:2"},
     [](PtyClient& pc, SimProcess& box) {
         EXPECT_TRUE(IsReply(Connect(pc), 's'));
         // Replies count from 1, so only this second connect answer is damaged; the one before it
         // and the one after it come back whole.
         std::vector<uint8_t> damaged = Connect(pc);
         ASSERT_EQ(damaged.size(), static_cast<size_t>(PACKET_SIZE));
         EXPECT_EQ(damaged[2], 's');
         EXPECT_FALSE(IsValidPacket(damaged.data(), damaged.size()));
         // One bit, in the CRC: flipping it back makes the packet whole.
         damaged[PACKET_CRC_OFFSET] ^= 0x01;
         EXPECT_TRUE(IsValidPacket(damaged.data(), damaged.size()));
         EXPECT_TRUE(IsReply(Connect(pc), 's'));
         // The log names the fault before the send line of that same reply.
         EXPECT_TRUE(box.waitForLog("fault bad-crc reply 2\nsend reply s\n"));
     }},
    {"BadCrcCountsEveryReply",
     {"--fault", "bad-crc:1", "--fault", "bad-crc:3"},
     [](PtyClient& pc, SimProcess&) {
         // The V reply is the first reply; the tables still follow it.
         ASSERT_TRUE(pc.write(UploadCommand()));
         // One read takes the V reply and all five tables; only its first packet, the V reply,
         // must be invalid, which shows the damaged reply still leads into every table.
         const size_t upload = UploadBytesBefore(SampleTables(), TABLES);
         const std::vector<uint8_t> got = pc.read(upload);
         ASSERT_EQ(got.size(), upload);
         EXPECT_FALSE(IsValidPacket(got.data(), PACKET_SIZE));
         EXPECT_EQ(got[2], 'V');
         // Table blocks and end packets are not counted as replies: this connect answer is reply 2
         // and comes back whole, while the next is reply 3 and is damaged by the second flag.
         EXPECT_TRUE(IsReply(Connect(pc), 's'));
         const std::vector<uint8_t> third = Connect(pc);
         EXPECT_EQ(third.size(), static_cast<size_t>(PACKET_SIZE));
         EXPECT_FALSE(IsValidPacket(third.data(), third.size()));
     }},
    {"WrongCodeOfTheUploadReply",
     {"--fault", "wrong-code:2"},
     [](PtyClient& pc, SimProcess&) {
         // Reply 1 is the connect answer, so the fault lands on the V reply: it stays a valid
         // packet with code x, and RunUpload, which never checks the code, reads the sizes and
         // tables from it unchanged.
         EXPECT_TRUE(IsReply(Connect(pc), 's'));
         const UploadStream up = RunUpload(pc);
         ASSERT_EQ(up.problem, "");
         EXPECT_TRUE(IsReply(up.reply, 'x'));
         EXPECT_EQ(up.sizes, SizesOf(SampleTables()));
         EXPECT_EQ(up.images, SampleTables());
     }},
    {"ShortLastBlockOfTheTvTable",
     {"--fault", "short-block:2"},
     [](PtyClient& pc, SimProcess& box) {
         // The sample's TV table, index 2, must span exactly two blocks, so the cut falls on its
         // last block.
         const TableImages tables = SampleTables();
         ASSERT_EQ(BlockCount(static_cast<uint32_t>(tables[2].size())), 2u);
         ASSERT_TRUE(pc.write(UploadCommand()));
         // Everything before table 2, its first whole block, then the 1000 bytes left of the
         // second; no end packet follows, which the empty read after the log line checks.
         const size_t expected = UploadBytesBefore(tables, 2) + BLOCK_SIZE + 1000;
         const std::vector<uint8_t> got = pc.read(expected);
         ASSERT_EQ(got.size(), expected);
         ASSERT_TRUE(box.waitForLog("fault short-block table 2 block 2 cut to 1000 bytes"));
         EXPECT_TRUE(pc.readFor(200ms).empty());
         // The cut block starts like a whole one.
         const size_t cut = expected - 1000;
         EXPECT_EQ(got[cut], HDR_IMAGE);
         EXPECT_EQ(got[cut + 2], 2);
     }},
    {"DamagedTransponderTableCrc",
     {"--fault", "table-crc:1"},
     [](PtyClient& pc, SimProcess&) {
         const TableImages tables = SampleTables();
         const UploadStream up = RunUpload(pc);
         ASSERT_EQ(up.problem, "");
         EXPECT_EQ(up.images, tables);
         // Block data arrive intact; only table 1's end packet carries a CRC, read at byte 3, that
         // differs from its image's CRC, and every other table's matches.
         for (size_t t = 0; t < TABLES; ++t) {
             const uint32_t crc = CalcCrc(tables[t].data(), tables[t].size());
             EXPECT_EQ(GetU32(up.ends[t].data(), 3) != crc, t == 1) << "table " << t;
         }
     }},
    {"SizeAboveTheSatelliteCapacity",
     {"--fault", "size:0:6120"},
     [](PtyClient& pc, SimProcess&) {
         const TableImages tables = SampleTables();
         const UploadStream up = RunUpload(pc);
         ASSERT_EQ(up.problem, "");
         // Only table 0's announced size changes, to two blocks' worth, and the table after it
         // still arrives as held.
         EXPECT_EQ(up.sizes[0], 6120u);
         EXPECT_EQ(up.blockCounts[0], 2u);
         // The held satellites, then zeros up to the announced size; the CRC covers all.
         std::vector<uint8_t> expected = tables[0];
         expected.resize(6120, 0);
         EXPECT_EQ(up.images[0], expected);
         EXPECT_EQ(GetU32(up.ends[0].data(), 3), CalcCrc(expected.data(), expected.size()));
         EXPECT_EQ(up.images[1], tables[1]);
     }},
    {"SizeZeroForTheRadioTable",
     {"--fault", "size:3:0"},
     [](PtyClient& pc, SimProcess&) {
         // Table 3 announced as empty sends no blocks and no end packet, so RunUpload skips it and
         // leaves its end empty; table 4 still follows in full, and no radio bytes trail behind.
         const UploadStream up = RunUpload(pc);
         ASSERT_EQ(up.problem, "");
         EXPECT_EQ(up.sizes[3], 0u);
         EXPECT_TRUE(up.ends[3].empty());
         EXPECT_EQ(up.images[4], SampleTables()[4]);
         EXPECT_TRUE(pc.readFor(200ms).empty());
     }},
    {"DelayMissesAShortRead",
     {"--fault", "delay:1500"},
     [](PtyClient& pc, SimProcess& box) {
         ASSERT_TRUE(pc.write(ConnectCommand()));
         // A PC whose read gives up early sees nothing; a later read gets the whole reply.
         EXPECT_TRUE(pc.read(PACKET_SIZE, 300ms).empty());
         EXPECT_TRUE(IsReply(pc.read(PACKET_SIZE), 's'));
         // The box logs the delay against reply 1, the connect answer.
         EXPECT_TRUE(box.waitForLog("fault delay 1500 ms reply 1"));
     }},
    {"GarbageBeforeEveryReply",
     {"--fault", "garbage:37"},
     [](PtyClient& pc, SimProcess&) {
         // Two rounds show the 37 bytes come before each reply, not only the first: the first
         // PACKET_SIZE bytes read are no valid packet, and the reply starts right after the
         // garbage.
         for (int i = 0; i < 2; ++i) {
             ASSERT_TRUE(pc.write(ConnectCommand()));
             const std::vector<uint8_t> got = pc.read(37 + PACKET_SIZE);
             ASSERT_EQ(got.size(), 37u + PACKET_SIZE);
             EXPECT_FALSE(IsValidPacket(got.data(), PACKET_SIZE));
             EXPECT_TRUE(IsReply(std::vector<uint8_t>(got.begin() + 37, got.end()), 's'));
         }
         // Nothing trails after the second reply.
         EXPECT_TRUE(pc.readFor(200ms).empty());
     }},
    {"HangupInTheUploadReply",
     {"--fault", "hangup:300"},
     [](PtyClient& pc, SimProcess& box) {
         // Part of the upload, at least 37 bytes, arrives before the line drops; the box then
         // exits cleanly, and its log is read only after the exit.
         EXPECT_TRUE(IsReply(Connect(pc), 's'));
         ASSERT_TRUE(pc.write(UploadCommand()));
         EXPECT_EQ(pc.read(37, 5s).size(), 37u);
         EXPECT_TRUE(pc.waitForHangup());
         ASSERT_TRUE(box.waitForExit());
         EXPECT_TRUE(box.exitedCleanly());
         EXPECT_NE(box.readLog().find("fault hangup after 300 bytes"), std::string::npos);
     }},
    {"NoReadyForTheMainImageOnly",
     {"--fault", "no-ready:S"},
     [](PtyClient& pc, SimProcess& box) {
         // The S command is written only once the box logs the fault armed, so it reaches a box
         // already set up with it.
         EXPECT_TRUE(box.waitForLog("fault armed no-ready:S"));
         ASSERT_TRUE(pc.write(ImageCommand('S', 5000)));
         ASSERT_TRUE(box.waitForLog("recv S size 5000\nfault no-ready S: q not sent\n"));
         // No q comes for S; the U image after it runs the full q, frames and r exchange, so the
         // fault touches S alone.
         EXPECT_TRUE(pc.readFor(200ms).empty());
         // Idle, and ready for the other images.
         EXPECT_EQ(RunImage(pc, 'U', PatternImage(5000, 1)), "");
     }},
    {"NoStoredForTheNeotionImage",
     {"--fault", "no-stored:^"},
     [](PtyClient& pc, SimProcess& box) {
         // The box logs the 8192-byte image stored before it logs the withheld r.
         const std::vector<uint8_t> image = PatternImage(8192, 2);
         SendImage(pc, '^', image);
         ASSERT_TRUE(
             box.waitForLog("stored neotion.bin 8192 bytes\nfault no-stored ^: r not sent"));
         EXPECT_TRUE(pc.readFor(200ms).empty());
         // Only the confirmation is lost: the image is stored.
         EXPECT_EQ(ReadBytes(box.outDir() + "/neotion.bin"), image);
         // A following background image, letter _, still gets its q and r.
         EXPECT_EQ(RunImage(pc, '_', image), "");
     }},
    {"OtherFinalForTheCasKey",
     {"--fault", "other-final:U"},
     [](PtyClient& pc, SimProcess& box) {
         // The U image gets a valid x where r belongs and the key file is not written, yet a
         // following S image completes.
         SendImage(pc, 'U', PatternImage(300, 3));
         EXPECT_TRUE(IsReply(pc.read(PACKET_SIZE), 'x'));
         EXPECT_TRUE(box.waitForLog("recv U blocks 1 crc ok\nfault other-final U: not stored\n"
                                    "send x\n"));
         EXPECT_FALSE(Stored(box, "softcam.key"));
         EXPECT_EQ(RunImage(pc, 'S', PatternImage(300, 3)), "");
     }},
    {"BadImageCrcForTheBackground",
     {"--fault", "bad-image-crc:_"},
     [](PtyClient& pc, SimProcess& box) {
         // The box itself finds the CRC bad over the two blocks of 5000 bytes, sends no final
         // reply and writes no background file; a ^ image afterwards succeeds.
         SendImage(pc, '_', PatternImage(5000, 4));
         ASSERT_TRUE(box.waitForLog("fault bad-image-crc _\nrecv _ blocks 2 crc bad"));
         EXPECT_TRUE(pc.readFor(200ms).empty());
         EXPECT_FALSE(Stored(box, "background.mpg"));
         EXPECT_EQ(RunImage(pc, '^', PatternImage(5000, 4)), "");
     }},
    {"WrongCodeOfTheReadyReply",
     {"--fault", "wrong-code:1"},
     [](PtyClient& pc, SimProcess& box) {
         const std::vector<uint8_t> image = PatternImage(5000, 5);
         // Here reply 1 is the ready reply, so the q comes back as a valid x.
         ASSERT_TRUE(pc.write(ImageCommand('S', 5000)));
         EXPECT_TRUE(IsReply(pc.read(PACKET_SIZE), 'x'));
         // The box itself is ready all the same.
         ASSERT_TRUE(pc.write(ImageFrames('S', image)));
         EXPECT_TRUE(IsReply(pc.read(PACKET_SIZE), 'r'));
         // S closes with a second S command carrying the CRC; the box answers r and stores the
         // image exactly as sent.
         EXPECT_EQ(ReadBytes(box.outDir() + "/main-image.bin"), image);
     }},
    {"BadCrcOfTheStoredReply",
     {"--fault", "bad-crc:2"},
     [](PtyClient& pc, SimProcess& box) {
         // Reply 1, the q, is read inside SendImage; reply 2 is the r, which keeps its code but
         // fails the CRC check, while the key file is stored.
         SendImage(pc, 'U', PatternImage(5000, 6));
         const std::vector<uint8_t> stored = pc.read(PACKET_SIZE);
         ASSERT_EQ(stored.size(), static_cast<size_t>(PACKET_SIZE));
         EXPECT_EQ(stored[2], 'r');
         EXPECT_FALSE(IsValidPacket(stored.data(), stored.size()));
         EXPECT_TRUE(Stored(box, "softcam.key"));
     }},
    {"HangupAfterTheReadyReply",
     {"--fault", "hangup:263"},
     [](PtyClient& pc, SimProcess& box) {
         // The q for the background image arrives whole before the hangup at 263 bytes; no frames
         // are written, and the box still exits cleanly.
         ASSERT_TRUE(pc.write(ImageCommand('_', 5000)));
         EXPECT_TRUE(IsReply(pc.read(PACKET_SIZE), 'q'));
         EXPECT_TRUE(pc.waitForHangup());
         ASSERT_TRUE(box.waitForExit());
         EXPECT_TRUE(box.exitedCleanly());
     }},
    {"BootSilent",
     {"--boot", "--fault", "boot-silent"},
     [](PtyClient& pc, SimProcess& box) {
         // In boot mode the PC opens with the single byte 0x05; with boot-silent the box logs it
         // received and sends nothing back.
         const uint8_t start = 0x05;
         ASSERT_TRUE(pc.write(&start, 1));
         ASSERT_TRUE(box.waitForLog("boot recv start\nfault boot-silent: start not answered\n"));
         EXPECT_TRUE(pc.readFor(200ms).empty());
     }},
    {"BootNoFlash",
     {"--boot", "--fault", "boot-no-flash"},
     [](PtyClient& pc, SimProcess& box) {
         // RunBoot is given 500 ms as its wait; the box sent 03 04 06 05 but not the closing 01 of
         // a whole boot, and nothing was flashed or stored.
         BootPc how;
         how.wait = 500ms;
         const BootExchange ex = RunBoot(pc, PatternImage(5000, 7), how);
         ASSERT_TRUE(box.waitForLog(
             "boot check bytes 84-87 ok\nfault boot-no-flash: the flash write never ends\n"));
         EXPECT_FALSE(ex.flashed);
         EXPECT_EQ(ex.requests, (std::vector<uint8_t>{0x03, 0x04, 0x06, 0x05}));
         EXPECT_FALSE(Stored(box, "main-image.bin"));
     }},
    {"SilenceInTheBootLoader",
     {"--boot", "--fault", "silence"},
     [](PtyClient& pc, SimProcess& box) {
         // Unlike boot-silent, which is logged against the received start, silence is logged
         // against the answer byte 05 not sent.
         const uint8_t start = 0x05;
         ASSERT_TRUE(pc.write(&start, 1));
         ASSERT_TRUE(box.waitForLog("fault silence boot byte 05 not sent"));
         EXPECT_TRUE(pc.readFor(200ms).empty());
     }},
    {"GarbageBeforeEveryBootByte",
     {"--boot", "--fault", "garbage:20"},
     [](PtyClient& pc, SimProcess& box) {
         // garbage:20 puts 20 printable bytes before each of the five command bytes, so requests
         // holds 5 * 21 = 105 bytes and each index with i % 21 == 20 (20, 41, 62, 83, 104) is a
         // command; the image is stored all the same.
         const std::vector<uint8_t> image = PatternImage(5000, 8);
         const BootExchange ex = RunBoot(pc, image);
         ASSERT_EQ(ex.problem, "");
         // A boot message: text before each command byte, never a command byte itself.
         ASSERT_EQ(ex.requests.size(), 5u * 21);
         std::vector<uint8_t> commands;
         for (size_t i = 0; i < ex.requests.size(); ++i) {
             if (i % 21 == 20)
                 commands.push_back(ex.requests[i]);
             else
                 EXPECT_TRUE(ex.requests[i] >= 0x20 && ex.requests[i] < 0x7F) << i;
         }
         EXPECT_EQ(commands, (std::vector<uint8_t>{0x03, 0x04, 0x06, 0x05, 0x01}));
         EXPECT_EQ(ReadBytes(box.outDir() + "/main-image.bin"), image);
     }},
    {"DelayBeforeTheBootAnswer",
     {"--boot", "--fault", "delay:1500"},
     [](PtyClient& pc, SimProcess& box) {
         // The boot answer to 0x05 is 0x05 itself, held back 1500 ms: a 300 ms read gets nothing
         // and a later read gets the byte.
         const uint8_t start = 0x05;
         ASSERT_TRUE(pc.write(&start, 1));
         EXPECT_TRUE(pc.read(1, 300ms).empty());
         EXPECT_EQ(pc.read(1), std::vector<uint8_t>{0x05});
         EXPECT_TRUE(box.waitForLog("fault delay 1500 ms before boot byte 05"));
     }},
    {"SilenceAfterBlockFreezesTheBox",
     {"--fault", "silence-after-block:2"},
     [](PtyClient& pc, SimProcess& box) {
         // Three blocks: the box takes two, then takes and answers nothing, not even a connect.
         SendImage(pc, 'U', PatternImage(3 * BLOCK_DATA_SIZE, 3));
         // The log names U block 2 as the last taken; afterwards the remaining image bytes and a
         // new connect both go unanswered, the key is not stored and no P is logged as received.
         ASSERT_TRUE(box.waitForLog("fault silence after block 2 (U block 2)"));
         EXPECT_TRUE(pc.readFor(200ms).empty());
         EXPECT_TRUE(pc.write(ConnectCommand()));
         EXPECT_TRUE(pc.readFor(200ms).empty());
         EXPECT_FALSE(Stored(box, "softcam.key"));
         EXPECT_EQ(box.readLog().find("recv P"), std::string::npos);
     }},
    {"HangupAfterBlockCountsOverTheTables",
     {"--fault", "hangup-after-block:3"},
     [](PtyClient& pc, SimProcess& box) {
         // The sample's satellites and transponders take a block each: the third block is the
         // first of the TV channels.
         const TableImages tables = SampleTables();
         // All five sizes are announced while only three tables are sent, each after its own q.
         ASSERT_TRUE(pc.write(DownloadCommand(SizesOf(tables))));
         for (int t = 0; t < 3; ++t) {
             ASSERT_TRUE(IsReply(pc.read(PACKET_SIZE), 'q'));
             // The TV table's second block may find the line gone already.
             const bool written = pc.write(TableFrames(t, tables[static_cast<size_t>(t)]));
             ASSERT_TRUE(written || t == 2);
         }
         EXPECT_TRUE(pc.waitForHangup());
         ASSERT_TRUE(box.waitForExit());
         EXPECT_TRUE(box.exitedCleanly());
         // The log names the table by its index, 2, and the block within it counted from 1.
         EXPECT_NE(box.readLog().find("fault hangup after block 3 (table 2 block 1)"),
                   std::string::npos);
     }},
    {"HangupBeforeAnything",
     {"--fault", "hangup:0"},
     [](PtyClient& pc, SimProcess& box) {
         // hangup:0 drops the line before any byte is sent, and the box must still end with a
         // clean exit.
         ASSERT_TRUE(box.waitForExit());
         EXPECT_TRUE(box.exitedCleanly());
         // The line may be gone before the PC could even open it.
         EXPECT_TRUE(!pc.isOpen() || pc.waitForHangup());
     }},
};

class SimFaultTest : public ::testing::TestWithParam<FaultCase> {};

// Each case gets a fresh box started with its flags and a client on that box's device; cases may
// leave the box exited, so stop runs only while it still runs, and a failed stop prints the box's
// stderr.
TEST_P(SimFaultTest, PcSeesTheFault) {
    const FaultCase& c = GetParam();
    SimProcess box(c.args);
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    c.run(pc, box);
    if (box.running()) {
        EXPECT_TRUE(box.stop()) << box.readStderr();
    }
}

// The fourth argument names each generated test after its case, e.g.
// Faults/SimFaultTest.PcSeesTheFault/Silence.
INSTANTIATE_TEST_SUITE_P(Faults, SimFaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
