// sovrek-cli's image commands end to end against the simulated box.

#include "HexImage.h"
#include "SimProcess.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

class CliImageTest : public ::testing::Test {
  protected:
    // Runs sovrek-cli with `args`; stdout and stderr land in files of the temp folder.
    int Cli(const std::string& args) {
        // args go into a shell command line as they are, so callers quote paths with ShellQuote;
        // the result is whatever RunCommand returns for the whole line.
        return RunCommand(std::string(SOVREK_CLI) + " " + args + " >" +
                          ShellQuote(m_Tmp.path("out")) + " 2>" + ShellQuote(m_Tmp.path("err")));
    }
    std::string Out() { return ReadText(m_Tmp.path("out")); }
    std::string Err() { return ReadText(m_Tmp.path("err")); }

    std::string HexFile(size_t size) {
        // Kept so tests can compare what the box received with the bytes that were written.
        m_Image = MakeMainImage({}, size);
        const std::string path = m_Tmp.path("image.hex");
        // 0x7FF00000 is the base address that image-info reports as the marker.
        WriteHexFile(path, m_Image, 0x7FF00000u, 16);
        return path;
    }

    TempDir m_Tmp;
    std::vector<uint8_t> m_Image;
};

TEST_F(CliImageTest, ImageInfoShowsTheDerivedStrings) {
    ASSERT_EQ(Cli("image-info " + ShellQuote(HexFile(300))), 0) << Err();
    EXPECT_NE(Out().find("Marker:          7FF00000"), std::string::npos) << Out();
    EXPECT_NE(Out().find("Image bytes:     300"), std::string::npos) << Out();
    // The STB info comes from the image MakeMainImage built; FlashViaMainToACompatibleBox gives
    // the box the same identity.
    EXPECT_NE(Out().find("STB Info:        SVKA7BC1STSP05"), std::string::npos) << Out();
}

TEST_F(CliImageTest, ABrokenImageFileIsOneLineAndExitTwo) {
    // 'Z' is not a hex digit, so reading the file fails.
    WriteBytes(m_Tmp.path("bad.hex"), {'7', 'F', 'E', '0', '0', '0', '0', '0', ' ', 'Z'});
    EXPECT_EQ(Cli("image-info " + ShellQuote(m_Tmp.path("bad.hex"))), 2);
    const std::string err = Err();
    // Exactly one newline: the failure is reported as a single line on stderr.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(CliImageTest, FlashViaMainToACompatibleBox) {
    SimProcess box({"--identity", "SVKA7BC1STSP05"});
    const std::string image = HexFile(9000);
    // The box's identity equals the image's STB info, so the compatibility check passes and the
    // image is sent.
    ASSERT_EQ(Cli("flash --via main --timing-scale 5 --port " + box.devicePath() + " " +
                  ShellQuote(image)),
              0)
        << Err();
    EXPECT_NE(Out().find("The software upgraded successfully!"), std::string::npos);
    // The simulated box writes what it received into its out folder.
    EXPECT_EQ(ReadBytes(box.outDir() + "/main-image.bin"), m_Image);
}

TEST_F(CliImageTest, FlashViaMainRefusesAnIncompatibleImage) {
    SimProcess box; // identity SOVREK-STB-01, data version UDB-...
    const std::string image = HexFile(9000);
    EXPECT_EQ(Cli("flash --via main --timing-scale 5 --port " + box.devicePath() + " " +
                  ShellQuote(image)),
              1);
    EXPECT_NE(Err().find("Differnt the STB Infomation."), std::string::npos) << Err();
    // The box's log has no "recv S", so the refusal comes before that command reaches the box.
    EXPECT_EQ(box.readLog().find("recv S"), std::string::npos);
}

TEST_F(CliImageTest, FlashViaBootNeedsNoConnect) {
    SimProcess box({"--boot"});
    const std::string image = HexFile(5000);
    // The box starts in boot mode, so flashing goes ahead without a connect step.
    ASSERT_EQ(Cli("flash --via boot --timing-scale 5 --port " + box.devicePath() + " " +
                  ShellQuote(image)),
              0)
        << Err();
    EXPECT_EQ(ReadBytes(box.outDir() + "/main-image.bin"), m_Image);
}

TEST_F(CliImageTest, CasKeyIsStoredUnderItsLowerCaseName) {
    SimProcess box;
    std::vector<uint8_t> key(700);
    FillPattern(key.data(), key.size(), 9);
    WriteBytes(m_Tmp.path("SoftCam.Key"), key);
    ASSERT_EQ(Cli("caskey --timing-scale 5 --port " + box.devicePath() + " " +
                  ShellQuote(m_Tmp.path("SoftCam.Key"))),
              0)
        << Err();
    EXPECT_NE(Out().find("The CasKey Image transfer successfully!"), std::string::npos);
    // The key file is named SoftCam.Key locally but stored on the box as softcam.key.
    EXPECT_EQ(ReadBytes(box.outDir() + "/softcam.key"), key);
}

TEST_F(CliImageTest, NeotionNeedsTheFeatureTag) {
    std::vector<uint8_t> image(10000, 0x42);
    WriteBytes(m_Tmp.path("NeotionImage.bin"), image);
    const std::string file = ShellQuote(m_Tmp.path("NeotionImage.bin"));
    {
        SimProcess box;
        EXPECT_EQ(Cli("neotion --timing-scale 5 --port " + box.devicePath() + " " + file), 1);
        EXPECT_NE(Err().find("Cannot download data!\n\nNeed to New STB-Software."),
                  std::string::npos)
            << Err();
        // Without the feature tag the command stops before the box logs a "recv ^".
        EXPECT_EQ(box.readLog().find("recv ^"), std::string::npos);
    }
    // The same file sent to a box that reports the tag goes through.
    SimProcess box({"--feature-tag", "NEOTION"});
    ASSERT_EQ(Cli("neotion --timing-scale 5 --port " + box.devicePath() + " " + file), 0) << Err();
    EXPECT_EQ(ReadBytes(box.outDir() + "/neotion.bin"), image);
}

TEST_F(CliImageTest, BackgroundConvertsThePictureAndSendsIt) {
    const std::string picture = m_Tmp.path("My Picture.tif");
    // ffmpeg makes a 640x480 test picture; the space in its name checks that paths are quoted all
    // the way through.
    ASSERT_EQ(RunCommand("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=640x480 "
                         "-frames:v 1 " +
                         ShellQuote(picture)),
              0);
    {
        SimProcess plain;
        EXPECT_EQ(Cli("background --timing-scale 5 --port " + plain.devicePath() + " " +
                      ShellQuote(picture)),
                  1);
        EXPECT_NE(Err().find("Need to New STB-Software."), std::string::npos) << Err();
    }
    SimProcess box({"--feature-tag", "NEOTION"});
    ASSERT_EQ(Cli("background --timing-scale 5 --bitrate 500000 --port " + box.devicePath() + " " +
                  ShellQuote(picture)),
              0)
        << Err();
    EXPECT_NE(Out().find("The User Background Image transfer successfully!"), std::string::npos);
    const auto sent = ReadBytes(box.outDir() + "/background.mpg");
    // The converted file is left next to the picture, named in lower case with an .mpg extension,
    // and must match what the box received.
    EXPECT_EQ(sent, ReadBytes(m_Tmp.path("my picture.mpg")));
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent[3], 0xB3); // a sequence header starts the still
}

} // namespace
