/*
 * Exercises CComm against a pseudo-terminal: the fixture points the port at the pty's slave end,
 * and each test drives Open, Read, Write, Close or BuildDcb while the pty's other end plays the
 * box by sending bytes, receiving them or hanging up. Errors reach the test only through the sink
 * from PortErrors, so a test can tell a quiet failure (a return of 0 with nothing in the sink)
 * from a reported one. Read and Write return 1 or 0, and they give their byte count through an
 * out-parameter even when they fail. ParseModeString and PortErrorText are checked on their own,
 * without a port.
 */
#include "link/Comm.h"

#include "TestPty.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

namespace {

// Keeps each report the sink gets, with text and caption at the same index, so a test can check
// both the count and the wording of errors.
struct PortErrors {
    std::vector<std::string> texts;
    std::vector<std::string> captions;
    CComm::ErrorSink Sink() {
        // The lambda holds this, so the PortErrors object has to outlive the CComm it is given to;
        // in CommTest m_Errors is declared before m_Comm and is therefore destroyed after it.
        return [this](const std::string& text, const std::string& caption) {
            texts.push_back(text);
            captions.push_back(caption);
        };
    }
};

class CommTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_Comm.SetErrorSink(m_Errors.Sink());
        // SetDevice below replaces the device this port number would map to, as
        // PortNumbersMapToSerialDevices shows.
        m_Comm.SetPort(1, 8206, 8206);
        m_Comm.SetDevice(m_Pty.slavePath());
        // Reads poll in 10 ms steps until the 300 ms I/O timeout; ATimeOutBelowOneStepReadsNothing
        // relies on the step being 10.
        m_Comm.SetPollStep(10);
        m_Comm.SetIoTimeout(300);
    }

    // Declared first, so the pty exists before the comm opens its slave and is torn down only
    // after m_Comm is destroyed.
    TestPty m_Pty;
    PortErrors m_Errors;
    CComm m_Comm;
};

TEST_F(CommTest, ReadOfNothingSucceedsEvenWhenClosed) {
    uint32_t received = 99;
    uint8_t byte = 0;
    // A zero-byte read is satisfied at once and clears the count, even with the port closed; only
    // a read that needs bytes fails when the port is not open.
    EXPECT_EQ(m_Comm.Read(&byte, 0, received), 1);
    EXPECT_EQ(received, 0u);
    EXPECT_EQ(m_Comm.Read(&byte, 1, received), 0); // not open
}

TEST_F(CommTest, AReplyInPiecesIsAssembled) {
    ASSERT_EQ(m_Comm.Open(), 1);
    std::vector<uint8_t> reply(263);
    FillPattern(reply.data(), reply.size(), 1);
    // The box sends 100, 100 and 63 bytes about 30 ms apart, so all 263 arrive well inside the 300
    // ms timeout and Read has to join the pieces across several polls.
    std::thread box([&] {
        m_Pty.Send(reply.data(), 100);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        m_Pty.Send(reply.data() + 100, 100);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        m_Pty.Send(reply.data() + 200, 63);
    });
    std::vector<uint8_t> got(263);
    uint32_t received = 0;
    EXPECT_EQ(m_Comm.Read(got.data(), 263, received), 1);
    box.join();
    EXPECT_EQ(received, 263u);
    EXPECT_EQ(got, reply);
    EXPECT_TRUE(m_Errors.texts.empty());
}

TEST_F(CommTest, OneByteShortGivesZeroWithThePartialCount) {
    ASSERT_EQ(m_Comm.Open(), 1);
    std::vector<uint8_t> reply(262, 0x5A);
    m_Pty.Send(reply);
    std::vector<uint8_t> got(263);
    uint32_t received = 0;
    // After the 300 ms timeout Read fails but still reports the 262 bytes it did get.
    EXPECT_EQ(m_Comm.Read(got.data(), 263, received), 0);
    EXPECT_EQ(received, 262u);
}

TEST_F(CommTest, ATimeOutBelowOneStepReadsNothing) {
    ASSERT_EQ(m_Comm.Open(), 1);
    m_Pty.Send({1, 2, 3});
    m_Comm.SetIoTimeout(9); // below the 10 ms step
    uint8_t got[3] = {};
    uint32_t received = 7;
    // With 9 ms not even one 10 ms poll fits, so nothing is read and the count is reset from 7 to
    // 0; the three bytes stay queued for the next Read.
    EXPECT_EQ(m_Comm.Read(got, 3, received), 0);
    EXPECT_EQ(received, 0u);
    m_Comm.SetIoTimeout(100);
    EXPECT_EQ(m_Comm.Read(got, 3, received), 1); // the bytes are still there
    EXPECT_EQ(got[2], 3);
}

TEST_F(CommTest, WriteReachesTheOtherEnd) {
    ASSERT_EQ(m_Comm.Open(), 1);
    std::vector<uint8_t> block(4103);
    FillPattern(block.data(), block.size(), 2);
    std::vector<uint8_t> seen;
    // The other end collects the 4103 bytes on its own thread, with a 2000 ms limit, while Write
    // runs on this one.
    std::thread box([&] { seen = m_Pty.Receive(block.size(), 2000); });
    uint32_t written = 0;
    EXPECT_EQ(m_Comm.Write(block.data(), 4103, written), 1);
    EXPECT_EQ(written, 4103u);
    box.join();
    EXPECT_EQ(seen, block);
}

