#include "link/Connect.h"

#include "LinkRunRecorder.h"
#include "SimProcess.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

class ConnectTest : public DatabaseTest {};

TEST_F(ConnectTest, ReadsTheIdentificationOfTheBox) {
    SimProcess box({"--identity", "BOX-ID-1234567", "--software", "SW-1.2.3-abcd", "--hardware",
                    "HW-B2", "--data-version", "DV-0123456789XYZ"});
    LinkRunRecorder rec;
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
    EXPECT_STREQ(g_StbInfo.loaderVersion, "02.2i");
    // Without a tag of its own the box's tag bytes begin with the loader's last three.
    EXPECT_STREQ(g_StbInfo.featureTag, ".2i");
    EXPECT_EQ(rec.statuses.front(), "Connect with Get STB Information....");
    EXPECT_EQ(rec.results, std::vector<bool>{true});
    EXPECT_EQ(rec.closes, 1);
}

TEST_F(ConnectTest, TheFeatureTagOverlapsTheLoaderVersion) {
    SimProcess box({"--feature-tag", "NEOTION"});
    LinkRunRecorder rec;
    ASSERT_TRUE(rec.Run(LINK_CONNECT, box.devicePath(), 4).success);
    EXPECT_STREQ(g_StbInfo.featureTag, "NEOTION");
    EXPECT_STREQ(g_StbInfo.loaderVersion, "02NEO");
}

struct ConnectFault {
    const char* fault;
    bool success;
    int packetsSent; // P commands the box saw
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
    for (size_t at = log.find("recv P"); at != std::string::npos; at = log.find("recv P", at + 1))
        ++seen;
    EXPECT_EQ(seen, c.packetsSent) << log;
}

INSTANTIATE_TEST_SUITE_P(Faults, ConnectFaultTest,
                         ::testing::Values(ConnectFault{"bad-crc:1", true, 2},
                                           ConnectFault{"wrong-code:1", true, 1},
                                           // The PC reads whole frames and never
                                           // resynchronises: stray bytes misalign them all.
                                           ConnectFault{"garbage:40", false, 7},
                                           ConnectFault{"silence", false, 7}),
                         [](const auto& info) {
                             std::string n = info.param.fault;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST_F(ConnectTest, AFailedConnectMarksOnlyTheDataVersion) {
    {
        SimProcess box;
        LinkRunRecorder rec;
        ASSERT_TRUE(rec.Run(LINK_CONNECT, box.devicePath(), 4).success);
    }
    g_StbInfo.connected = 0;
    SimProcess silent({"--fault", "silence"});
    LinkRunRecorder rec;
    const LinkRunResult r = rec.Run(LINK_CONNECT, silent.devicePath(), 50);
    EXPECT_FALSE(r.success);
    EXPECT_EQ(rec.results, std::vector<bool>{false});
    EXPECT_STREQ(g_StbInfo.dataVersion, "...");
    EXPECT_STREQ(g_StbInfo.softwareVersion, "MAIN-1.00.02i");
    EXPECT_EQ(g_StbInfo.connected, 0);
}

TEST_F(ConnectTest, APortThatCannotBeOpenedRunsNothing) {
    LinkRunRecorder rec;
    const LinkRunResult r = rec.Run(LINK_CONNECT, "/dev/sovrek-no-such-port", 10);
    EXPECT_FALSE(r.opened);
    EXPECT_TRUE(rec.results.empty());
    EXPECT_TRUE(rec.statuses.empty());
    // Refused once, before the transfer's own opens: the system's text, then the reason.
    ASSERT_EQ(rec.portErrors.size(), 1u);
    EXPECT_EQ(rec.portErrors[0].rfind("No such file or directory (/dev/sovrek-no-such-port).\n", 0),
              0u);
    EXPECT_NE(rec.portErrors[0].find("\n/dev/sovrek-no-such-port does not exist."),
              std::string::npos);
}

TEST_F(ConnectTest, ACancelEndsTheWaitAsAFailure) {
    SimProcess silent({"--fault", "silence"});
    LinkRunRecorder rec;
    CStopFlag stop;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        stop.Set();
    });
    const LinkRunResult r = rec.Run(LINK_CONNECT, silent.devicePath(), 1, &stop);
    canceller.join();
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.reported);
    EXPECT_TRUE(rec.results.empty());
    EXPECT_EQ(rec.closes, 1);
}

} // namespace
