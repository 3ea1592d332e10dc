/*
 * Reads and writes the link port's two settings values, `Port` and `Device`, through whatever
 * settings object the CPortStore was given. Write flushes with sync, so a stored port reaches
 * permanent storage at once and not only when the object is destroyed.
 */
#include "boxui/PortStore.h"

namespace {
const QString PORT_KEY = QStringLiteral("Port");
const QString DEVICE_KEY = QStringLiteral("Device");
} // namespace

std::unique_ptr<QSettings> OpenPortSettings() {
    return std::make_unique<QSettings>(QStringLiteral("XWJ"), QStringLiteral("SOVREK"));
}

StoredPort CPortStore::Read() const {
    StoredPort stored;
    const QVariant port = m_Settings.value(PORT_KEY);
    // A `Port` value that is missing or cannot become text leaves `stored.port` at its default; a
    // missing `Device` reads as an empty path.
    if (port.isValid() && port.canConvert<QString>())
        stored.port = port.toString().toStdString();
    stored.device = m_Settings.value(DEVICE_KEY).toString().toStdString();
    return stored;
}

void CPortStore::Write(const LinkPort& port) {
    m_Settings.setValue(PORT_KEY, port.number);
    if (port.device.empty())
        m_Settings.remove(DEVICE_KEY);
    else
        m_Settings.setValue(DEVICE_KEY, QString::fromStdString(port.device));
    m_Settings.sync();
}
