// "Export CSV..." and "Import CSV..." in the User Database menu: the files written into the
// chosen folder, an edit made in them taken back as one undo step shown in the lists, and a
// refused import that lists the bad cell and leaves database and history as they were;
// "Import Satellites..." and "Export Satellites..." with a satellites.xml.

#include "editor/ExchangeCommands.h"
#include "AppFixture.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"
#include "document/SovrekDoc.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"
#include "uibase/ReportDialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

// Each test launches the app with a scripted folder chooser, writes a small sample database to
// disk, opens it, and then drives the exchange commands through their menu actions. The checks
// look at the stored database bytes, the undo stack, the lists and the prompts.
class ExchangeCommandsTest : public QObject, protected AppFixture {
    Q_OBJECT

    QStringList m_Folders;     // answers of the folder dialog, in turn (empty: cancel)
    // m_Folders is consumed from the front, one entry per folder dialog. When the queue runs out,
    // the chooser answers as if cancelled, just as it does for an empty entry.
    QStringList m_FolderAsked; // captions it was shown with

    // The folder chooser must be installed before any command runs. The sample is then stored to a
    // file and the in-memory state reset, so the document the test works on is the one read back
    // from that file.
    void StartWithSample() {
        QVERIFY(LaunchApp());
        auto* commands = m_App->Frame()->findChild<CExchangeCommands*>();
        QVERIFY(commands);
        commands->SetFolderChooser([this](const QString& caption) -> std::optional<QString> {
            m_FolderAsked << caption;
            const QString answer = m_Folders.isEmpty() ? QString() : m_Folders.takeFirst();
            // An empty answer becomes std::nullopt, which the commands take as a cancelled dialog.
            if (answer.isEmpty())
                return std::nullopt;
            return answer;
        });
        MakeSampleDatabase(SAMPLE_SMALL);
        const QString path = m_Tmp.filePath("sample.UDB");
        QVERIFY(StoreUdbFile(path.toStdString()).Ok());
        ResetDatabaseState();
        QVERIFY(m_App->OpenDocumentFile(path));
    }
    // trigger() runs the command before returning, including any modal dialog it opens, so results
    // can be checked on the next line.
    void Trigger(int id) { m_App->Frame()->Action(id)->trigger(); }
    QUndoStack* Stack() { return m_App->Document()->History().Stack(); }
    // Reads the displayed text of a list cell, so a check sees what the view shows rather than the
    // database.
    QString ListCell(int list, int row, int column) {
        QAbstractItemModel* model = m_App->View()->List(list)->model();
        return model->index(row, column).data().toString();
    }
    // Replaces one line of a file (from 1).
    static void ReplaceLine(const QString& path, int line, const QString& text) {
        // QVERIFY here only returns from this helper, so a failed open stops the rewrite but not
        // the calling test. The line number must exist in the file, or the index goes out of
        // range.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        // The files end their lines in "\r\n", so splitting on '\n' leaves a '\r' on each line.
        // The replacement is given without one, and it is put back here to keep the line endings
        // unchanged.
        lines[line - 1] = text.toUtf8() + "\r";
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines.join('\n'));
    }

  private slots:
    // Both folder lists are cleared so no queued answer or recorded caption carries over from the
    // previous test.
    void init() {
        PrepareApp();
        m_Folders.clear();
        m_FolderAsked.clear();
    }
    void cleanup() { StopApp(); }

    // The menu text is compared together with its '&' mnemonic marker.
    void theMenuHasTheCommands() {
        StartWithSample();
        QList<QAction*> actions = m_App->Frame()->DatabaseMenu()->actions();
        QVERIFY(actions.contains(m_App->Frame()->Action(ID_EXPORT_CSV)));
        QVERIFY(actions.contains(m_App->Frame()->Action(ID_IMPORT_CSV)));
        QCOMPARE(m_App->Frame()->Action(ID_EXPORT_CSV)->text(), QString("&Export CSV..."));
        QCOMPARE(m_App->Frame()->Action(ID_IMPORT_CSV)->text(), QString("&Import CSV..."));
        QVERIFY(actions.contains(m_App->Frame()->Action(ID_IMPORT_SATELLITES)));
        QVERIFY(actions.contains(m_App->Frame()->Action(ID_EXPORT_SATELLITES)));
    }

    void anEditInTheFilesComesBackAsOneUndoStep() {
        StartWithSample();
        const QString dir = m_Tmp.filePath("csv");
        // Two answers are queued because export and import each ask for a folder.
        m_Folders << dir << dir;
        Trigger(ID_EXPORT_CSV);
        QCOMPARE(m_FolderAsked, QStringList({"Export CSV"}));
        QVERIFY(QFile::exists(dir + "/radio.csv"));
        // A byte image of the whole database, taken before the import, so the undo can be checked
        // for exact restoration.
        const std::vector<uint8_t> before = BuildUdbImage();

        // TV channel 3 renamed in a spreadsheet, in Korean.
        const QString tvCsv = dir + "/tv.csv";
        QFile file(tvCsv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString row = QString::fromUtf8(file.readAll().split('\n')[3]).trimmed();
        file.close();
        QVERIFY(row.startsWith("3,Movie Max,"));
        row.replace("Movie Max", QString::fromUtf8("\xED\x95\x9C\xEA\xB8\x80 Max"));
        ReplaceLine(tvCsv, 4, row);

        Trigger(ID_IMPORT_CSV);
        QVERIFY(m_Prompts->boxes.isEmpty());
        // The stored name is compared as the bytes the database keeps, which differ from the UTF-8
        // bytes written into the CSV.
        QCOMPARE(g_ChListHead[ID_CH_TV_SERVICE][2].name(), std::string("\xC7\xD1\xB1\xDB Max"));
        QCOMPARE(Stack()->count(), 1);
        QCOMPARE(Stack()->undoText(), QString("Import CSV"));
        QVERIFY(m_App->Document()->IsModified());
        QCOMPARE(m_App->Frame()->statusBar()->currentMessage(),
                 QString("Import CSV: 1 records changed."));
        QCOMPARE(ListCell(LIST_TV, 2, 1), QString::fromUtf8("\xED\x95\x9C\xEA\xB8\x80 Max"));

        // After undo, the byte image must match, and the document must count as unmodified again.
        Stack()->undo();
        QVERIFY(BuildUdbImage() == before);
        QCOMPARE(ListCell(LIST_TV, 2, 1), QString("Movie Max"));
        QVERIFY(!m_App->Document()->IsModified());
    }

    void aBadCellIsNamedAndNothingChanges() {
        StartWithSample();
        const QString dir = m_Tmp.filePath("bad");
        // Export writes the files, and the second folder answer is for the import.
        m_Folders << dir << dir;
        Trigger(ID_EXPORT_CSV);
        const std::vector<uint8_t> before = BuildUdbImage();
        ReplaceLine(dir + "/satellites.csv", 3,
                    "2,Hotbird,x,Quad,Off,1,2,None,14/18V,0V,Auto,"
                    "Off,0,0");
        Trigger(ID_IMPORT_CSV);
        QCOMPARE(m_Prompts->boxes.size(), 1);
        QCOMPARE(m_Prompts->boxes[0].caption, QString("Import CSV"));
        QVERIFY2(m_Prompts->boxes[0].text.contains(
                     QString::fromUtf8("satellites.csv line 3, column 4 (LNB Type): "
                                       "\xE2\x80\x9CQuad\xE2\x80\x9D is not one of Universal, "
                                       "Single, OCS, Wideband")),
                 qPrintable(m_Prompts->boxes[0].text));
        // A refused import leaves the database bytes, the undo stack and the modified flag
        // untouched.
        QVERIFY(BuildUdbImage() == before);
        QCOMPARE(Stack()->count(), 0);
        QVERIFY(!m_App->Document()->IsModified());
    }

    void satellitesFromAListAreOneUndoStepAndTheReportIsShown() {
        StartWithSample();
        const std::vector<uint8_t> before = BuildUdbImage();
        const int sats = g_SatCount;
        const QString xml = m_Tmp.filePath("new.xml");
        QFile file(xml);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A C band transponder gives the new satellite a C band LNB: the Ku band one is added
        // with a remark. Thirty circular ones make a report longer than any message box.
        QByteArray text = "<satellites>\n"
                          "<sat name=\"Eutelsat 7B\" flags=\"0\" position=\"70\">\n"
                          "<transponder frequency=\"10721000\" symbol_rate=\"22000000\" "
                          "polarization=\"0\" fec_inner=\"3\"/>\n"
                          "<transponder frequency=\"3700000\" symbol_rate=\"22000000\" "
                          "polarization=\"0\" fec_inner=\"3\"/>\n";
        for (int i = 0; i < 30; ++i)
            text += "<transponder frequency=\"" + QByteArray::number(11000000 + 1000 * i) +
                    "\" symbol_rate=\"30000000\" polarization=\"3\" fec_inner=\"3\"/>\n";
        file.write(text + "</sat>\n</satellites>\n");
        file.close();
        m_Prompts->files.push_back(xml);
        // The report: a dialog of its own, every line in a read-only text, within the screen.
        QString report, copied, caption;
        bool readOnly = false, withinScreen = false;
        // A zero-delay timer queued before Trigger fires inside the modal dialog's own event loop.
        // It reads the report and then closes the dialog so that Trigger can return.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<CReportDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            caption = dialog->windowTitle();
            report = dialog->View()->toPlainText();
            readOnly = dialog->View()->isReadOnly();
            // boundedTo returns the dialog size unchanged only when the dialog fits the available
            // screen area in both width and height.
            withinScreen = dialog->screen()->availableGeometry().size().boundedTo(dialog->size()) ==
                           dialog->size();
            // The clipboard is cleared first, so any text found afterwards must have come from the
            // Copy button.
            QApplication::clipboard()->clear();
            dialog->CopyButton()->click();
            copied = QApplication::clipboard()->text();
            dialog->reject();
        });
        Trigger(ID_IMPORT_SATELLITES);
        QCOMPARE(g_SatCount, sats + 1);
        QCOMPARE(Stack()->count(), 1);
        QCOMPARE(Stack()->undoText(), QString("Import Satellites"));
        QCOMPARE(m_App->View()->List(LIST_SAT)->model()->rowCount(), sats + 1);
        QCOMPARE(ListCell(LIST_SAT, sats, 1), QString("Eutelsat 7B"));
        QVERIFY2(m_Prompts->boxes.isEmpty(), qPrintable(m_Prompts->boxes.value(0).text));
        QCOMPARE(caption, QString("Import Satellites"));
        // "2 transponders added" counts the Ku-band and the C-band one; the 30 circular ones are
        // all left out.
        QVERIFY2(report.startsWith("1 satellites and 2 transponders added, 0 transponders there "
                                   "already, 0 differing, 30 left out."),
                 qPrintable(report));
        for (int i = 0; i < 30; ++i) {
            const QString line = QString("%1 MHz R 30000 kS/s (line %2): left out: circular "
                                         "polarisation (right) the box has no code for.")
                                     .arg(11000 + i)
                                     .arg(5 + i);
            QVERIFY2(report.contains(line), qPrintable(line));
        }
        // position="70" is shown as 7.0E, and 10721000 kHz with 22000000 symbols/s as 10721 MHz
        // and 22000 kS/s. The C-band transponder gave the satellite the Single LNB, so this one is
        // outside its band.
        QVERIFY2(report.contains("\"Eutelsat 7B\" (7.0E): transponder 10721 MHz H 22000 kS/s "
                                 "(line 3): added, but outside its LNB's band (Single, local "
                                 "oscillator 5150 MHz: 3000-4200 MHz)."),
                 qPrintable(report));
        // No "(n more)" style cut-off may appear: the dialog must hold every line of the report.
        QVERIFY2(!report.contains("more)"), qPrintable(report));
        QVERIFY(readOnly);
        QVERIFY(withinScreen);
        QCOMPARE(copied, report);

        Stack()->undo();
        QVERIFY(BuildUdbImage() == before);
        QCOMPARE(m_App->View()->List(LIST_SAT)->model()->rowCount(), sats);

        // A malformed list: its line and reason, no step.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<satellites>\n<sat name=\"x\" position=\"1\">\n</sats>\n");
        file.close();
        m_Prompts->files.push_back(xml);
        Trigger(ID_IMPORT_SATELLITES);
        QCOMPARE(m_Prompts->boxes.size(), 1);
        QCOMPARE(m_Prompts->boxes[0].text, xml + " line 3: Start-end tags mismatch");
        QVERIFY(BuildUdbImage() == before);
        // canUndo is checked instead of count(), because the step undone above still counts in
        // count().
        QVERIFY(!Stack()->canUndo());
    }

    void satellitesAreExportedAsAList() {
        StartWithSample();
        const QString xml = m_Tmp.filePath("out.xml");
        m_Prompts->files.push_back(xml);
        // What the format cannot hold (the sample's FEC codes without one) is a report too.
        QString report;
        // The timer is set up as in the import test. The export report is read through Text()
        // together with the window title.
        QTimer::singleShot(0, this, [&] {
            if (auto* dialog = qobject_cast<CReportDialog*>(QApplication::activeModalWidget())) {
                report = dialog->windowTitle() + "\n" + dialog->Text();
                dialog->reject();
            }
        });
        Trigger(ID_EXPORT_SATELLITES);
        QVERIFY2(report.startsWith("Export Satellites\nWritten, except:\n\"Eutelsat W2\": TP ID "),
                 qPrintable(report));
        QFile file(xml);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("<sat name=\"Astra 1\" flags=\"0\" position="));
        QVERIFY(text.contains("<transponder frequency="));
        // Exporting reads the database only, so the history stays empty.
        QCOMPARE(Stack()->count(), 0);
    }

    void aCancelledFolderDialogDoesNothing() {
        StartWithSample();
        // Two empty answers cancel both dialogs. The recorded captions show that each command
        // still asked, and nothing else happened.
        m_Folders << QString() << QString();
        Trigger(ID_EXPORT_CSV);
        Trigger(ID_IMPORT_CSV);
        QCOMPARE(m_FolderAsked, QStringList({"Export CSV", "Import CSV"}));
        QVERIFY(m_Prompts->boxes.isEmpty());
        QCOMPARE(Stack()->count(), 0);
    }
};

QTEST_MAIN(ExchangeCommandsTest)
#include "ExchangeCommandsTest.moc"
