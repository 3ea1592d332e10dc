#include "db/BoxWrite.h"

#include "db/Database.h"
#include "db/DatabaseImage.h"
#include "db/UdbFile.h"

#include <cmath>

int DatabaseReadSeconds(int satellites, int transponders, int tvChannels, int radioChannels) {
    // 11520 bytes a second on the line, a few per cent of block framing, and the pauses of the
    // handshake and between the five tables.
    const double bytes = static_cast<double>(
        UdbFileSize(satellites, transponders, tvChannels, radioChannels) - UDB_HEADER_SIZE);
    return static_cast<int>(std::lround(bytes * 1.03 / 11520.0 + 5.0));
}

bool KeepBackup(const BoxWriteOptions& options, bool uploaded, const DatabaseImages& box,
                std::string_view identity, std::time_t now, std::string& path, std::string& error) {
    if (!uploaded) {
        error = "The box's database could not be read, so no backup was made.";
        return false;
    }
    char version[DATA_VERSION_LEN + 1];
    SetFixedText(version, box.dataVersion);
    if (!StoreBackup(options.folder, identity, options.station, options.run, now,
                     BuildUdbImage(box, version), path, error))
        return false;
    PruneBackups(options.folder, identity, options.station, options.keep, options.run,
                 options.spared);
    return true;
}
