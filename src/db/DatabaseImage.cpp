#include "db/DatabaseImage.h"

#include "db/Database.h"

const std::array<uint32_t, TABLE_IMAGE_COUNT> TABLE_IMAGE_CAPACITY = {
    MAX_SAT * SAT_RECORD_SIZE, MAX_TP* TP_RECORD_SIZE, MAX_CH* CH_RECORD_SIZE,
    MAX_CH* CH_RECORD_SIZE,    SYS_CONFIG_SIZE,
};

uint32_t ImageRecordSize(TableImage image) {
    switch (image) {
    case TableImage::Satellites:
        return SAT_RECORD_SIZE;
    case TableImage::Transponders:
        return TP_RECORD_SIZE;
    case TableImage::TvChannels:
    case TableImage::RadioChannels:
        return CH_RECORD_SIZE;
    case TableImage::SystemConfig:
        break;
    }
    return 0;
}

void DatabaseImageSizes(uint32_t sizes[TABLE_IMAGE_COUNT]) {
    sizes[ImageIndex(TableImage::Satellites)] = static_cast<uint32_t>(g_SatCount) * SAT_RECORD_SIZE;
    sizes[ImageIndex(TableImage::Transponders)] = static_cast<uint32_t>(g_TpCount) * TP_RECORD_SIZE;
    sizes[ImageIndex(TableImage::TvChannels)] =
        static_cast<uint32_t>(g_ChCount[ID_CH_TV_SERVICE]) * CH_RECORD_SIZE;
    sizes[ImageIndex(TableImage::RadioChannels)] =
        static_cast<uint32_t>(g_ChCount[ID_CH_RADIO_SERVICE]) * CH_RECORD_SIZE;
    sizes[ImageIndex(TableImage::SystemConfig)] = SYS_CONFIG_SIZE;
}

uint8_t* DatabaseImage(TableImage image) {
    switch (image) {
    case TableImage::Satellites:
        return g_SatTable[0].bytes.data();
    case TableImage::Transponders:
        return g_TpTable[0].bytes.data();
    case TableImage::TvChannels:
        return g_ChListHead[ID_CH_TV_SERVICE][0].bytes.data();
    case TableImage::RadioChannels:
        return g_ChListHead[ID_CH_RADIO_SERVICE][0].bytes.data();
    case TableImage::SystemConfig:
        break;
    }
    return g_SysConfig;
}

void SetImageRecordCount(TableImage image, uint32_t size) {
    const uint32_t recordSize = ImageRecordSize(image);
    if (recordSize == 0)
        return;
    const auto count = static_cast<uint16_t>(size / recordSize);
    switch (image) {
    case TableImage::Satellites:
        g_SatCount = count;
        break;
    case TableImage::Transponders:
        g_TpCount = count;
        break;
    case TableImage::TvChannels:
        g_ChCount[ID_CH_TV_SERVICE] = count;
        break;
    case TableImage::RadioChannels:
        g_ChCount[ID_CH_RADIO_SERVICE] = count;
        break;
    case TableImage::SystemConfig:
        break;
    }
}
