#include "db/BoxWrite.h"

#include "db/Database.h"
#include "db/UdbFile.h"

#include <cmath>

#include <cstring>

int DatabaseReadSeconds(int satellites, int transponders, int tvChannels, int radioChannels) {
    // 11520 bytes a second on the line, a few per cent of block framing, and the pauses of the
    // handshake and between the five tables.
    const double bytes = static_cast<double>(
        UdbFileSize(satellites, transponders, tvChannels, radioChannels) - UDB_HEADER_SIZE);
    return static_cast<int>(std::lround(bytes * 1.03 / 11520.0 + 5.0));
}

CBoxWrite::CBoxWrite(BoxWriteOptions options) : m_Options(std::move(options)) {}

void CBoxWrite::Begin() {
    m_Original = std::make_unique<CDatabaseSnapshot>();
    m_Written.reset();
}

void CBoxWrite::BeforeBackup() {
    ClearDatabase();
}

bool CBoxWrite::AfterBackup(bool uploaded, std::string_view identity, std::time_t now,
                            std::string& path, std::string& error) {
    bool kept = false;
    if (!uploaded) {
        error = "The box's database could not be read, so no backup was made.";
    } else if (StoreBackup(m_Options.folder, identity, m_Options.station, m_Options.run, now, path,
                           error)) {
        kept = true;
        PruneBackups(m_Options.folder, identity, m_Options.station, m_Options.keep, m_Options.run,
                     m_Options.spared);
    }
    // The box's own block, as it arrived, goes out instead of the file's.
    uint8_t boxConfig[SYS_CONFIG_SIZE];
    std::memcpy(boxConfig, g_SysConfig, sizeof boxConfig);
    m_Original->Restore();
    if (uploaded && m_Options.keepConfig)
        std::memcpy(g_SysConfig, boxConfig, sizeof boxConfig);
    return kept;
}

void CBoxWrite::BeforeVerify() {
    // What was written is what the read-back is compared with.
    m_Written = std::make_unique<CDatabaseSnapshot>();
    ClearDatabase();
}

TableDifference CBoxWrite::AfterVerify(bool uploaded) {
    TableDifference d;
    if (!m_Written)
        return d;
    if (!uploaded) {
        d.same = false;
        d.text = "The database could not be read back from the box.";
        return d;
    }
    return CompareWithSnapshot(*m_Written);
}

void CBoxWrite::End() {
    if (m_Original)
        m_Original->Restore();
}
