#pragma once

#include <QObject>

class Prompts;

// The Help menu's way to the transfer logs.
class CTransferLogCommands : public QObject {
    Q_OBJECT
  public:
    CTransferLogCommands(Prompts& prompts, QObject* parent = nullptr)
        : QObject(parent), m_Prompts(prompts) {}

  public slots:
    // Help > "Open Last Transfer Log": the newest transfer log in the desktop's viewer, or a
    // box saying there is none yet.
    void OnOpenLastLog();
    // Help > "Show Logs Folder": the folder of the transfer logs in the file manager (made
    // first when no transfer has made it yet).
    void OnShowLogsFolder();

  private:
    Prompts& m_Prompts;
};
