#pragma once

#include "ScriptedPrompts.h"
#include "app/SovrekApp.h"
#include "db/Database.h"
#include "db/StbInfo.h"

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// The whole application for a window test: its settings in a temporary folder (emptied for
// every start), prompts answered from a script, and the main window. A test class derives from
// it beside QObject (QObject first), starts the application in init() and stops it in
// cleanup().
class AppFixture {
  protected:
    // Fresh settings and prompts, then the window with `file` opened (none when empty);
    // whether the application started.
    bool StartApp(const QString& file = QString()) {
        PrepareApp();
        return LaunchApp(file);
    }
    // Fresh settings and prompts without the window yet, for a test that fills them first.
    void PrepareApp() {
        m_Settings =
            std::make_unique<QSettings>(m_Tmp.filePath("settings.ini"), QSettings::IniFormat);
        m_Settings->clear();
        m_Prompts = std::make_unique<ScriptedPrompts>();
    }
    // The window on the prepared settings and prompts with `file` opened (none when empty);
    // `setUp` runs on the application before it starts. Whether the application started.
    bool LaunchApp(const QString& file = QString(),
                   const std::function<void(CSovrekApp&)>& setUp = {}) {
        m_App = std::make_unique<CSovrekApp>(*m_Prompts, *m_Settings);
        if (setUp)
            setUp(*m_App);
        return m_App->InitInstance(file);
    }
    // The window goes; the tables and the box's information are empty again for the next test.
    void StopApp() {
        m_App.reset();
        ResetDatabaseState();
        ResetStbInfo();
    }

    QTemporaryDir m_Tmp;
    std::unique_ptr<QSettings> m_Settings;
    std::unique_ptr<ScriptedPrompts> m_Prompts;
    std::unique_ptr<CSovrekApp> m_App;
};
