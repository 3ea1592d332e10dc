#include "db/TableCompare.h"

#include "common/Format.h"
#include "db/Database.h"
#include "db/DatabaseDelta.h"

#include <cstring>

namespace {

const char* const kTableNames[] = {"satellite", "transponder", "TV channel", "radio channel"};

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
    struct Now {
        const uint8_t* bytes;
        int count;
        size_t size;
    };
    const Now now[] = {
        {reinterpret_cast<const uint8_t*>(g_SatTable), g_SatCount, SAT_RECORD_SIZE},
        {reinterpret_cast<const uint8_t*>(g_TpTable), g_TpCount, TP_RECORD_SIZE},
        {reinterpret_cast<const uint8_t*>(g_ChListHead[ID_CH_TV_SERVICE]),
         g_ChCount[ID_CH_TV_SERVICE], CH_RECORD_SIZE},
        {reinterpret_cast<const uint8_t*>(g_ChListHead[ID_CH_RADIO_SERVICE]),
         g_ChCount[ID_CH_RADIO_SERVICE], CH_RECORD_SIZE},
    };
    TableDifference d;
    for (int t = 0; t < 4; ++t) {
        const int want = expected.Count(t);
        if (now[t].count != want) {
            d.same = false;
            d.table = t;
            d.text = Format("The box holds %d %ss where %d were written.", now[t].count,
                            kTableNames[t], want);
            return d;
        }
        const uint8_t* sent = expected.TableBytes(t);
        for (int r = 0; r < want; ++r) {
            const size_t at = static_cast<size_t>(r) * now[t].size;
            if (std::memcmp(sent + at, now[t].bytes + at, now[t].size) == 0)
                continue;
            d.same = false;
            d.table = t;
            d.record = r;
            const std::string name = RecordName(t, sent + at);
            d.text = name.empty() ? Format("The box holds another %s %d than was written.",
                                           kTableNames[t], r + 1)
                                  : Format("The box holds another %s %d (\"%s\") than was written.",
                                           kTableNames[t], r + 1, name.c_str());
            return d;
        }
    }
    const uint8_t* config = expected.TableBytes(4);
    for (int i = 0; i < SYS_CONFIG_SIZE; ++i) {
        if (config[i] != g_SysConfig[i]) {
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
