// The connect reply of the simulated box, byte by byte.

#include "PtyClient.h"
#include "SimFrames.h"
#include "SimProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// A field's text and the width it takes in the reply. Text shorter than the width leaves zeros
// behind it, since the expected payload starts zero-filled.
struct Field {
    std::string text;
    size_t width;
};

struct IdentityCase {
    const char* name;
    std::vector<std::string> args;
    // identity, software, hardware, data version, loader: back to back from offset 3
    std::vector<Field> fields;
    const char* tag;        // written at 53 over the loader's tail; nullptr: nothing there
    const char* bytes51;    // what bytes 51 to 59 read, for the cases about the overlap
    const char* loaderSeen; // the loader a PC reads from bytes 51 to 55
    const char* notice;     // on stderr; nullptr: stderr stays empty
};

void PrintTo(const IdentityCase& c, std::ostream* os) {
    *os << c.name;
}

// The widths add up to 53, so the loader field ends up at reply bytes 51 to 55.
const std::vector<Field> kDefaultFields = {{"SOVREK-STB-01", 14},
                                           {"MAIN-1.00.02i", 13},
                                           {"HW-A1", 5},
                                           {"UDB-2006-12-21.1", 16},
                                           {"02.2i", 5}};

// The tag cases start from the default loader "02.2i" at reply 51, and the tag replaces bytes from
// 53 on. A PC reading five bytes from 51 then sees "02" plus the tag's first three bytes, or fewer
// when a short tag leaves a zero.
const IdentityCase kIdentityCases[] = {
    {"Defaults", {}, kDefaultFields, nullptr, nullptr, "02.2i", nullptr},
    {"FullWidthFieldsRunTogetherWithoutNul",
     {"--identity", "ABCDEFGHIJKLMN", "--software", "SW-4567890123", "--hardware", "HW-B2",
      "--data-version", "DV-0123456789XYZ", "--loader", "L2345"},
     {{"ABCDEFGHIJKLMN", 14},
      {"SW-4567890123", 13},
      {"HW-B2", 5},
      {"DV-0123456789XYZ", 16},
      {"L2345", 5}},
     nullptr,
     nullptr,
     "L2345",
     nullptr},
    {"ShortValuesArePaddedWithZeros",
     {"--identity", "X", "--software", "S", "--data-version", ""},
     {{"X", 14}, {"S", 13}, {"HW-A1", 5}, {"", 16}, {"02.2i", 5}},
     nullptr,
     nullptr,
     "02.2i",
     nullptr},
    {"NeotionTagOverlapsTheLoader",
     {"--feature-tag", "NEOTION"},
     kDefaultFields,
     "NEOTION",
     "02NEOTION",
     "02NEO",
     "\"02NEO\""},
    {"ShortTagEndsTheLoaderEarly",
     {"--feature-tag", "AB"},
     kDefaultFields,
     "AB",
     "02AB\0\0\0\0\0",
     "02AB",
     "\"02AB\""},
    {"TagRepeatingTheLoaderTailLeavesItWhole",
     {"--feature-tag", ".2iTAG"},
     kDefaultFields,
     ".2iTAG",
     "02.2iTAG\0",
     "02.2i",
     nullptr},
};

class SimConnectTest : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(SimConnectTest, ReplyCarriesTheFieldsBackToBack) {
    const IdentityCase& c = GetParam();
    SimProcess box(c.args);
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    ASSERT_TRUE(pc.isOpen());
    ASSERT_TRUE(pc.write(ConnectCommand()));
    const std::vector<uint8_t> reply = pc.read(PACKET_SIZE);
    ASSERT_EQ(reply.size(), static_cast<size_t>(PACKET_SIZE));
    EXPECT_TRUE(IsValidPacket(reply.data(), reply.size()));
    EXPECT_EQ(reply[2], 's');

    // These are the expected 256 bytes after the three header bytes; payload index i is reply byte
    // i + 3.
    std::vector<uint8_t> payload(256, 0);
    size_t at = 0;
    for (const Field& f : c.fields) {
        std::copy(f.text.begin(), f.text.end(), payload.begin() + static_cast<ptrdiff_t>(at));
        at += f.width;
    }
    ASSERT_EQ(at, 53u); // the five fields end at offset 55
    if (c.tag) {
        // Payload 50 is reply byte 53. Seven zeros, the length of NEOTION, are written first so a
        // shorter tag leaves zeros behind it; for example, AB leaves reply bytes 55 to 59 zero.
        std::fill(payload.begin() + 50, payload.begin() + 57, 0);
        std::memcpy(payload.data() + 50, c.tag, std::strlen(c.tag));
    }
    EXPECT_EQ(std::vector<uint8_t>(reply.begin() + 3, reply.begin() + 259), payload);
    if (c.bytes51) {
        // Built from exactly nine chars so the zeros embedded in bytes51 count; strlen would stop
        // at the first one.
        EXPECT_EQ(std::vector<uint8_t>(reply.begin() + 51, reply.begin() + 60),
                  std::vector<uint8_t>(c.bytes51, c.bytes51 + 9));
    }

    const auto* loader = reply.data() + 51;
    // Reads up to the first zero within five bytes, as a PC would. NEOTION gives "02NEO" with no
    // zero, and AB gives "02AB".
    EXPECT_EQ(std::string(loader, std::find(loader, loader + 5, 0)), c.loaderSeen);
    const std::string errors = box.readStderr();
    // A tag that changes the loader a PC reads brings a quoted notice on stderr. ".2iTAG" repeats
    // the loader's tail, so it changes nothing and stderr stays empty.
    if (c.notice) {
        EXPECT_NE(errors.find(c.notice), std::string::npos) << errors;
    } else {
        EXPECT_EQ(errors, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Identity, SimConnectTest, ::testing::ValuesIn(kIdentityCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimConnect, EveryConnectIsAnsweredWithTheSameReply) {
    SimProcess box({"--identity", "ABCDEFGHIJKLMN"});
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    std::vector<uint8_t> first;
    // Three connects in a row on one open line, and each reply must equal the first byte for byte.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(pc.write(ConnectCommand()));
        const std::vector<uint8_t> reply = pc.read(PACKET_SIZE);
        ASSERT_TRUE(IsReply(reply, 's')) << "connect " << i + 1;
        if (i == 0)
            first = reply;
        EXPECT_EQ(reply, first);
    }
    // The 14-byte identity fills its field: the software version follows with no NUL.
    EXPECT_EQ(std::string(first.begin() + 3, first.begin() + 21), "ABCDEFGHIJKLMNMAIN");
    const std::string log = box.readLog();
    // Three receive-and-reply pairs back to back, with no other log line between the connects.
    EXPECT_NE(log.find("recv P\nsend reply s\nrecv P\nsend reply s\nrecv P\nsend reply s\n"),
              std::string::npos)
        << log;
}

} // namespace
