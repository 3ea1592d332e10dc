/*
 * Runs the connect operation against a simulated box process and checks what it leaves in
 * g_StbInfo, what it reports and how it fails. LinkRunRecorder keeps every status, result, close
 * and port error from each run. SimProcess flags set the box's identity or make it misbehave, and
 * the box's log shows which commands reached it. ConnectFailureAdvice, which builds the text given
 * after a failed connect, is checked on its own with fixed port lists.
 */
#include "link/Connect.h"

#include "link/ConnectAdvice.h"

#include "LinkRunRecorder.h"
#include "SimProcess.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Adds nothing to DatabaseTest; the connect tests use its setup under this name.
class ConnectTest : public DatabaseTest {};

TEST_F(ConnectTest, ReadsTheIdentificationOfTheBox) {
    SimProcess box({"--identity", "BOX-ID-1234567", "--software", "SW-1.2.3-abcd", "--hardware",
                    "HW-B2", "--data-version", "DV-0123456789XYZ"});
    LinkRunRecorder rec;
    // The last argument goes to LinkTiming::Scaled; each test picks its own factor.
    const LinkRunResult r = rec.Run(LINK_CONNECT, box.devicePath(), 4);
    EXPECT_TRUE(r.opened);
    EXPECT_TRUE(r.reported);
    EXPECT_TRUE(r.success);
    EXPECT_EQ(g_StbInfo.connected, 1);
    // Fields completely filled carry exactly their width.
    EXPECT_STREQ(g_StbInfo.identity, "BOX-ID-1234567");
    EXPECT_STREQ(g_StbInfo.softwareVersion, "SW-1.2.3-abcd");
    EXPECT_STREQ(g_StbInfo.hardwareVersion, "HW-B2");
    EXPECT_STREQ(g_StbInfo.dataVersion, "DV-0123456789XYZ");
    // No loader version is among the arguments, so this value comes from the simulated box itself.
    EXPECT_STREQ(g_StbInfo.loaderVersion, "02.2i");
    // Without a tag of its own the box's tag bytes begin with the loader's last three.
    EXPECT_STREQ(g_StbInfo.featureTag, ".2i");
    // The connect step announces itself first, and exactly one result, a success, is reported
    // before a single close.
    EXPECT_EQ(rec.statuses.front(), "Connect with Get STB Information....");
    EXPECT_EQ(rec.results, std::vector<bool>{true});
    EXPECT_EQ(rec.closes, 1);
}

TEST_F(ConnectTest, TheFeatureTagOverlapsTheLoaderVersion) {
    SimProcess box({"--feature-tag", "NEOTION"});
    LinkRunRecorder rec;
    ASSERT_TRUE(rec.Run(LINK_CONNECT, box.devicePath(), 4).success);
    // Loader version and tag share bytes: the tag's first three characters, NEO, take the place of
    // the .2i that ends the loader version when no tag is set.
    EXPECT_STREQ(g_StbInfo.featureTag, "NEOTION");
    EXPECT_STREQ(g_StbInfo.loaderVersion, "02NEO");
}

struct ConnectFault {
    const char* fault;
    bool success;
    int packetsSent;    // P commands the box saw
    const char* advice; // how the advice after a failure begins; "" for none
};

class ConnectFaultTest : public ConnectTest, public ::testing::WithParamInterface<ConnectFault> {};

