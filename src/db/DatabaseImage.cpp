/*
 * Maps the database in memory to the five table images that travel to and from the box. It gives
 * where each image starts, how many of its bytes are valid now, and how a stored image's size sets
 * its table's record count. ImagesInMemory copies out the valid bytes. ImagesOfTables and
 * TablesOfImages convert between held record vectors and images. StoreUploadedImages writes an
 * upload's intact images over the tables in memory and takes each table's count from its image's
 * size.
 */
#include "db/DatabaseImage.h"

#include "db/Database.h"
#include "db/DatabaseTables.h"

#include <cstring>

// The TV and radio images share one capacity, since both lists hold at most MAX_CH records of
// CH_RECORD_SIZE bytes.
const std::array<uint32_t, TABLE_IMAGE_COUNT> TABLE_IMAGE_CAPACITY = {
    MAX_SAT * SAT_RECORD_SIZE, MAX_TP* TP_RECORD_SIZE, MAX_CH* CH_RECORD_SIZE,
    MAX_CH* CH_RECORD_SIZE,    SYS_CONFIG_SIZE,
};

// The configuration block falls through to 0, which SetImageRecordCount takes as the sign to leave
// every count alone.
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
    // Only the records below each count are valid bytes, so a table of 3 satellites gives 3 *
    // SAT_RECORD_SIZE; the configuration block always counts whole.
    sizes[ImageIndex(TableImage::Satellites)] = static_cast<uint32_t>(g_SatCount) * SAT_RECORD_SIZE;
    sizes[ImageIndex(TableImage::Transponders)] = static_cast<uint32_t>(g_TpCount) * TP_RECORD_SIZE;
    sizes[ImageIndex(TableImage::TvChannels)] =
        static_cast<uint32_t>(g_ChCount[ID_CH_TV_SERVICE]) * CH_RECORD_SIZE;
    sizes[ImageIndex(TableImage::RadioChannels)] =
        static_cast<uint32_t>(g_ChCount[ID_CH_RADIO_SERVICE]) * CH_RECORD_SIZE;
    sizes[ImageIndex(TableImage::SystemConfig)] = SYS_CONFIG_SIZE;
}

// The first record's bytes stand for the start of the whole table, and ImagesInMemory and
// StoreUploadedImages copy runs of many records from that address.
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
    // Integer division drops a partial record: with records of 100 bytes, 250 bytes would give a
    // count of 2.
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

namespace {

// Records are copied as raw bytes, so an image has exactly the records' layout in memory; the
// guard skips memcpy when there is nothing to copy.
template <class Record> std::vector<uint8_t> RecordBytes(const std::vector<Record>& records) {
    std::vector<uint8_t> out(records.size() * sizeof(Record));
    if (!out.empty())
        std::memcpy(out.data(), records.data(), out.size());
    return out;
}

// Bytes past the last whole record are dropped, so an image one byte short of two records gives
// one record.
template <class Record> std::vector<Record> RecordsOf(const std::vector<uint8_t>& bytes) {
    std::vector<Record> out(bytes.size() / sizeof(Record));
    if (!out.empty())
        std::memcpy(out.data(), bytes.data(), out.size() * sizeof(Record));
    return out;
}

} // namespace

DatabaseImages ImagesInMemory() {
    DatabaseImages images;
    uint32_t sizes[TABLE_IMAGE_COUNT];
    DatabaseImageSizes(sizes);
    for (const TableImage image : kTableImages) {
        const uint8_t* from = DatabaseImage(image);
        images[image].assign(from, from + sizes[ImageIndex(image)]);
    }
    return images;
}

DatabaseImages ImagesOfTables(const DatabaseTables& tables) {
    DatabaseImages images;
    images[TableImage::Satellites] = RecordBytes(tables.sats);
    images[TableImage::Transponders] = RecordBytes(tables.tps);
    images[TableImage::TvChannels] = RecordBytes(tables.channels[ID_CH_TV_SERVICE]);
    images[TableImage::RadioChannels] = RecordBytes(tables.channels[ID_CH_RADIO_SERVICE]);
    images[TableImage::SystemConfig] = tables.config;
    return images;
}

DatabaseTables TablesOfImages(const DatabaseImages& images) {
    DatabaseTables tables;
    tables.sats = RecordsOf<SatRecord>(images[TableImage::Satellites]);
    tables.tps = RecordsOf<TpRecord>(images[TableImage::Transponders]);
    tables.channels[ID_CH_TV_SERVICE] = RecordsOf<ChRecord>(images[TableImage::TvChannels]);
    tables.channels[ID_CH_RADIO_SERVICE] = RecordsOf<ChRecord>(images[TableImage::RadioChannels]);
    tables.config = images[TableImage::SystemConfig];
    // An image that never arrived is empty and also becomes zeros here; PutTablesInMemory copies a
    // block only when it is exactly SYS_CONFIG_SIZE, so that zero block then replaces the
    // configuration in memory.
    if (tables.config.size() != SYS_CONFIG_SIZE)
        tables.config.assign(SYS_CONFIG_SIZE, 0);
    return tables;
}

void StoreUploadedImages(const DatabaseImages& images) {
    // An upload that never began changes nothing, not even the data version.
    if (!images.announced)
        return;
    // Until every image has arrived the database carries no box version, so a partial
    // upload cannot pass the download check later.
    SetFixedText(g_CurDataVer, "0");
    for (const TableImage image : kTableImages) {
        const std::vector<uint8_t>& bytes = images[image];
        const size_t t = ImageIndex(image);
        // An image that failed its CRC, or would overflow its table, is skipped whole, so that
        // table and its count stay as they were.
        if (!images.intact[t] || bytes.size() > TABLE_IMAGE_CAPACITY[t])
            continue;
        // An empty image still sets its table's count, to 0, so a list the box sent empty is
        // emptied here too; the old bytes stay beyond the count.
        if (!bytes.empty())
            std::memcpy(DatabaseImage(image), bytes.data(), bytes.size());
        SetImageRecordCount(image, static_cast<uint32_t>(bytes.size()));
    }
    // Unless every image arrived intact, the data version stays "0".
    if (images.complete)
        SetFixedText(g_CurDataVer, images.dataVersion);
}
