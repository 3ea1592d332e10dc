/*
 * Runs the four exchange commands of the menu. Each command first commits pending edits, then asks
 * for a folder or a file: folders come through the replaceable m_ChooseFolder, files through
 * Prompts. It then calls the core's CSV or satellites.xml routine with the path from
 * EncodeLocalPath. Both imports run inside one History().Record step. A failure shows a warning
 * through ShowError and ends the command; long reports go through the replaceable m_ShowReport,
 * and a success ends with a StatusMessage.
 */
#include "editor/ExchangeCommands.h"

#include "db/CsvExchange.h"
#include "db/SatellitesXml.h"
#include "document/SovrekDoc.h"
#include "editor/SovrekView.h"
#include "uibase/LocalPath.h"
#include "uibase/Prompts.h"
#include "uibase/ReportDialog.h"
#include "uibase/Translations.h"

#include <QCoreApplication>
#include <QFileDialog>

namespace {

// Problems shown in the box; the rest are counted.
constexpr int MAX_SHOWN_ERRORS = 20;

QString XmlFilter() {
    return QCoreApplication::translate("ExchangeCommands",
                                       "Satellite lists (*.xml)|*.xml| All files (*.*)|*.*||");
}

// Lines of a report under a head, the first MAX_SHOWN_ERRORS of them.
QString ReportText(const QString& head, const std::vector<std::string>& lines) {
    QString text = head;
    const int count = static_cast<int>(lines.size());
    for (int i = 0; i < count && i < MAX_SHOWN_ERRORS; ++i)
        text += QLatin1Char('\n') + QString::fromStdString(lines[static_cast<size_t>(i)]);
    if (count > MAX_SHOWN_ERRORS)
        text += QCoreApplication::translate("ExchangeCommands", "\n(%1 more)")
                    .arg(count - MAX_SHOWN_ERRORS);
    return text;
}

// The core's report lines in the user's language.
QStringList TranslatedLines(const std::vector<std::string>& lines) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        out << TranslateMessage(QString::fromStdString(line));
    return out;
}

std::optional<QString> ExistingFolderDialog(QWidget* parent, const QString& caption) {
    const QString dir = QFileDialog::getExistingDirectory(parent, caption);
    // A cancelled dialog gives an empty string. That becomes nullopt, and each command then
    // returns without doing anything.
    if (dir.isEmpty())
        return std::nullopt;
    return dir;
}

} // namespace

// Both dialogs open over `frame`, which is also this object's parent, so the lambdas' references
// to it last as long as the commands. Tests replace the two lambdas through SetFolderChooser and
// SetReportShower.
CExchangeCommands::CExchangeCommands(Prompts& prompts, CSovrekDoc& doc, CSovrekView& view,
                                     QWidget& frame)
    : QObject(&frame), m_Prompts(prompts), m_Doc(doc), m_View(view),
      m_ChooseFolder(
          [&frame](const QString& caption) { return ExistingFolderDialog(&frame, caption); }),
      m_ShowReport([&frame](const QString& caption, const QString& head, const QStringList& lines) {
          CReportDialog::Show(caption, head, lines, &frame);
      }) {}

void CExchangeCommands::ShowError(const QString& text, const QString& caption) {
    m_Prompts.Message(text, caption, Prompts::Buttons::Ok, Prompts::Icon::Warning);
}

void CExchangeCommands::OnExportCsv() {
    // Pending edits are committed before the folder is chosen, so they are part of what is
    // written.
    m_Doc.CommitEdits();
    const std::optional<QString> dir =
        m_ChooseFolder(QCoreApplication::translate("ExchangeCommands", "Export CSV"));
    if (!dir)
        return;
    if (CResult<> exported = ExportCsvFiles(EncodeLocalPath(*dir).toStdString()); !exported) {
        ShowError(Translate(exported.Error()),
                  QCoreApplication::translate("ExchangeCommands", "Export CSV"));
        return;
    }
    emit StatusMessage(
        QCoreApplication::translate("ExchangeCommands", "Exported the four lists to %1").arg(*dir));
}

