#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// `sovrek --demo`: the simulated box on a pseudo-terminal, holding a sample database, so the
// tool can be tried without a box. It ends with the application, also when the application
// is killed: the box is tied to our life, and a folder a killed run left behind is removed by
// the next demo.
class DemoBox {
  public:
    DemoBox();
    ~DemoBox();

    // Writes the sample database, starts stb-sim (beside this program, in the build tree's
    // tools folder, in the installation's helper folder, or on PATH; never through a shell)
    // and waits for its pty.
    bool Start(QString* error);
    QString Device() const { return m_Device; }
    QString SampleDatabase() const;
    // Where the sample database and what the box receives are kept until the program ends.
    QString Folder() const { return m_Dir.path(); }

    // The folders' names start with this, followed by the owner's process id and a dash.
    static QString FolderPrefix();
    // Removes the demo folders in `parent` whose owner (the process id in the name) is gone
    // and that belong to this user; returns how many went.
    static int RemoveStaleFolders(const QString& parent);

  private:
    QTemporaryDir m_Dir;
    QProcess m_Process;
    QString m_Device;
};
