/*
 * Flashes a main image into a simulated box, writing the image as a hex file and reading it back
 * through HexImageReader. There are two paths: via the main software (LINK_MAIN_VIA_MAIN), or via
 * the boot loader (LINK_MAIN_VIA_BOOT, with the box started with --boot). The fixture keeps the
 * image it wrote so the box's stored main-image.bin can be compared byte for byte, and it records
 * status texts and progress positions. Further tests cover the boot loader's chunking, length
 * order and minimum size, a broken hex file, faults at the end of a transfer, and a flash wait
 * that only a cancel ends.
 */
#include "link/MainImage.h"
#include "prep/HexScanner.h"

#include "HexImage.h"
#include "LinkRunRecorder.h"
#include "SimProcess.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

class MainImageTest : public ::testing::Test {
  protected:
    // Writes an image of `size` bytes as a hex file and opens it as the command would.
    FilePtr ImageFile(size_t size, unsigned seed = 1) {
        // Kept in m_Image so Stored can be compared with exactly what was written.
        m_Image = MakeMainImage({}, size, seed);
        const std::string path = m_Tmp.path("image.hex");
        WriteHexFile(path, m_Image, IMAGE_MARKER, 16);
        // Flash builds its reader from this handle, so the file must stay open for the whole run.
        return FilePtr(std::fopen(path.c_str(), "r"), std::fclose);
    }

    LinkRunResult Flash(int operation, SimProcess& box, std::FILE* file, double scale,
                        CStopFlag* stop = nullptr) {
        LinkRunOptions o;
        o.operation = operation;
        o.port.device = box.devicePath();
        o.timing = LinkTiming{}.Scaled(scale);
        o.mainImage = HexImageReader(file);
        o.reports.status = [this](const std::string& t) { m_Statuses.push_back(t); };
        // Positions are kept in the order reported, for the chunk test.
        o.reports.position = [this](int p) { m_Positions.push_back(p); };
        CStopFlag own;
        return RunLinkOperation(o, stop ? *stop : own);
    }

    std::vector<uint8_t> Stored(SimProcess& box) {
        return ReadBytes(box.outDir() + "/main-image.bin");
    }

    static constexpr uint32_t IMAGE_MARKER = 0x7FE00000u;
    TempDir m_Tmp;
    std::vector<uint8_t> m_Image;
    std::vector<std::string> m_Statuses;
    std::vector<int> m_Positions;
};

class ViaMainSizeTest : public MainImageTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(ViaMainSizeTest, TheBoxStoresTheImageByteForByte) {
    SimProcess box;
    FilePtr file = ImageFile(GetParam());
    const LinkRunResult r = Flash(LINK_MAIN_VIA_MAIN, box, file.get(), 20);
    ASSERT_TRUE(r.success) << box.readLog();
    EXPECT_EQ(Stored(box), m_Image);
    EXPECT_EQ(m_Statuses.front(), "Initialize Protocol......");
    EXPECT_EQ(m_Statuses.back(), "Wait for writing Image to Flash...");
}

// Sizes at and around multiples of 4096, plus 3 MiB (3 << 20 bytes).
INSTANTIATE_TEST_SUITE_P(Sizes, ViaMainSizeTest,
                         ::testing::Values(size_t{4096}, size_t{4097}, size_t{5000}, size_t{8192},
                                           size_t{3} << 20));

class ViaBootSizeTest : public MainImageTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(ViaBootSizeTest, TheBoxStoresTheImageByteForByte) {
    SimProcess box({"--boot"});
    FilePtr file = ImageFile(GetParam());
    const LinkRunResult r = Flash(LINK_MAIN_VIA_BOOT, box, file.get(), 20);
    ASSERT_TRUE(r.success) << box.readLog();
    EXPECT_EQ(Stored(box), m_Image);
}

// 88 is the smallest image the boot loader takes, as the 87-byte test shows.
INSTANTIATE_TEST_SUITE_P(Sizes, ViaBootSizeTest,
                         ::testing::Values(size_t{88}, size_t{4097}, size_t{5000}, size_t{8192},
                                           size_t{1234567}));

TEST_F(MainImageTest, BootChunksAndProgressFollowTheImageSize) {
    SimProcess box({"--boot"});
    FilePtr file = ImageFile(5000);
    ASSERT_TRUE(Flash(LINK_MAIN_VIA_BOOT, box, file.get(), 20).success);
    // Two chunks of 2048 bytes (positions 0 and 2), then single bytes.
    EXPECT_EQ(m_Positions, (std::vector<int>{0, 0, 2}));
    EXPECT_NE(std::find(m_Statuses.begin(), m_Statuses.end(),
                        "Main Image Size [5000 Byte] : 100% Complete"),
              m_Statuses.end());
}

