#include "db/BoxWrite.h"

#include "db/Database.h"

#include <cstring>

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
    } else if (StoreBackup(m_Options.folder, identity, now, path, error)) {
        kept = true;
        PruneBackups(m_Options.folder, identity, m_Options.keep);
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
