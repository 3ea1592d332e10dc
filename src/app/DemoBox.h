#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// `sovrek --demo`: the simulated box on a pseudo-terminal, holding a sample database, so the
// tool can be tried without a box. It ends with the application.
class DemoBox {
  public:
    DemoBox() = default;
    ~DemoBox();

    // Writes the sample database, starts stb-sim (beside this program, in the build tree's
    // tools folder, or on PATH; never through a shell) and waits for its pty.
    bool Start(QString* error);
    QString Device() const { return m_Device; }
    QString SampleDatabase() const;
    // Where the sample database and what the box receives are kept until the program ends.
    QString Folder() const { return m_Dir.path(); }

  private:
    QTemporaryDir m_Dir;
    QProcess m_Process;
    QString m_Device;
};
