/*
 * Checks how a main-image flash through the boot loader ends when the box never reports its flash
 * as written. Both paths are covered: RunLinkOperation with a set wait, and the command-line tool
 * with --flash-wait. The simulated box either stays silent or answers 0x15 while writing, and
 * TraceCapture collects trace lines so a test can tell these two cases apart. Each run has to give
 * up with a failure after about the configured time, with a status naming that time. The tool has
 * to exit with 1, or with 2 for a wait value it cannot parse.
 */
#include "common/Trace.h"
#include "link/LinkRun.h"
#include "prep/HexScanner.h"

#include "HexImage.h"
#include "SimProcess.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

// The boot loader's flash wait: endless for the window (only Cancel ends it), bounded for a
// script.

namespace {

using Clock = std::chrono::steady_clock;
using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
constexpr uint32_t IMAGE_MARKER = 0x7FE00000u;

// Sends every trace line into a string for as long as the object lives; the mutex guards the
// string in case the sink is called from another thread while the test reads text().
struct TraceCapture {
    TraceCapture() {
        SetTraceSink([this](std::string_view line) {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Text.append(line);
            m_Text += '\n';
        });
    }
    // Removing the sink on destruction keeps later trace lines from reaching a destroyed capture.
    ~TraceCapture() { SetTraceSink(nullptr); }
    std::string text() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Text;
    }

  private:
    std::mutex m_Mutex;
    std::string m_Text;
};

struct WaitCase {
    const char* name;
    const char* fault;
    bool naks; // the box answers 0x15 before hanging
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

class FlashWaitTest : public ::testing::TestWithParam<WaitCase> {
  protected:
    std::string WriteImage() {
        const std::string path = m_Tmp.path("image.hex");
        // A 3000-byte image with seed 3, written as a hex file in the test's temporary directory.
        WriteHexFile(path, MakeMainImage({}, 3000, 3), IMAGE_MARKER, 16);
        return path;
    }
    TempDir m_Tmp;
};

TEST_P(FlashWaitTest, ABoundedWaitGivesUpAfterItsTime) {
    SimProcess box({"--boot", "--fault", GetParam().fault});
    const std::string path = WriteImage();
    FilePtr file(std::fopen(path.c_str(), "r"), std::fclose);
    ASSERT_TRUE(file);
    std::vector<std::string> statuses;
    LinkRunOptions o;
    o.operation = LINK_MAIN_VIA_BOOT;
    o.port.device = box.devicePath();
    o.timing = LinkTiming{}.Scaled(100);
    // Timing is scaled by 100, but the flash wait is then set directly to 1500 ms, so that wait
    // bounds how long the run lasts.
    o.timing.bootFlashWaitMs = 1500;
    o.mainImage = HexImageReader(file.get());
    o.reports.status = [&](const std::string& t) { statuses.push_back(t); };
    CStopFlag stop;
    TraceCapture trace;
    const Clock::time_point start = Clock::now();
    const LinkRunResult r = RunLinkOperation(o, stop);
    const auto took = Clock::now() - start;
    EXPECT_TRUE(r.reported) << box.readLog();
    EXPECT_FALSE(r.success);
    // At least the 1500 ms wait, yet well under 6 s, which shows the wait really is bounded.
    EXPECT_GE(took, std::chrono::milliseconds(1500));
    EXPECT_LT(took, std::chrono::milliseconds(6000));
    ASSERT_GE(statuses.size(), 2u);
    // 1500 ms is shown as 2 s in the status texts, a whole number of seconds.
    EXPECT_NE(std::find(statuses.begin(), statuses.end(),
                        "Waiting for the box to write its flash (giving up after 2 s)..."),
              statuses.end());
    EXPECT_EQ(statuses.back(), "The box did not finish writing its flash within 2 s.");
    // The trace line appears only when the box answered 0x15, so its presence must match the row's
    // naks.
    const bool traced =
        trace.text().find("boot loader answered 0x15 while writing its flash") != std::string::npos;
    EXPECT_EQ(traced, GetParam().naks) << trace.text();
}

INSTANTIATE_TEST_SUITE_P(Faults, FlashWaitTest,
                         ::testing::Values(WaitCase{"NeverFlashes", "boot-no-flash", false},
                                           WaitCase{"AnswersNak", "boot-nak-flash", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// From a script: the command says what it waits for and ends with exit 1.
TEST(FlashWaitCliTest, TheCommandLineGivesUpWithExitOne) {
    SimProcess box({"--boot", "--fault", "boot-nak-flash"});
    TempDir tmp;
    const std::string image = tmp.path("image.hex");
    WriteHexFile(image, MakeMainImage({}, 3000, 4), IMAGE_MARKER, 16);
    const Clock::time_point start = Clock::now();
    // --flash-wait 1 bounds the wait at 1 s; stdout and stderr go to files in the temporary
    // directory so stderr can be searched afterwards.
    const int rc =
        RunCommand(ShellQuote(SOVREK_CLI) + " flash --port " + ShellQuote(box.devicePath()) +
                   " --via boot --flash-wait 1 --timing-scale 100 --trace " + ShellQuote(image) +
                   " >" + ShellQuote(tmp.path("out")) + " 2>" + ShellQuote(tmp.path("err")));
    const auto took = Clock::now() - start;
    const std::string err = ReadText(tmp.path("err"));
    EXPECT_EQ(rc, 1) << err;
    EXPECT_LT(took, std::chrono::seconds(8));
    EXPECT_NE(err.find("Waiting for the box to write its flash (giving up after 1 s)..."),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("trace: boot loader answered 0x15 while writing its flash"),
              std::string::npos)
        << err;
}

TEST(FlashWaitCliTest, ABadWaitIsAUsageError) {
    TempDir tmp;
    // Letters, a negative number, a fraction and a value too large are each refused with exit code
    // 2 and the usage message.
    for (const char* value : {"abc", "-1", "1.5", "999999999999"}) {
        const int rc =
            RunCommand(ShellQuote(SOVREK_CLI) + " flash --port /dev/null --via boot --flash-wait " +
                       ShellQuote(value) + " x.hex 2>" + ShellQuote(tmp.path("err")));
        EXPECT_EQ(rc, 2) << value;
        EXPECT_NE(ReadText(tmp.path("err")).find("--flash-wait needs a whole number of seconds"),
                  std::string::npos)
            << value << ": " << ReadText(tmp.path("err"));
    }
}

} // namespace
