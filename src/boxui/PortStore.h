#pragma once

#include "link/LinkOperation.h"
#include "prep/PortSetting.h"

#include <QSettings>

#include <memory>

// The application's own settings object for the port: organisation "XWJ", application
// "SOVREK" (user scope).
std::unique_ptr<QSettings> OpenPortSettings();

// Reads and writes the values `Port` and `Device` of a settings object. The object is passed
// in, so tests use an ini file.
class CPortStore {
  public:
    explicit CPortStore(QSettings& settings) : m_Settings(settings) {}

    StoredPort Read() const;
    // `Port` takes the number; `Device` the path, or is removed when there is none.
    void Write(const LinkPort& port);

  private:
    QSettings& m_Settings;
};
