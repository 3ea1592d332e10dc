/*
 * Tests on a pseudo-terminal that CComm::LineLost stays false when a read only times out, and
 * becomes true once the other end hangs up, both on Read and on Write. On a hang-up the error sink
 * gets the lost-line text, and the next Open clears the flag.
 */
#include "TestPty.h"

#include "link/Comm.h"

#include <gtest/gtest.h>

// The waits that ignore failed reads (the boot loader's flash wait) tell a box that is slow
// from a line that is gone by CComm::LineLost.

namespace {

void OpenOn(CComm& comm, const std::string& device) {
    comm.SetPort(1, LINK_QUEUE_SIZE, LINK_QUEUE_SIZE);
    comm.SetDevice(device);
    comm.SetPollStep(1);
    ASSERT_TRUE(comm.BuildDcb(LINK_MODE));
    // A short I/O timeout makes the unanswered read in the timeout test return quickly.
    comm.SetIoTimeout(50);
    ASSERT_TRUE(comm.Open());
}

TEST(LineLostTest, ATimeOutIsNotALostLine) {
    TestPty pty;
    CComm comm;
    OpenOn(comm, pty.slavePath());
    uint8_t byte = 0;
    uint32_t received = 0;
    // Nothing was sent, so the read fails only by timing out.
    EXPECT_FALSE(comm.Read(&byte, 1, received));
    EXPECT_FALSE(comm.LineLost());
}

TEST(LineLostTest, AHangUpIsNotedByReadAndWriteAndClearedByTheNextOpen) {
    std::string error;
    CComm comm;
    comm.SetErrorSink([&](const std::string& text, const std::string&) { error = text; });
    {
        TestPty pty;
        OpenOn(comm, pty.slavePath());
        pty.Send({0x42});
        uint8_t byte = 0;
        uint32_t received = 0;
        ASSERT_TRUE(comm.Read(&byte, 1, received));
        pty.Hangup();
        EXPECT_FALSE(comm.Read(&byte, 1, received));
        EXPECT_TRUE(comm.LineLost());
        EXPECT_NE(error.find("The line to the box was lost"), std::string::npos) << error;
        uint32_t written = 0;
        EXPECT_FALSE(comm.Write(&byte, 1, written));
        EXPECT_TRUE(comm.LineLost());
        // Closed while the old terminal still exists; reopening the same CComm on a fresh one
        // shows that Open resets the flag.
        comm.Close();
    }
    TestPty fresh;
    OpenOn(comm, fresh.slavePath());
    EXPECT_FALSE(comm.LineLost());
}

} // namespace
