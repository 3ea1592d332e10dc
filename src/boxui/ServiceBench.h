#pragma once

#include "link/BenchJobs.h"
#include "link/PortFinder.h"
#include "uibase/WindowPrompts.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class CBenchRunner;
class Prompts;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTreeWidget;

// File > "Service Bench": one job on many boxes at once. The ports are ticked in a list of the
// system's serial ports (or added by name), the job and its file chosen, and a table follows
// each port's box, progress, rate, time left, state and transfer log while CBenchRunner runs
// one sovrek-cli per port. A window of the main window (in front of it), not modal. A write is
// asked about first, a database also with the main window's Check Database question.
class CServiceBench : public QWidget {
    Q_OBJECT
  public:
    enum Column { PORT, BOX, PROGRESS, RATE, LEFT, STATE, DETAILS, LOG, CANCEL, COLUMNS };

    explicit CServiceBench(Prompts& prompts, QWidget* parent = nullptr);

    CBenchRunner& Runner() const { return *m_Runner; }

    // Where the port list comes from (the system's serial ports by default).
    void SetPortSource(std::function<std::vector<SerialPortInfo>()> source);
    // How a folder is chosen (a folder dialog by default); nullopt: cancelled.
    void SetFolderChooser(std::function<std::optional<QString>(const QString& caption)> chooser);
    // How a transfer log is opened (by the desktop by default); false when nothing opened it.
    void SetLogOpener(std::function<bool(const QString& path)> opener);
    // Whether a database written is read back and compared (the main window's "Verify After
    // Writing"; on by default, as that is).
    void SetVerifyWrites(std::function<bool()> verify);

    // The port list anew; ticks and ports added by name stay.
    void RefreshPorts();
    // A port by its device name, ticked (listed first when it was not).
    void AddPort(const QString& device);
    void SelectUsbAdapters();
    QStringList CheckedPorts() const;
    void SetChecked(const QString& device, bool checked);

    void SetJob(BenchJob job);
    BenchJob Job() const;
    // The job's file or folder.
    void SetInput(const QString& path);
    // At most this many ports at a time (DEFAULT_BATCH_JOBS unless set).
    void SetLimit(int limit);
    int Limit() const;
    void Browse();

    // Starts the job on the ticked ports; false when something is missing (said in a box) or
    // the user did not confirm.
    bool Start();
    // Runs the failed and cancelled ports of the last run again, asked about as Start asks;
    // false when nothing started.
    bool RetryFailed();
    void CancelAll();
    // Opens a row's transfer log.
    void OpenLog(int row);
    // True when nothing runs, or the user agreed to cancel what runs (it is cancelled then).
    bool AskToStop();

    QTreeWidget* PortList() const { return m_Ports; }
    QTableWidget* Table() const { return m_Table; }
    QLabel* Summary() const { return m_Summary; }
    QPushButton* StartButton() const { return m_Start; }
    QPushButton* CancelAllButton() const { return m_CancelAll; }
    QPushButton* RetryButton() const { return m_Retry; }
    // A row's cancel and log buttons.
    QPushButton* CancelButton(int row) const;
    QPushButton* LogButton(int row) const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildPortBox(class QVBoxLayout* layout);
    void BuildJobBox(class QVBoxLayout* layout);
    void AddPortItem(const SerialPortInfo& port, bool checked, bool added);
    void ResetRows();
    void ShowRow(int row);
    void ShowSummary();
    void UpdateButtons();
    void JobChanged();
    void FitScreen();
    // Before `job` writes `input` to `boxes` boxes: the database check's question for a
    // database, then whether to start at all. True when the user agreed (or nothing is
    // written).
    bool ConfirmWrite(BenchJob job, const QString& input, int boxes);

    WindowPrompts m_Prompts;
    CBenchRunner* m_Runner;
    std::function<std::vector<SerialPortInfo>()> m_PortSource;
    std::function<std::optional<QString>(const QString&)> m_ChooseFolder;
    std::function<bool(const QString&)> m_OpenLog;
    std::function<bool()> m_VerifyWrites;
    // The job and input of the last run, which Retry Failed runs again.
    BenchJob m_RunJob = BenchJob::Connect;
    QString m_RunInput;
    QStringList m_Added; // ports added by name
    QTreeWidget* m_Ports = nullptr;
    QLineEdit* m_PortName = nullptr;
    QComboBox* m_Job = nullptr;
    QLabel* m_InputLabel = nullptr;
    QLineEdit* m_Input = nullptr;
    QPushButton* m_Browse = nullptr;
    QSpinBox* m_Limit = nullptr;
    QWidget* m_Setup = nullptr; // what may not change during a run
    QPushButton* m_Start = nullptr;
    QPushButton* m_CancelAll = nullptr;
    QPushButton* m_Retry = nullptr;
    QTableWidget* m_Table = nullptr;
    QLabel* m_Summary = nullptr;
};
