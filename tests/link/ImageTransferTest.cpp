/*
 * Sends the CAS key, NEOTION and background images to a simulated box and compares what the box
 * stored with the source buffer. Each image comes from shared state: TakeCasKey fills the key and
 * g_CasKeyName, g_NeotionBuffer holds the NEOTION image, and g_MpegBuffer with g_MpegLength holds
 * the background. For the last two, the size pointer in the options gives the length. TearDown
 * frees the buffers and clears the length so no test sees another's data, and the box's --fault
 * option makes the box misbehave at the end of a transfer.
 */
#include "link/ImageTransfer.h"

#include "LinkRunRecorder.h"
#include "SimProcess.h"
#include "TestSupport.h"
#include "link/TransferBuffers.h"

#include <gtest/gtest.h>

namespace {

class ImageTransferTest : public ::testing::Test {
  protected:
    void TearDown() override {
        ReleaseTransferBuffers();
        g_MpegLength = 0;
    }

    // scale goes to LinkTiming::Scaled; each run gets its own stop flag, which nothing sets.
    LinkRunResult Send(int operation, SimProcess& box, const uint32_t* size, double scale) {
        LinkRunOptions o;
        o.operation = operation;
        o.port.device = box.devicePath();
        o.timing = LinkTiming{}.Scaled(scale);
        o.size = size;
        o.reports.status = [this](const std::string& t) { m_Statuses.push_back(t); };
        CStopFlag stop;
        return RunLinkOperation(o, stop);
    }

    // True if this exact text was among the status reports.
    bool Saw(const std::string& text) const {
        return std::find(m_Statuses.begin(), m_Statuses.end(), text) != m_Statuses.end();
    }

    std::vector<std::string> m_Statuses;
};

TEST_F(ImageTransferTest, TheCasKeyTravelsWithItsNameInLowerCase) {
    std::vector<uint8_t> key(5000);
    FillPattern(key.data(), key.size(), 4);
    // The name is cut to its last path part and lowered: /some/Folder/Softcam.KEY becomes
    // softcam.key.
    TakeCasKey("/some/Folder/Softcam.KEY", key);
    EXPECT_STREQ(g_CasKeyName, "softcam.key");
    SimProcess box;
    const LinkRunResult r = Send(LINK_CAS_KEY, box, nullptr, 20);
    ASSERT_TRUE(r.success) << box.readLog();
    EXPECT_EQ(ReadBytes(box.outDir() + "/softcam.key"), key);
    // The 5000-byte key ends at 100%, after which the run waits for the box to write it.
    EXPECT_TRUE(Saw("CAS Key Image Size [5000 Byte] : 100% Complete"));
    EXPECT_TRUE(Saw("Wait for write to CAS Key Image..."));
}

TEST_F(ImageTransferTest, AnEmptyCasKeyStillTravels) {
    // A zero-length key still reaches the box, which stores an empty file.
    TakeCasKey("empty.key", {});
    SimProcess box;
    ASSERT_TRUE(Send(LINK_CAS_KEY, box, nullptr, 20).success) << box.readLog();
    EXPECT_TRUE(ReadBytes(box.outDir() + "/empty.key").empty());
}

TEST_F(ImageTransferTest, ANeotionImageOfTwoBlocks) {
    g_NeotionBuffer.resize(8192);
    FillPattern(g_NeotionBuffer.data(), g_NeotionBuffer.size(), 5);
    const uint32_t size = 8192;
    SimProcess box;
    ASSERT_TRUE(Send(LINK_NEOTION, box, &size, 20).success) << box.readLog();
    EXPECT_EQ(ReadBytes(box.outDir() + "/neotion.bin"), g_NeotionBuffer);
    // 8192 bytes travel as two blocks, so halfway through the status shows 50 %.
    EXPECT_TRUE(Saw("NEOTION Image Size [8192 Byte] : 50 % Complete"));
}

TEST_F(ImageTransferTest, TheBackgroundComesFromTheMpegBuffer) {
    FillPattern(g_MpegBuffer, 30000, 6);
    g_MpegLength = 30000;
    const uint32_t size = g_MpegLength;
    SimProcess box;
    ASSERT_TRUE(Send(LINK_BACKGROUND, box, &size, 20).success) << box.readLog();
    EXPECT_EQ(ReadBytes(box.outDir() + "/background.mpg"),
              std::vector<uint8_t>(g_MpegBuffer, g_MpegBuffer + 30000));
    EXPECT_TRUE(Saw("Wait for write to User Background Image..."));
}

TEST_F(ImageTransferTest, ALengthBeyondTheBufferSendsNothing) {
    // One byte more than the buffer holds: the run fails before any _ command reaches the box.
    const uint32_t size = MPEG_BUFFER_SIZE + 1;
    SimProcess box;
    const LinkRunResult r = Send(LINK_BACKGROUND, box, &size, 20);
    EXPECT_FALSE(r.success);
    EXPECT_EQ(box.readLog().find("recv _"), std::string::npos) << box.readLog();
}

struct FinalCase {
    const char* name;
    int operation;
    std::string fault;
    bool success;
};

class ImageFinalTest : public ImageTransferTest, public ::testing::WithParamInterface<FinalCase> {};

TEST_P(ImageFinalTest, EndsAsTheBoxBehaves) {
    const FinalCase& c = GetParam();
    // Every source gets 100 bytes so that any operation in the table has data to send.
    TakeCasKey("k.key", std::vector<uint8_t>(100, 1));
    g_NeotionBuffer.assign(100, 2);
    g_MpegLength = 100;
    const uint32_t size = 100;
    SimProcess box({"--fault", c.fault});
    const LinkRunResult r = Send(c.operation, box, &size, 100);
    EXPECT_EQ(r.success, c.success) << box.readLog();
    EXPECT_TRUE(r.reported);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ImageFinalTest,
    ::testing::Values(FinalCase{"CasOtherReply", LINK_CAS_KEY, "other-final:U", false},
                      FinalCase{"CasNoStored", LINK_CAS_KEY, "no-stored:U", false},
                      FinalCase{"CasNoReady", LINK_CAS_KEY, "no-ready:U", false},
                      FinalCase{"NeotionOtherReplyIgnored", LINK_NEOTION, "other-final:^", false},
                      FinalCase{"NeotionNoStored", LINK_NEOTION, "no-stored:^", false},
                      FinalCase{"BackgroundNoStored", LINK_BACKGROUND, "no-stored:_", false},
                      FinalCase{"BackgroundDelayed", LINK_BACKGROUND, "delay:20", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
