// The simulated box as a program: how it starts, stops, refuses bad options and lives
// through a PC that opens and closes the line again and again.

#include "SimProcess.h"
#include "PtyClient.h"
#include "SimFrames.h"

#include "TestSupport.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

struct StopCase {
    const char* name;
    int signal;
    bool midTransfer; // stopped while waiting for the blocks of a download
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

const StopCase kStopCases[] = {
    {"TermWhenIdle", SIGTERM, false},
    {"InterruptWhenIdle", SIGINT, false},
    {"TermDuringADownload", SIGTERM, true},
};

class SimStopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(SimStopTest, EndsWithStatusZero) {
    const StopCase& c = GetParam();
    SimProcess box;
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    if (c.midTransfer) {
        ASSERT_TRUE(pc.write(DownloadCommand({0, 0, 0, 0, 4892})));
        ASSERT_TRUE(IsReply(pc.read(PACKET_SIZE), 'q'));
    } else {
        ASSERT_TRUE(pc.write(ConnectCommand()));
        ASSERT_TRUE(IsReply(pc.read(PACKET_SIZE), 's'));
    }
    EXPECT_TRUE(box.stop(c.signal));
    EXPECT_EQ(box.exitStatus(), 0);
    EXPECT_NE(box.readLog().find("stop signal"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, SimStopTest, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadOptionCase {
    const char* name;
    std::vector<std::string> args;
    const char* message; // part of the one-line complaint on stderr
};

void PrintTo(const BadOptionCase& c, std::ostream* os) {
    *os << c.name;
}

const BadOptionCase kBadOptionCases[] = {
    {"UnknownOption", {"--colour", "red"}, "unknown option --colour"},
    {"MissingValue", {"--identity"}, "--identity needs a value"},
    {"StrayArgument", {"box.UDB"}, "unexpected argument \"box.UDB\""},
    {"IdentityTooLong", {"--identity", "ABCDEFGHIJKLMNO"}, "the identity field holds 14"},
    {"SoftwareTooLong", {"--software", "MAIN-1.00.02ix"}, "the software version field holds 13"},
    {"HardwareTooLong", {"--hardware", "HW-A12"}, "the hardware version field holds 5"},
    {"DataVersionTooLong", {"--data-version=UDB-2006-12-21.12"}, "the data version field holds 16"},
    {"LoaderTooLong", {"--loader", "02.2ii"}, "the loader version field holds 5"},
    {"FeatureTagTooLong", {"--feature-tag", "NEOTIONS"}, "the feature tag field holds 7"},
    {"BaudNotANumber", {"--baud", "fast"}, "--baud wants a rate"},
    {"BaudZero", {"--baud", "0"}, "--baud wants a rate"},
    {"FrameTimeoutZero", {"--frame-timeout", "0"}, "--frame-timeout wants milliseconds"},
    {"UnknownFault", {"--fault", "flood"}, "unknown fault \"flood\""},
    {"FaultWithoutItsArgument", {"--fault", "bad-crc"}, "bad-crc is written bad-crc:N"},
    {"FaultWithAnExtraArgument", {"--fault", "silence:3"}, "silence is written silence"},
    {"FaultCountFromOne", {"--fault", "wrong-code:0"}, "wants N from 1"},
    {"FaultBlockFromOne", {"--fault", "hangup-after-block:0"}, "wants K from 1"},
    {"FaultTableOutOfRange", {"--fault", "table-crc:5"}, "wants T from 0 to 4"},
    {"FaultSizeTooBig", {"--fault", "size:2:99999999999"}, "wants BYTES from 0"},
    {"FaultSizeWithoutBytes", {"--fault", "size:2"}, "size is written size:T:BYTES"},
    {"FaultLetterUnknown", {"--fault", "no-ready:X"}, "wants LETTER one of S U ^ _, not \"X\""},
    {"FaultLetterOfTwo", {"--fault", "other-final:SU"}, "wants LETTER one of S U ^ _"},
    {"FaultLetterAsNumber", {"--fault", "bad-image-crc:83"}, "wants LETTER one of"},
    {"FaultWithoutItsLetter", {"--fault", "no-stored"}, "no-stored is written no-stored:LETTER"},
    {"BootFaultWithAnArgument", {"--fault", "boot-silent:1"}, "boot-silent is written boot-silent"},
    {"BootWithAValue", {"--boot=yes"}, "--boot takes no value"},
    {"BootOrderUnknown", {"--boot", "--boot-order", "sideways"}, "wants early-ack or late-ack"},
    {"BootOrderWithoutBoot", {"--boot-order", "late-ack"}, "give --boot too"},
    {"MissingDatabase", {"--udb", "/nonexistent/box.UDB"}, "cannot serve /nonexistent/box.UDB"},
    {"UnwritableLog", {"--log", "/nonexistent/dir/sim.log"}, "cannot write the log"},
};

class SimBadOptionTest : public ::testing::TestWithParam<BadOptionCase> {};

TEST_P(SimBadOptionTest, ExitsWithStatusTwo) {
    const BadOptionCase& c = GetParam();
    std::string errors;
    EXPECT_EQ(SimProcess::Run(c.args, &errors), 2);
    EXPECT_EQ(errors.rfind("stb-sim: ", 0), 0u) << errors;
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(Options, SimBadOptionTest, ::testing::ValuesIn(kBadOptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimProcessRun, AFileThatIsNoDatabaseIsRefused) {
    TempDir tmp;
    WriteBytes(tmp.path("bad.UDB"), {'n', 'o', 't', ' ', 'a', ' ', 'd', 'b'});
    std::string errors;
    EXPECT_EQ(SimProcess::Run({"--udb", tmp.path("bad.UDB")}, &errors), 2);
    EXPECT_NE(errors.find("format mark"), std::string::npos) << errors;
}

TEST(SimProcessRun, HelpPrintsTheUsage) {
    std::string errors;
    EXPECT_EQ(SimProcess::Run({"--help"}, &errors), 0);
    EXPECT_EQ(errors, "");
}

class SimLineTest : public DatabaseTest {
  protected:
    TempDir m_tmp;
};

TEST_F(SimLineTest, SurvivesThePcOpeningAndClosingTheLine) {
    MakeSampleDatabase(SAMPLE_FULL, 2);
    const TableImages held = ImagesOfDatabase();
    ASSERT_TRUE(StoreUdbFile(m_tmp.path("full.UDB")).Ok());
    SimProcess box({"--udb", m_tmp.path("full.UDB")});
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    for (int cycle = 0; cycle < 6; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        ASSERT_TRUE(pc.open());
        ASSERT_TRUE(pc.write(ConnectCommand()));
        EXPECT_TRUE(IsReply(pc.read(PACKET_SIZE), 's'));
        pc.close();
    }

    // A PC that closes before reading the answer.
    ASSERT_TRUE(pc.open());
    ASSERT_TRUE(pc.write(ConnectCommand()));
    ASSERT_TRUE(box.waitForLogCount("send reply s", 7));
    pc.close();

    // A PC that closes in the middle of an upload: the rest of it is lost, as on a cable,
    // and does not wait in the line for the next PC.
    ASSERT_TRUE(pc.open());
    ASSERT_TRUE(pc.write(UploadCommand()));
    EXPECT_EQ(pc.read(5000).size(), 5000u);
    pc.close();
    ASSERT_TRUE(box.waitForLog("line down: dropped")) << box.readLog();

    ASSERT_TRUE(pc.open());
    const UploadStream up = RunUpload(pc);
    EXPECT_EQ(up.problem, "");
    EXPECT_EQ(up.images, held);
    EXPECT_TRUE(box.running());
}

TEST(SimLine, WorksOnADeviceItIsGiven) {
    // A pseudo-terminal made here stands for a serial port: the box opens the slave, the
    // test talks through the master.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string slave = ptsname(master);
    termios tio = {};
    ASSERT_EQ(tcgetattr(master, &tio), 0);
    cfmakeraw(&tio);
    ASSERT_EQ(tcsetattr(master, TCSANOW, &tio), 0);
    {
        SimProcess box({"--device", slave});
        ASSERT_TRUE(box.started());
        EXPECT_EQ(box.devicePath(), slave);
        const Packet connect = ConnectCommand();
        ASSERT_EQ(write(master, connect.data(), connect.size()),
                  static_cast<ssize_t>(connect.size()));
        ASSERT_TRUE(box.waitForLog("send reply s"));
        std::vector<uint8_t> reply(PACKET_SIZE);
        size_t got = 0;
        while (got < reply.size()) {
            pollfd pfd = {master, POLLIN, 0};
            ASSERT_EQ(poll(&pfd, 1, 10000), 1) << "no reply on the master";
            const ssize_t n = read(master, reply.data() + got, reply.size() - got);
            ASSERT_GT(n, 0);
            got += static_cast<size_t>(n);
        }
        EXPECT_TRUE(IsReply(reply, 's'));
        EXPECT_EQ(box.readLog().find("start pty"), std::string::npos);
    }
    close(master);
}

} // namespace