TEST_F(CommTest, PreconditionsFailQuietly) {
    uint32_t n = 0;
    const uint8_t byte = 0;
    // Calls that need an open port fail with 0; like the second Open and the BuildDcb while open,
    // they put nothing into the error sink.
    EXPECT_EQ(m_Comm.Write(&byte, 1, n), 0);
    EXPECT_EQ(m_Comm.Close(), 0);
    ASSERT_EQ(m_Comm.Open(), 1);
    EXPECT_EQ(m_Comm.Open(), 0);
    EXPECT_EQ(m_Comm.BuildDcb(LINK_MODE), 0); // not while open
    EXPECT_TRUE(m_Errors.texts.empty());
    EXPECT_EQ(m_Comm.Close(), 1);
    EXPECT_EQ(m_Comm.BuildDcb(LINK_MODE), 1);

    CComm fresh;
    EXPECT_EQ(fresh.Open(), 0); // no SetPort yet
    EXPECT_EQ(fresh.BuildDcb(LINK_MODE), 0);
}

TEST_F(CommTest, ABadModeStringIsReported) {
    // The bad baud value is refused once through the sink, with the system's text for an invalid
    // argument and the device error caption.
    EXPECT_EQ(m_Comm.BuildDcb("baud=fast parity=N"), 0);
    ASSERT_EQ(m_Errors.texts.size(), 1u);
    EXPECT_EQ(m_Errors.captions[0], "Serial Communication Device Error");
    EXPECT_NE(m_Errors.texts[0].find("Invalid argument"), std::string::npos);
}

TEST_F(CommTest, AMissingDeviceSaysSo) {
    m_Comm.SetDevice("/dev/sovrek-no-such-port");
    EXPECT_EQ(m_Comm.Open(), 0);
    ASSERT_EQ(m_Errors.texts.size(), 1u);
    EXPECT_EQ(m_Errors.captions[0], "Serial Communication Device Error");
    // rfind from position 0 checks that the text begins with the system message followed by the
    // device path in parentheses.
    EXPECT_EQ(m_Errors.texts[0].rfind("No such file or directory (/dev/sovrek-no-such-port).", 0),
              0u);
}

TEST_F(CommTest, APortHeldByAnotherProgramSaysSo) {
    // A second CComm on the same slave takes the port first; m_Comm's Open must fail with one
    // report and then succeed once that holder closes.
    CComm other;
    other.SetPort(1, 8206, 8206);
    other.SetDevice(m_Pty.slavePath());
    ASSERT_EQ(other.Open(), 1);
    EXPECT_EQ(m_Comm.Open(), 0);
    ASSERT_EQ(m_Errors.texts.size(), 1u);
    EXPECT_NE(m_Errors.texts[0].find("Another program holds this port"), std::string::npos);
    other.Close();
    EXPECT_EQ(m_Comm.Open(), 1);
}

TEST_F(CommTest, ALostLineIsAnErrorNotAHang) {
    ASSERT_EQ(m_Comm.Open(), 1);
    // The long timeout makes a wait-out obvious; the expected outcome is a failed Read carrying
    // the lost-line text.
    m_Comm.SetIoTimeout(60000);
    m_Pty.Hangup();
    uint8_t got[263];
    uint32_t received = 0;
    EXPECT_EQ(m_Comm.Read(got, 263, received), 0);
    ASSERT_FALSE(m_Errors.texts.empty());
    EXPECT_NE(m_Errors.texts[0].find("line to the box was lost"), std::string::npos);
}

TEST_F(CommTest, PortNumbersMapToSerialDevices) {
    CComm port;
    port.SetPort(2, 8206, 8206);
    // Port numbers count from 1 and ttyS devices from 0, so port 2 gives /dev/ttyS1; an explicit
    // device then takes precedence.
    EXPECT_EQ(port.DeviceName(), "/dev/ttyS1");
    port.SetDevice("/dev/ttyUSB0");
    EXPECT_EQ(port.DeviceName(), "/dev/ttyUSB0");
}

TEST(ModeStringTest, ParsesTheSystemSyntax) {
    struct Case {
        const char* mode;
        bool ok;
        int baud;
        char parity;
        int data;
        int stop;
    };
    // Keys and parity letters may be in any case, and parity is stored upper-case. A missing
    // parity or data count falls back to N and 8, stop=1.5 is kept as 15, and dtr and rts are
    // accepted. An unknown parity letter, nine data bits, an empty value, an unknown key and an
    // empty string are all refused.
    const Case cases[] = {
        {"baud=115200 parity=N data=8 stop=1", true, 115200, 'N', 8, 1},
        {"BAUD=9600 PARITY=e DATA=7 STOP=2", true, 9600, 'E', 7, 2},
        {"baud=19200 stop=1.5 dtr=off rts=hs", true, 19200, 'N', 8, 15},
        {"baud=115200 parity=X", false, 0, 0, 0, 0},
        {"data=9", false, 0, 0, 0, 0},
        {"baud=", false, 0, 0, 0, 0},
        {"speed=115200", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        LineSettings s;
        ASSERT_EQ(ParseModeString(c.mode, s), c.ok) << c.mode;
        if (!c.ok)
            continue;
        EXPECT_EQ(s.baud, c.baud) << c.mode;
        EXPECT_EQ(s.parity, c.parity) << c.mode;
        EXPECT_EQ(s.dataBits, c.data) << c.mode;
        EXPECT_EQ(s.stopBits, c.stop) << c.mode;
    }
}

TEST(PortErrorTextTest, NamesTheRemedy) {
    // The EACCES text starts with the system message and the path, then points to the dialout
    // group; the EBUSY text names another program.
    EXPECT_NE(PortErrorText(EACCES, "/dev/ttyUSB0").find("'dialout' group"), std::string::npos);
    EXPECT_EQ(PortErrorText(EACCES, "/dev/ttyUSB0").rfind("Permission denied (/dev/ttyUSB0).", 0),
              0u);
    EXPECT_NE(PortErrorText(EBUSY, "/dev/ttyS0").find("Another program"), std::string::npos);
}

} // namespace