TEST_P(ConnectFaultTest, EndsAsTheBoxBehaves) {
    const ConnectFault& c = GetParam();
    SimProcess box({"--fault", c.fault});
    LinkRunRecorder rec;
    const LinkRunResult r = rec.Run(LINK_CONNECT, box.devicePath(), 4);
    EXPECT_EQ(r.success, c.success);
    EXPECT_EQ(g_StbInfo.connected, c.success ? 1 : 0);
    const std::string log = box.readLog();
    int seen = 0;
    // Counts every occurrence of recv P by searching again from one past each hit, which gives the
    // number of P requests the box took in.
    for (size_t at = log.find("recv P"); at != std::string::npos; at = log.find("recv P", at + 1))
        ++seen;
    EXPECT_EQ(seen, c.packetsSent) << log;
    // A failure says why, told apart by what came back on the line.
    EXPECT_EQ(r.failureAdvice.substr(0, std::strlen(c.advice)), c.advice) << r.failureAdvice;
    // The advice is empty exactly when the row expects none.
    EXPECT_EQ(r.failureAdvice.empty(), *c.advice == '\0') << r.failureAdvice;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ConnectFaultTest,
    ::testing::Values(ConnectFault{"bad-crc:1", true, 2, ""},
                      ConnectFault{"wrong-code:1", true, 1, ""},
                      // The PC reads whole frames and never
                      // resynchronises: stray bytes misalign them all.
                      ConnectFault{"garbage:40", false, 7, "1841 bytes came back on "},
                      ConnectFault{"silence", false, 7, "Nothing came back on "}),
    [](const auto& info) {
        // Parameter names may hold only letters, digits and underscores, so bad-crc:1 becomes
        // bad_crc_1.
        std::string n = info.param.fault;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

struct AdviceCase {
    const char* name;
    uint64_t bytes;
    std::vector<std::string> ports;
    const char* expected;
};

TEST(ConnectAdviceTest, SaysWhyAndWhatToCheckWithThePortsThereAre) {
    // The byte count picks the first sentence and what to check: 0 gives Nothing came back, and
    // any other count is stated with a note that no valid reply came. The port list is joined with
    // commas and ends with a full stop; an empty list gets the sentence about plugging in the
    // adapter instead.
    const AdviceCase cases[] = {
        {"silent",
         0,
         {"/dev/ttyS0", "/dev/ttyUSB0"},
         "Nothing came back on /dev/ttyUSB1 to 7 requests.\n"
         "Check that the box is switched on and in standby, and that the serial cable is plugged "
         "in firmly at both ends.\n"
         "The box may hang on another port. Serial ports there are: /dev/ttyS0, /dev/ttyUSB0."},
        {"noise",
         263,
         {"/dev/ttyUSB1"},
         "263 bytes came back on /dev/ttyUSB1 to 7 requests, but no valid reply of the box.\n"
         "Check that it is the box that hangs on this port, switched on and in standby, and that "
         "the serial cable is sound and plugged in firmly.\n"
         "The box may hang on another port. Serial ports there are: /dev/ttyUSB1."},
        // The sentence a missing port gets when there is no port at all.
        {"noPorts",
         0,
         {},
         "Nothing came back on /dev/ttyUSB1 to 7 requests.\n"
         "Check that the box is switched on and in standby, and that the serial cable is plugged "
         "in firmly at both ends.\n"
         "The box may hang on another port. No serial port is there now: plug in the USB-serial "
         "adapter."},
    };
    for (const AdviceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConnectFailureAdvice("/dev/ttyUSB1", c.bytes, 7, c.ports), c.expected);
    }
}

TEST_F(ConnectTest, AFailedConnectMarksOnlyTheDataVersion) {
    {
        SimProcess box;
        LinkRunRecorder rec;
        // A first, successful connect in its own scope fills g_StbInfo and ends the default box
        // before the silent one starts.
        ASSERT_TRUE(rec.Run(LINK_CONNECT, box.devicePath(), 4).success);
    }
    // Cleared by hand so the check below shows that the failed connect leaves it at 0.
    g_StbInfo.connected = 0;
    SimProcess silent({"--fault", "silence"});
    LinkRunRecorder rec;
    const LinkRunResult r = rec.Run(LINK_CONNECT, silent.devicePath(), 50);
    EXPECT_FALSE(r.success);
    EXPECT_EQ(rec.results, std::vector<bool>{false});
    // The data version is replaced with dots, while the software version read by the first connect
    // stays.
    EXPECT_STREQ(g_StbInfo.dataVersion, "...");
    EXPECT_STREQ(g_StbInfo.softwareVersion, "MAIN-1.00.02i");
    EXPECT_EQ(g_StbInfo.connected, 0);
}

TEST_F(ConnectTest, APortThatCannotBeOpenedRunsNothing) {
    LinkRunRecorder rec;
    const LinkRunResult r = rec.Run(LINK_CONNECT, "/dev/sovrek-no-such-port", 10);
    EXPECT_FALSE(r.opened);
    // No status and no result show that the operation itself never started.
    EXPECT_TRUE(rec.results.empty());
    EXPECT_TRUE(rec.statuses.empty());
    // Refused once, before the transfer's own opens: the system's text, then the reason.
    ASSERT_EQ(rec.portErrors.size(), 1u);
    EXPECT_EQ(rec.portErrors[0].rfind("No such file or directory (/dev/sovrek-no-such-port).\n", 0),
              0u);
    // After the system message, a further line explains that the path does not exist.
    EXPECT_NE(rec.portErrors[0].find("\n/dev/sovrek-no-such-port does not exist."),
              std::string::npos);
}

TEST_F(ConnectTest, ACancelEndsTheWaitAsAFailure) {
    SimProcess silent({"--fault", "silence"});
    LinkRunRecorder rec;
    CStopFlag stop;
    // Stops the run 150 ms in, while the silent box still keeps the connect waiting.
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        stop.Set();
    });
    // The caller's stop flag is passed through, so setting it from the other thread reaches the
    // run.
    const LinkRunResult r = rec.Run(LINK_CONNECT, silent.devicePath(), 1, &stop);
    canceller.join();
    // A cancel is not a reported result, but the close callback still runs once.
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.reported);
    EXPECT_TRUE(rec.results.empty());
    EXPECT_EQ(rec.closes, 1);
}

} // namespace
