/*
 * Compares table images byte by byte. CompareWithSnapshot cuts a snapshot's tables to its counts
 * and checks them against the images of the database in memory. CompareImages performs the check
 * in table order (satellites, transponders, TV, radio, then configuration) and stops at the first
 * count, record or configuration byte that differs.
 */
#include "db/TableCompare.h"

#include "common/Format.h"
#include "db/Database.h"
#include "db/DatabaseDelta.h"
#include "db/DatabaseImage.h"

#include <cstring>

namespace {

// Indexed by the same table number as TableDifference::table; the messages append "s" for the
// plural.
const char* const kTableNames[] = {"satellite", "transponder", "TV channel", "radio channel"};

// Transponders have no name, so the empty result makes the message leave the name out.
std::string RecordName(int table, const uint8_t* record) {
    switch (table) {
    case 0:
        return FieldText(record + SatFields::NAME, SatFields::NAME_SIZE);
    case 2:
    case 3:
        return FieldText(record + ChFields::NAME, ChFields::NAME_SIZE);
    default:
        return std::string();
    }
}

} // namespace

TableDifference CompareWithSnapshot(const CDatabaseSnapshot& expected) {
    DatabaseImages written;
    for (const TableImage image : kTableImages) {
        const int t = static_cast<int>(ImageIndex(image));
        // The configuration block has a fixed size; the tables are cut to count × record size, so
        // the bytes beyond the counts take no part.
        const size_t size = image == TableImage::SystemConfig
                                ? SYS_CONFIG_SIZE
                                : static_cast<size_t>(expected.Count(t)) * ImageRecordSize(image);
        written[image].assign(expected.TableBytes(t), expected.TableBytes(t) + size);
    }
    return CompareImages(written, ImagesInMemory());
}

TableDifference CompareImages(const DatabaseImages& written, const DatabaseImages& read) {
    struct Now {
        const uint8_t* bytes;
        int count;
        size_t size;
    };
    // The read count is image size ÷ record size, so a trailing partial record is ignored.
    const auto now = [&read](TableImage image) {
        const uint32_t size = ImageRecordSize(image);
        return Now{read[image].data(), static_cast<int>(read[image].size() / size), size};
    };
    const Now tables[] = {now(TableImage::Satellites), now(TableImage::Transponders),
                          now(TableImage::TvChannels), now(TableImage::RadioChannels)};
    TableDifference d;
    for (int t = 0; t < 4; ++t) {
        const int want =
            static_cast<int>(written.bytes[t].size() / ImageRecordSize(kTableImages[t]));
        // Counts are checked first because records are only compared up to the count.
        if (tables[t].count != want) {
            d.same = false;
            d.table = t;
            d.text = Format("The box holds %d %ss where %d were written.", tables[t].count,
                            kTableNames[t], want);
            return d;
        }
        const uint8_t* sent = written.bytes[t].data();
        for (int r = 0; r < want; ++r) {
            const size_t at = static_cast<size_t>(r) * tables[t].size;
            if (std::memcmp(sent + at, tables[t].bytes + at, tables[t].size) == 0)
                continue;
            d.same = false;
            d.table = t;
            d.record = r;
            const std::string name = RecordName(t, sent + at);
            // Records are shown 1-based: r = 4 in the transponder table reads "another transponder
            // 5".
            d.text = name.empty() ? Format("The box holds another %s %d than was written.",
                                           kTableNames[t], r + 1)
                                  : Format("The box holds another %s %d (\"%s\") than was written.",
                                           kTableNames[t], r + 1, name.c_str());
            return d;
        }
    }
    const std::vector<uint8_t>& config = written[TableImage::SystemConfig];
    const std::vector<uint8_t>& held = read[TableImage::SystemConfig];
    for (int i = 0; i < SYS_CONFIG_SIZE; ++i) {
        const auto at = static_cast<size_t>(i);
        // A shorter image counts as zero-padded to SYS_CONFIG_SIZE, so an empty image equals an
        // all-zero block.
        if ((at < config.size() ? config[at] : 0) != (at < held.size() ? held[at] : 0)) {
            d.same = false;
            d.table = 4;
            d.record = i;
            d.text = Format("The box holds another system configuration than was written (byte "
                            "%d differs).",
                            i);
            return d;
        }
    }
    return d;
}
