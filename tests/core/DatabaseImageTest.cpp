/*
 * Tests the five table images, four record tables and the configuration block, that a database is
 * transferred as, in a fixed order. It checks each image's index, record size and capacity. It
 * checks that storing a byte size sets only that table's count, and that sizes and addresses
 * follow the global tables.
 */
#include "db/DatabaseImage.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using DatabaseImageTest = DatabaseTest;

// One image with its record size and the most bytes the box can take. The configuration block's
// record size is zero because it holds no records.
struct ImageCase {
    TableImage image;
    uint32_t recordSize;
    uint32_t capacity;
};

// Each image with the record it holds and how much of it the box can take.
const ImageCase kCases[] = {
    {TableImage::Satellites, SAT_RECORD_SIZE, MAX_SAT* SAT_RECORD_SIZE},
    {TableImage::Transponders, TP_RECORD_SIZE, MAX_TP* TP_RECORD_SIZE},
    {TableImage::TvChannels, CH_RECORD_SIZE, MAX_CH* CH_RECORD_SIZE},
    {TableImage::RadioChannels, CH_RECORD_SIZE, MAX_CH* CH_RECORD_SIZE},
    {TableImage::SystemConfig, 0, SYS_CONFIG_SIZE},
};

// The counts of the four record tables, in image order.
std::array<int, 4> Counts() {
    // Kept in the same order as ImageIndex, so a record image's index picks its count here.
    return {g_SatCount, g_TpCount, g_ChCount[ID_CH_TV_SERVICE], g_ChCount[ID_CH_RADIO_SERVICE]};
}

TEST_F(DatabaseImageTest, TransferOrderIsTheWireTableNumber) {
    // Each image's index equals its place in kTableImages.
    for (size_t i = 0; i < TABLE_IMAGE_COUNT; ++i)
        EXPECT_EQ(ImageIndex(kTableImages[i]), i);
    EXPECT_TRUE(IsChannelImage(TableImage::TvChannels));
    EXPECT_TRUE(IsChannelImage(TableImage::RadioChannels));
    EXPECT_FALSE(IsChannelImage(TableImage::Satellites));
    EXPECT_FALSE(IsChannelImage(TableImage::Transponders));
    EXPECT_FALSE(IsChannelImage(TableImage::SystemConfig));
}

TEST_F(DatabaseImageTest, RecordSizesAndCapacities) {
    for (const ImageCase& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.image));
        EXPECT_EQ(ImageRecordSize(c.image), c.recordSize);
        EXPECT_EQ(TABLE_IMAGE_CAPACITY[ImageIndex(c.image)], c.capacity);
    }
}

// Storing an image's size sets that table's count and no other: a TV image never changes the
// radio count, and the configuration block changes none.
TEST_F(DatabaseImageTest, StoredSizeSetsOnlyItsOwnCount) {
    const std::array<int, 4> before = {3, 5, 7, 9};
    for (const ImageCase& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.image));
        g_SatCount = static_cast<uint16_t>(before[0]);
        g_TpCount = static_cast<uint16_t>(before[1]);
        g_ChCount[ID_CH_TV_SERVICE] = static_cast<uint16_t>(before[2]);
        g_ChCount[ID_CH_RADIO_SERVICE] = static_cast<uint16_t>(before[3]);
        // Stores a size of two records; the configuration gets 2 bytes since its record size is
        // zero.
        SetImageRecordCount(c.image, 2 * (c.recordSize ? c.recordSize : 1));
        std::array<int, 4> expected = before;
        // Only record images set a count, and their ImageIndex picks the slot in the counts array.
        if (c.image != TableImage::SystemConfig)
            expected[ImageIndex(c.image)] = 2;
        EXPECT_EQ(Counts(), expected);
    }
}

TEST_F(DatabaseImageTest, SizesAndAddressesFollowTheTables) {
    g_SatCount = 2;
    g_TpCount = 3;
    g_ChCount[ID_CH_TV_SERVICE] = 4;
    g_ChCount[ID_CH_RADIO_SERVICE] = 0;
    uint32_t sizes[TABLE_IMAGE_COUNT];
    DatabaseImageSizes(sizes);
    EXPECT_EQ(sizes[0], 2 * SAT_RECORD_SIZE);
    EXPECT_EQ(sizes[1], 3 * TP_RECORD_SIZE);
    EXPECT_EQ(sizes[2], 4 * CH_RECORD_SIZE);
    EXPECT_EQ(sizes[3], 0u);
    EXPECT_EQ(sizes[4], SYS_CONFIG_SIZE);
    // Each image points at the first byte of its table's storage in memory, whatever the counts.
    EXPECT_EQ(DatabaseImage(TableImage::Satellites), g_SatTable[0].bytes.data());
    EXPECT_EQ(DatabaseImage(TableImage::Transponders), g_TpTable[0].bytes.data());
    EXPECT_EQ(DatabaseImage(TableImage::TvChannels),
              g_ChListHead[ID_CH_TV_SERVICE][0].bytes.data());
    EXPECT_EQ(DatabaseImage(TableImage::RadioChannels),
              g_ChListHead[ID_CH_RADIO_SERVICE][0].bytes.data());
    EXPECT_EQ(DatabaseImage(TableImage::SystemConfig), g_SysConfig);
}

} // namespace