void CExchangeCommands::OnImportCsv() {
    m_Doc.CommitEdits();
    const std::optional<QString> dir =
        m_ChooseFolder(QCoreApplication::translate("ExchangeCommands", "Import CSV"));
    if (!dir)
        return;
    const std::string path = EncodeLocalPath(*dir).toStdString();
    // Written by the lambda inside Record and read only after Record returns.
    CsvImportResult result;
    // The lists follow the step's announcement.
    m_Doc.History().Record(QCoreApplication::translate("ExchangeCommands", "Import CSV"),
                           [&] { result = ImportCsvFiles(path); });
    // A refused import lists up to MAX_SHOWN_ERRORS of its errors under the head and sends no
    // status message.
    if (!result.ok) {
        const QString text =
            ReportText(QCoreApplication::translate("ExchangeCommands", "Nothing was imported:\n"),
                       result.errors);
        ShowError(text, QCoreApplication::translate("ExchangeCommands", "Import CSV"));
        return;
    }
    // result.changed holds one count per list, and the status line gives their sum. For example,
    // {3, 0, 2, 0} reads "5 records changed", and all zeros read "nothing to change".
    int changed = 0;
    for (int n : result.changed)
        changed += n;
    emit StatusMessage(
        changed == 0
            ? QCoreApplication::translate("ExchangeCommands", "Import CSV: nothing to change.")
            : QCoreApplication::translate("ExchangeCommands", "Import CSV: %1 records changed.")
                  .arg(changed));
}

void CExchangeCommands::OnImportSatellites() {
    m_Doc.CommitEdits();
    const std::optional<QString> file =
        m_Prompts.OpenFile(XmlFilter(), QStringLiteral("xml"), QStringLiteral("satellites.xml"));
    if (!file)
        return;
    const std::string path = EncodeLocalPath(*file).toStdString();
    // The same pattern as the CSV import, here with a default-constructed second argument.
    SatellitesImport result;
    // The lists follow the step's announcement.
    m_Doc.History().Record(QCoreApplication::translate("ExchangeCommands", "Import Satellites"),
                           [&] { result = ImportSatellitesFile(path, {}); });
    if (!result.ok) {
        ShowError(QString::fromStdString(result.error),
                  QCoreApplication::translate("ExchangeCommands", "Import Satellites"));
        return;
    }
    // The head carries the five counts; the report lines below it give the details, translated.
    const QString head =
        QCoreApplication::translate(
            "ExchangeCommands",
            "%1 satellites and %2 transponders added, %3 transponders there already, "
            "%4 differing, %5 left out.\n")
            .arg(result.satellitesAdded)
            .arg(result.transpondersAdded)
            .arg(result.transpondersPresent)
            .arg(result.transpondersDiffering)
            .arg(result.transpondersLeftOut);
    m_ShowReport(QCoreApplication::translate("ExchangeCommands", "Import Satellites"), head,
                 TranslatedLines(result.report));
}

void CExchangeCommands::OnExportSatellites() {
    m_Doc.CommitEdits();
    const std::optional<QString> file =
        m_Prompts.SaveFile(XmlFilter(), QStringLiteral("xml"), QStringLiteral("satellites.xml"));
    if (!file)
        return;
    // The export fills this with what it could not write as is.
    std::vector<std::string> notes;
    if (CResult<> exported = ExportSatellitesFile(EncodeLocalPath(*file).toStdString(), notes);
        !exported) {
        ShowError(Translate(exported.Error()),
                  QCoreApplication::translate("ExchangeCommands", "Export Satellites"));
        return;
    }
    // Notes do not stop the export: the file is written, the notes are shown in a report, and the
    // status message still follows.
    if (!notes.empty()) {
        m_ShowReport(QCoreApplication::translate("ExchangeCommands", "Export Satellites"),
                     QCoreApplication::translate("ExchangeCommands", "Written, except:"),
                     TranslatedLines(notes));
    }
    emit StatusMessage(
        QCoreApplication::translate("ExchangeCommands", "Exported the satellites to %1")
            .arg(*file));
}
