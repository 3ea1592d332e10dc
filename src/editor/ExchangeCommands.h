#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CSovrekDoc;
class CSovrekView;
class Prompts;
class QWidget;

// The User Database menu's exchange with other programs' files: "Export CSV..." writes the
// four lists as CSV files into a folder, "Import CSV..." takes such files back onto the open
// database as one step of the undo history (a refused import changes nothing and lists why).
// "Import Satellites..." adds the satellites and transponders of a satellites.xml the database
// lacks, as one step, and shows what it did and left out, every line of it in a report the user
// can scroll and copy; "Export Satellites..." writes one (and reports what the format cannot
// hold the same way).
class CExchangeCommands : public QObject {
    Q_OBJECT
  public:
    // Asks for a folder (caption given); nullopt when cancelled.
    using FolderChooser = std::function<std::optional<QString>(const QString& caption)>;

    // A child of `window`, over which its dialogs open.
    CExchangeCommands(Prompts& prompts, CSovrekDoc& doc, CSovrekView& view, QWidget& window);

    // Shows a report of many lines under its head (a scrollable, copyable dialog).
    using ReportShower =
        std::function<void(const QString& caption, const QString& head, const QStringList& lines)>;

    // The folder dialog (tests answer from a script).
    void SetFolderChooser(FolderChooser chooser) { m_ChooseFolder = std::move(chooser); }
    // The report dialog (tests read the report from here).
    void SetReportShower(ReportShower shower) { m_ShowReport = std::move(shower); }

  public slots:
    void OnExportCsv();
    void OnImportCsv();
    void OnImportSatellites();
    void OnExportSatellites();

  signals:
    // A short note for the status bar.
    void StatusMessage(const QString& text);

  private:
    void ShowError(const QString& text, const QString& caption);

    Prompts& m_Prompts;
    CSovrekDoc& m_Doc;
    CSovrekView& m_View;
    FolderChooser m_ChooseFolder;
    ReportShower m_ShowReport;
};