TEST_F(MainImageTest, TheBootLengthIsBigEndian) {
    SimProcess box({"--boot"});
    FilePtr file = ImageFile(1234567);
    ASSERT_TRUE(Flash(LINK_MAIN_VIA_BOOT, box, file.get(), 20).success);
    // The box decodes the length as big-endian, so a log line of 1234567 shows the bytes went out
    // in that order.
    EXPECT_NE(box.readLog().find("boot recv length 1234567"), std::string::npos) << box.readLog();
}

TEST_F(MainImageTest, ALateAcknowledgementRequestIsAnsweredInTheFlashWait) {
    // The box asks for its acknowledgement late, and the run must still answer it, as the log's
    // ack 01 shows.
    SimProcess box({"--boot", "--boot-order", "late-ack"});
    FilePtr file = ImageFile(3000);
    ASSERT_TRUE(Flash(LINK_MAIN_VIA_BOOT, box, file.get(), 20).success) << box.readLog();
    EXPECT_NE(box.readLog().find("boot recv ack 01"), std::string::npos) << box.readLog();
}

TEST_F(MainImageTest, AnImageTooShortForTheBootLoaderSendsNothing) {
    SimProcess box({"--boot"});
    FilePtr file = ImageFile(87);
    const LinkRunResult r = Flash(LINK_MAIN_VIA_BOOT, box, file.get(), 20);
    EXPECT_FALSE(r.success);
    EXPECT_TRUE(r.reported);
    EXPECT_NE(std::find(m_Statuses.begin(), m_Statuses.end(),
                        "The image has 87 bytes; the boot loader needs at least 88."),
              m_Statuses.end());
    // No start command reaches the box, so the size is checked before sending.
    EXPECT_EQ(box.readLog().find("boot recv start"), std::string::npos) << box.readLog();
}

TEST_F(MainImageTest, ABrokenFileSendsNothing) {
    SimProcess box;
    const std::string path = m_Tmp.path("broken.hex");
    WriteHexFile(path, MakeMainImage({}, 500));
    // A non-hex line after 500 bytes of valid records breaks the file; since the run fails before
    // any S command, the whole file is read before sending starts.
    std::FILE* append = std::fopen(path.c_str(), "a");
    std::fputs("not hex\n", append);
    std::fclose(append);
    FilePtr file(std::fopen(path.c_str(), "r"), std::fclose);
    const LinkRunResult r = Flash(LINK_MAIN_VIA_MAIN, box, file.get(), 20);
    EXPECT_FALSE(r.success);
    EXPECT_EQ(box.readLog().find("recv S"), std::string::npos) << box.readLog();
}

struct FlashFault {
    const char* name;
    std::vector<std::string> box;
    int operation;
    bool success;
};

class FlashFaultTest : public MainImageTest, public ::testing::WithParamInterface<FlashFault> {};

TEST_P(FlashFaultTest, EndsAsTheBoxBehaves) {
    const FlashFault& c = GetParam();
    SimProcess box(c.box);
    FilePtr file = ImageFile(6000);
    const LinkRunResult r = Flash(c.operation, box, file.get(), 100);
    EXPECT_EQ(r.success, c.success) << box.readLog();
    EXPECT_TRUE(r.reported);
}

// Only ReadyWithBadCrc still succeeds; every other fault ends the transfer as a reported failure.
INSTANTIATE_TEST_SUITE_P(
    Faults, FlashFaultTest,
    ::testing::Values(
        FlashFault{"NoReady", {"--fault", "no-ready:S"}, LINK_MAIN_VIA_MAIN, false},
        FlashFault{"NoStored", {"--fault", "no-stored:S"}, LINK_MAIN_VIA_MAIN, false},
        FlashFault{"ReadyWithBadCrc", {"--fault", "bad-crc:1"}, LINK_MAIN_VIA_MAIN, true},
        FlashFault{"ImageCrcWrong", {"--fault", "bad-image-crc:S"}, LINK_MAIN_VIA_MAIN, false},
        FlashFault{"BootSilent", {"--boot", "--fault", "boot-silent"}, LINK_MAIN_VIA_BOOT, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainImageTest, OnlyACancelEndsTheFlashWait) {
    SimProcess box({"--boot", "--fault", "boot-no-flash"});
    FilePtr file = ImageFile(3000);
    CStopFlag stop;
    std::thread canceller([&] {
        // Waits until the box has taken in data, then 300 ms more, so the cancel lands in the
        // flash wait rather than in the transfer.
        ASSERT_TRUE(box.waitForLog("boot recv data"));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop.Set();
    });
    const LinkRunResult r = Flash(LINK_MAIN_VIA_BOOT, box, file.get(), 100, &stop);
    canceller.join();
    // A cancel counts as cancelled, not as a reported failure.
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.reported);
}

} // namespace
