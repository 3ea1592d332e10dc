/*
 * CSovrekApp owns the document and builds the main window around it. The constructor reads the
 * recent-file list from the settings. InitInstance creates the frame and view, ties them to the
 * document through ConnectWindow, creates the command sets and the box link, wires the menu
 * actions, starts an idle refresh and restores the window's geometry. The File commands go through
 * SaveModified and OpenDocumentFile, and each successful open or save updates the recent list,
 * which StoreRecentFiles writes to the settings and the frame's menu. The event filter on the
 * frame turns a close request into the save question. m_Frame and m_View are null until
 * InitInstance runs.
 */
#include "app/SovrekApp.h"

#include "app/AboutDlg.h"
#include "app/CommandIds.h"
#include "app/DemoBox.h"
#include "app/MainFrame.h"
#include "app/WindowPlacement.h"
#include "boxui/BenchCommands.h"
#include "boxui/DownloadFindings.h"
#include "boxui/LinkCommands.h"
#include "boxui/PortChooser.h"
#include "boxui/PortStore.h"
#include "boxui/TransferLogCommands.h"
#include "common/OutputFile.h"
#include "db/Database.h"
#include "db/DatabaseFindings.h"
#include "db/FdbExport.h"
#include "db/StbInfo.h"
#include "document/SovrekDoc.h"
#include "editor/CompareCommands.h"
#include "editor/EditCommands.h"
#include "editor/ExchangeCommands.h"
#include "editor/FindingsDock.h"
#include "editor/ListCtrlEx.h"
#include "editor/PrintCommands.h"
#include "editor/SovrekView.h"
#include "uibase/GuideCommands.h"
#include "uibase/LocalPath.h"
#include "uibase/Prompts.h"
#include "uibase/Translations.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>

namespace {
// At most four recent files are kept, in the settings slots File1 to File4.
constexpr int kRecentCount = 4;

// A recent file as the settings keep it: plain text when the name is UTF-8, as every name was
// kept before; otherwise the name's bytes, because QSettings writes text as UTF-8 and replaces
// the characters that stand for bytes that are not UTF-8 (app/LocalPath.h).
QVariant RecentFileSetting(const QString& path) {
    // When the encoded name reads back as the same text it is stored as a string; otherwise it is
    // stored as a byte array, which RecentFileFromSetting recognises by its type.
    const QByteArray name = EncodeLocalPath(path);
    if (QString::fromUtf8(name) == path)
        return path;
    return name;
}

QString RecentFileFromSetting(const QVariant& value) {
    // Byte arrays are turned back into a path by DecodeLocalPath; anything else, including a
    // missing key, is read as a string, and a missing key gives an empty name.
    if (value.typeId() == QMetaType::QByteArray)
        return DecodeLocalPath(value.toByteArray());
    return value.toString();
}

// True when `path` lies in `folder` or below it.
bool IsInside(const QString& path, const QString& folder) {
    // An empty folder, the case when no demo folder was set, contains nothing.
    if (folder.isEmpty())
        return false;
    // With folder /tmp/demo, /tmp/demo/a.udb gives "a.udb" (inside) and /tmp/other.udb gives
    // "../other.udb" (outside); a path that cannot be reached relatively comes back absolute and
    // also counts as outside.
    const QString relative = QDir(folder).relativeFilePath(QFileInfo(path).absoluteFilePath());
    return relative != QLatin1String("..") && !relative.startsWith(QLatin1String("../")) &&
           !QDir::isAbsolutePath(relative);
}
} // namespace

// The document is created here, before any window exists, and is destroyed after the frame.
CSovrekApp::CSovrekApp(Prompts& prompts, QSettings& settings)
    : m_Prompts(prompts), m_Settings(settings), m_Doc(std::make_unique<CSovrekDoc>(prompts)) {
    // Empty slots are skipped, so a gap in the stored list closes up rather than leaving a blank
    // entry.
    for (int i = 1; i <= kRecentCount; ++i) {
        const QString f = RecentFileFromSetting(
            m_Settings.value(QStringLiteral("Recent File List/File%1").arg(i)));
        if (!f.isEmpty())
            m_Recent << f;
    }
}

CSovrekApp::~CSovrekApp() {
    // The link commands and the port chooser were given the frame at construction, so they are
    // destroyed before the frame is deleted.
    m_LinkCommands.reset();
    m_PortChooser.reset();
    // An editor still open over a cell stores its value while the window is taken down; by
    // then the frame is half gone and must hear nothing more from the view.
    if (m_View && m_Frame)
        QObject::disconnect(m_View, nullptr, m_Frame, nullptr);
    // Deleting the frame also deletes its children: the view, the command sets and the idle timer.
    delete m_Frame;
}

void CSovrekApp::ConnectWindow(CSovrekDoc& doc, CMainFrame& frame, CSovrekView& view) {
    frame.SetView(&view);
    // Each tab change refills the filter bar's combos for the tab now shown.
    connect(&view, &CSovrekView::TabChanged, frame.FilterBar(), &CFilterBar::FillCombos);

    // The document outlives the window when the application ends.
    const QPointer<CSovrekView> lists(&view);
    // The QPointer becomes null once the view is destroyed, so the check then reports no pending
    // edits instead of touching a deleted view.
    doc.SetPendingEdits([lists] { return lists && lists->AnyListModified(); });
    // Before the document acts on its data, a cell editor still open writes its value into the
    // list.
    connect(&doc, &CDocumentBase::CommitRequested, &view, &CSovrekView::CommitOpenEditor);
    connect(&doc, &CSovrekDoc::TablesChanged, &view, &CSovrekView::OnTablesChanged);
    // An undone or redone step shows the rows it was made on.
    connect(&doc.History(), &CEditHistory::SelectionRestored, &view, &CSovrekView::ShowRecords);
    // Resetting the filters clears the frame's selections and then refills the combos for the
    // current tab.
    connect(&view, &CSovrekView::FiltersReset, &frame, [&frame, &view] {
        frame.ResetFilterSelections();
        frame.FillFilterCombos(view.CurrentTab());
    });
    // Shown for ten seconds, e.g. "Name set on 5 rows; 3 changed."
    connect(&view, &CSovrekView::FieldSetOnRows, &frame,
            [&frame](const QString& column, int rows, int changed) {
                frame.statusBar()->showMessage(
                    QCoreApplication::translate("SovrekApp", "%1 set on %2 rows; %3 changed.")
                        .arg(column)
                        .arg(rows)
                        .arg(changed),
                    10000);
            });
    connect(&view, &CSovrekView::StatusMessage, &frame,
            [&frame](const QString& text) { frame.statusBar()->showMessage(text, 10000); });
    // `stored` picks the wording: true when the shortened text went into the database, false when
    // it only describes what the box will keep.
    connect(&view, &CSovrekView::TextLimited, &frame, [&frame](const QString& text, bool stored) {
        frame.statusBar()->showMessage(
            (stored
                 ? QCoreApplication::translate(
                       "SovrekApp", "Names hold 11 bytes (a Korean letter takes 2): stored \"%1\".")
                 : QCoreApplication::translate(
                       "SovrekApp",
                       "Names hold 11 bytes (a Korean letter takes 2): the box keeps \"%1\"."))
                .arg(text),
            10000);
    });
    connect(frame.FindingsDock(), &CFindingsDock::FindingActivated, &view,
            &CSovrekView::ShowRecord);
    connect(&doc, &CSovrekDoc::TablesChanged, frame.FindingsDock(),
            &CFindingsDock::DatabaseChanged);
    connect(&doc, &CSovrekDoc::EditsSettled, &view, &CSovrekView::ClearListFlags);
    connect(&doc, &CSovrekDoc::DocumentReset, &frame, &CMainFrame::ResetFilterSelections);
    connect(&doc, &CSovrekDoc::AboutToClearDatabase, &view, [&frame, &view] {
        // The lists first: going back to the first tab refills the filter bar, which must end
        // up empty.
        view.ClearLists();
        frame.ClearFilterCombos();
        frame.ShowChannelCounts(false);
    });
    connect(&doc, &CSovrekDoc::DatabaseReplaced, &view, [&frame, &view] {
        // Selections made in the old database's filter bar mean nothing in the new one.
        frame.ResetFilterSelections();
        view.ReloadLists();
        frame.ShowChannelCounts(true);
        // Reloading shows the first tab; the filter bar is filled for the tab now shown.
        frame.FillFilterCombos(view.CurrentTab());
    });
    // The incomplete notice is shown after the data version, so for an incomplete database it is
    // the notice that stays.
    connect(&doc, &CSovrekDoc::DataVersionChanged, &frame, [&doc, &frame](bool shown) {
        frame.ShowDataVersion(shown);
        if (doc.IsIncomplete())
            frame.ShowIncompleteDatabase();
    });
    // Remarks about an opened file stay for thirty seconds, longer than the ten seconds of the
    // other status messages.
    connect(&doc, &CSovrekDoc::OpenRemark, &frame,
            [&frame](const QString& text) { frame.statusBar()->showMessage(text, 30000); });
    // Once the database is no longer incomplete, the notice is replaced by hiding the data
    // version.
    connect(&doc, &CSovrekDoc::IncompleteChanged, &frame, [&frame](bool incomplete) {
        if (incomplete)
            frame.ShowIncompleteDatabase();
        else
            frame.ShowDataVersion(false);
    });
}

void CSovrekApp::ConnectLinkCommands(CLinkCommands& link, CMainFrame& frame) {
    connect(&link, &CLinkCommands::BoxShown, &frame,
            [&frame](const QString& hardware, const QString& software, bool connected) {
                frame.SetStbInfo(hardware, software, connected);
                // With no connection, the information bar shows nothing about a box.
                frame.ShowInfoString(connected ? CMainFrame::INFO_BOX : CMainFrame::INFO_NONE);
            });
    connect(&link, &CLinkCommands::ImageFileShown, &frame, [&frame](const QString& stbInfo) {
        frame.SetFileStbInfo(stbInfo);
        frame.ShowInfoString(CMainFrame::INFO_FILE);
    });
    // The link commands choose how long each of their texts stays.
    connect(&link, &CLinkCommands::StatusText, &frame,
            [&frame](const QString& text, int ms) { frame.statusBar()->showMessage(text, ms); });
}

bool CSovrekApp::InitInstance(const QString& file) {
    // The frame comes first; the view is its child and its central widget.
    m_Frame = new CMainFrame;
    m_View = new CSovrekView(m_Frame);
    m_Frame->setCentralWidget(m_View);
    // The window is tied to the document before anything here can make the document emit signals.
    ConnectWindow(*m_Doc, *m_Frame, *m_View);
    m_View->SetSettings(&m_Settings);
    m_EditCommands = new CEditCommands(*m_View, m_Doc->History(), m_Prompts, m_Frame);
    m_EditCommands->FillMenu(m_Frame->EditMenu());
    m_Frame->EditMenu()->addSeparator();
    m_Frame->EditMenu()->addAction(m_View->FindAction());
    m_Frame->EditMenu()->addAction(m_View->FindNextAction());
    m_Frame->EditMenu()->addAction(m_View->FindPreviousAction());
    connect(m_EditCommands, &CEditCommands::StatusMessage, m_Frame, &CMainFrame::ShowStatus);
    // The view's warnings go through Prompts, so tests answer them like every other box.
    m_View->SetWarningSink([this](const QString& text) {
        m_Prompts.Message(text, QStringLiteral("Sovrek"), Prompts::Buttons::Ok,
                          Prompts::Icon::Warning);
    });
    // eventFilter on the frame turns a close request into the save question.
    m_Frame->installEventFilter(this);
    ResetDatabaseState();
    ResetStbInfo();

    connect(m_Frame->Action(ID_FILE_NEW), &QAction::triggered, this, &CSovrekApp::OnFileNew);
    connect(m_Frame->Action(ID_FILE_OPEN), &QAction::triggered, this, &CSovrekApp::OnFileOpen);
    connect(m_Frame->Action(ID_FILE_SAVE), &QAction::triggered, this, &CSovrekApp::OnFileSave);
    connect(m_Frame->Action(ID_FILE_SAVE_AS), &QAction::triggered, this, &CSovrekApp::OnFileSaveAs);
    connect(m_Doc.get(), &CDocumentBase::ModifiedChanged, this, &CSovrekApp::RefreshTitle);
    connect(m_Doc.get(), &CSovrekDoc::IncompleteChanged, this, &CSovrekApp::RefreshTitle);
    connect(m_Frame->Action(ID_APP_ABOUT), &QAction::triggered, this, &CSovrekApp::OnAppAbout);
    connect(m_Frame->Action(ID_CREATE_FDB), &QAction::triggered, this, &CSovrekApp::OnCreateFdb);
    // The command sets must exist before SetBoxReader is called below, because that call uses
    // m_CompareCommands.
    CreateCommandSets();
    connect(m_Frame->Action(ID_CHECK_DATABASE), &QAction::triggered, this,
            &CSovrekApp::OnCheckDatabase);
    connect(m_Frame->Action(ID_APP_EXIT), &QAction::triggered, m_Frame, &QWidget::close);
    // m_PortSettings is declared before m_PortChooser, so it is destroyed after the chooser that
    // holds a reference to it.
    m_PortSettings = OpenPortSettings();
    m_PortChooser = std::make_unique<CPortChooser>(*m_PortSettings, ExecSetupDialog,
                                                   SystemSerialPorts, m_Frame, &m_Prompts);
    // A port given on the command line replaces the stored one for this run only, and is set
    // before any connection is made.
    if (!m_PortOverride.isEmpty())
        m_PortChooser->SetOverride(m_PortOverride);
    m_LinkCommands =
        std::make_unique<CLinkCommands>(m_Prompts, *m_Frame, [this]() -> std::optional<LinkPort> {
            return m_PortChooser->ReadPortSetting();
        });
    m_LinkCommands->Attach(m_Doc.get(), [this] { OnFileOpen(); });
    ConnectLinkCommands(*m_LinkCommands, *m_Frame);
    // Writes to the box: the read-back is a setting (on unless turned off), the backups kept
    // per box another.
    QAction* verify = m_Frame->Action(ID_VERIFY_WRITES);
    verify->setCheckable(true);
    verify->setChecked(
        m_Settings.value(QStringLiteral("Transfers/Verify After Writing"), true).toBool());
    connect(verify, &QAction::toggled, this, [this](bool on) {
        m_Settings.setValue(QStringLiteral("Transfers/Verify After Writing"), on);
    });
    // This callback runs for each write, so the verify toggle and the backup count are read as
    // they stand at that moment.
    m_LinkCommands->SetWriteOptions([this] {
        BoxWriteOptions options;
        options.verify = m_Frame->Action(ID_VERIFY_WRITES)->isChecked();
        const int keep =
            m_Settings.value(QStringLiteral("Transfers/Backups Kept"), DEFAULT_BACKUPS_KEPT)
                .toInt();
        // A count of 0, a negative number or a non-number (toInt gives 0) falls back to
        // DEFAULT_BACKUPS_KEPT.
        options.keep = keep > 0 ? keep : DEFAULT_BACKUPS_KEPT;
        // Each write of the window is a run of its own: the rotation spares only its backup.
        options.run = NewBackupRunId();
        return options;
    });
    m_LinkCommands->SetBitRate([this] { return m_Frame->SelectedBitRate(); });
    m_CompareCommands->SetBoxReader(
        [this](DatabaseTables& tables) { return m_LinkCommands->ReadBoxTables(tables); });
    m_LinkCommands->SetDownloadGate([this] { return ConfirmDownloadDespiteFindings(); });
    CLinkCommands* link = m_LinkCommands.get();
    connect(m_Frame->Action(ID_RESTORE_BACKUP), &QAction::triggered, link,
            &CLinkCommands::OnRestoreBackup);
    connect(m_Frame->Action(ID_DOWNLOAD_UDB), &QAction::triggered, link,
            &CLinkCommands::OnDownloadUdb);
    connect(m_Frame->Action(ID_UPLOAD_UDB), &QAction::triggered, link, &CLinkCommands::OnUploadUdb);
    // This is connected after the upload slot, and Qt calls slots in connection order, so the
    // title is refreshed once the upload has finished.
    connect(m_Frame->Action(ID_UPLOAD_UDB), &QAction::triggered, this, &CSovrekApp::RefreshTitle);
    connect(m_Frame->Action(ID_DOWNLOAD_MAIN), &QAction::triggered, link,
            &CLinkCommands::OnDownloadMain);
    connect(m_Frame->Action(ID_DOWNLOAD_BOOT), &QAction::triggered, link,
            &CLinkCommands::OnDownloadBoot);
    connect(m_Frame->Action(ID_DOWNLOAD_CASKEY), &QAction::triggered, link,
            &CLinkCommands::OnDownloadCasKey);
    connect(m_Frame->Action(ID_DOWNLOAD_NEOTION), &QAction::triggered, link,
            &CLinkCommands::OnDownloadNeotion);
    connect(m_Frame->Action(ID_MPEG_ENCODE), &QAction::triggered, link,
            qOverload<>(&CLinkCommands::OnMpegEncode));
    connect(m_Frame->Action(ID_DOWNLOAD_PICTURE), &QAction::triggered, link,
            qOverload<>(&CLinkCommands::OnDownloadPicture));
    connect(m_Frame->Action(ID_CONNECT), &QAction::triggered, link, &CLinkCommands::OnConnection);
    connect(m_Frame->Action(ID_SET_COM_PORT), &QAction::triggered, this, [this] {
        // The box is connected only when the user confirms a port in the chooser.
        if (m_PortChooser->ChoosePort())
            m_LinkCommands->ConnectBox(m_PortChooser->Port());
    });
    // Dropped files and recent-menu entries both go through OpenDocumentFile, so a modified
    // document is offered for saving first.
    connect(m_Frame, &CMainFrame::FileDropped, this, &CSovrekApp::OpenDocumentFile);
    connect(m_Frame, &CMainFrame::RecentFileChosen, this, &CSovrekApp::OpenDocumentFile);
    // Command availability follows the database; refresh it whenever the loop is idle.
    auto* idle = new QTimer(m_Frame);
    // Every 200 ms the commands' enabled states and the title are brought up to date with the
    // document.
    connect(idle, &QTimer::timeout, this, [this] {
        m_Frame->UpdateCommandUi();
        RefreshTitle();
    });
    idle->start(200);

    // A fresh empty document comes first; if the given file then fails to open, that empty
    // document stays.
    m_Doc->OnNewDocument();
    m_Frame->SetRecentFiles(m_Recent);
    if (!file.isEmpty())
        OpenDocumentFile(file);
    m_Frame->UpdateCommandUi();
    RefreshTitle();

    // The first start places the window by the screen's size; later starts where the user
    // left it (restoreGeometry moves it back onto a screen that has shrunk since).
    const QByteArray kept = m_Settings.value(QLatin1String(MAIN_WINDOW_GEOMETRY_KEY)).toByteArray();
    if (kept.isEmpty() || !m_Frame->restoreGeometry(kept)) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without a primary screen, a 1024 by 768 screen is assumed.
        const QRect whole = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
        m_Frame->PlaceForFirstStart(whole, screen ? screen->availableGeometry() : whole);
    }
    // The geometry is saved when the frame announces it is closing, for restoreGeometry on the
    // next start.
    connect(m_Frame, &CMainFrame::Closing, this, [this] {
        m_Settings.setValue(QLatin1String(MAIN_WINDOW_GEOMETRY_KEY), m_Frame->saveGeometry());
    });
    // The lists are what a technician works in: the first keys go to the list shown, not to
    // the filter bar, which comes first in the window's focus order.
    m_View->List(m_View->CurrentTab())->setFocus();
    m_Frame->show();
    return true;
}

void CSovrekApp::CreateCommandSets() {
    CMainFrame* frame = m_Frame;
    // Connects the action with the given id to a slot of one command set.
    const auto wire = [frame](int id, auto* set, auto slot) {
        connect(frame->Action(id), &QAction::triggered, set, slot);
    };
    m_PrintCommands = new CPrintCommands(m_Prompts, *m_Doc, *m_View, *frame);
    wire(ID_FILE_PRINT, m_PrintCommands, &CPrintCommands::OnPrint);
    wire(ID_FILE_PRINT_PREVIEW, m_PrintCommands, &CPrintCommands::OnPrintPreview);
    wire(ID_EXPORT_PDF, m_PrintCommands, &CPrintCommands::OnExportPdf);
    connect(m_PrintCommands, &CPrintCommands::StatusMessage, frame, &CMainFrame::ShowStatus);

    m_ExchangeCommands = new CExchangeCommands(m_Prompts, *m_Doc, *m_View, *frame);
    wire(ID_EXPORT_CSV, m_ExchangeCommands, &CExchangeCommands::OnExportCsv);
    wire(ID_IMPORT_CSV, m_ExchangeCommands, &CExchangeCommands::OnImportCsv);
    wire(ID_IMPORT_SATELLITES, m_ExchangeCommands, &CExchangeCommands::OnImportSatellites);
    wire(ID_EXPORT_SATELLITES, m_ExchangeCommands, &CExchangeCommands::OnExportSatellites);
    connect(m_ExchangeCommands, &CExchangeCommands::StatusMessage, frame, &CMainFrame::ShowStatus);

    m_CompareCommands = new CCompareCommands(m_Prompts, *m_Doc, *m_View, *frame);
    wire(ID_COMPARE_WITH, m_CompareCommands, &CCompareCommands::OnCompareWith);
    wire(ID_COMPARE_WITH_BOX, m_CompareCommands, &CCompareCommands::OnCompareWithBox);

    m_GuideCommands = new CGuideCommands(m_Prompts, *frame);
    wire(ID_HELP_GUIDE, m_GuideCommands, &CGuideCommands::OnUserGuide);

    // The bench's writes are read back as the main window's are.
    m_BenchCommands = new CBenchCommands(
        m_Prompts, *frame, [frame] { return frame->Action(ID_VERIFY_WRITES)->isChecked(); });
    wire(ID_SERVICE_BENCH, m_BenchCommands, &CBenchCommands::OnServiceBench);

    m_TransferLogCommands = new CTransferLogCommands(m_Prompts, frame);
    wire(ID_OPEN_LAST_LOG, m_TransferLogCommands, &CTransferLogCommands::OnOpenLastLog);
    wire(ID_SHOW_LOGS_FOLDER, m_TransferLogCommands, &CTransferLogCommands::OnShowLogsFolder);
}

void CSovrekApp::OnFileNew() {
    // False means the user cancelled or the save failed; in either case the current document
    // stays.
    if (!m_Doc->SaveModified())
        return;
    m_Doc->OnNewDocument();
    RefreshTitle();
}

void CSovrekApp::OnFileOpen() {
    const auto path = m_Prompts.OpenFile(QCoreApplication::translate("SovrekDoc", UDB_FILE_FILTER),
                                         UDB_DEFAULT_EXT, UDB_INITIAL_NAME);
    if (path)
        OpenDocumentFile(*path);
}

bool CSovrekApp::OpenDocumentFile(const QString& path) {
    if (!m_Doc->SaveModified())
        return false;
    // Any result other than Refused puts the path at the head of the recent list.
    const CSovrekDoc::OpenResult r = m_Doc->OpenDocument(path);
    // A file that cannot be opened would fail the same way from the list next time.
    if (r == CSovrekDoc::OpenResult::Refused)
        RemoveRecentFile(path);
    else
        AddRecentFile(path);
    RefreshTitle();
    return r != CSovrekDoc::OpenResult::Refused;
}

void CSovrekApp::OnFileSave() {
    // The path is recorded only after a successful save.
    if (m_Doc->SaveDatabase())
        AddRecentFile(m_Doc->PathName());
    RefreshTitle();
}

void CSovrekApp::OnFileSaveAs() {
    // As with Save, only a successful save records the path, which may now be a new name.
    if (m_Doc->SaveDatabaseAs())
        AddRecentFile(m_Doc->PathName());
    RefreshTitle();
}

void CSovrekApp::UseDemoBox(const DemoBox& demo) {
    SetPortOverride(demo.Device());
    m_TemporaryFolder = demo.Folder();
}

void CSovrekApp::OnAppAbout() {
    CAboutDlg dialog(m_Frame);
    dialog.exec();
}

bool CSovrekApp::CanClose() {
    return m_Doc->SaveModified();
}

void CSovrekApp::AddRecentFile(const QString& path) {
    // Files from the demo box's temporary folder are never listed.
    if (IsInside(path, m_TemporaryFolder))
        return;
    // Opening a listed file moves it to the front: with [a,b,c,d], opening c gives [c,a,b,d];
    // opening a new file e gives [e,a,b,c] once d is trimmed.
    m_Recent.removeAll(path);
    m_Recent.prepend(path);
    while (m_Recent.size() > kRecentCount)
        m_Recent.removeLast();
    StoreRecentFiles();
}

void CSovrekApp::RemoveRecentFile(const QString& path) {
    // The settings are written only when something was actually removed.
    if (m_Recent.removeAll(path) != 0)
        StoreRecentFiles();
}

void CSovrekApp::StoreRecentFiles() {
    // All four slots are rewritten on every store; value(i) yields an empty name past the end of a
    // shorter list.
    for (int i = 0; i < kRecentCount; ++i)
        m_Settings.setValue(QStringLiteral("Recent File List/File%1").arg(i + 1),
                            RecentFileSetting(m_Recent.value(i)));
    m_Frame->SetRecentFiles(m_Recent);
}

void CSovrekApp::RefreshTitle() {
    QString title = m_Doc->Title();
    // The incomplete mark is added to the title on top of the document's own title.
    if (m_Doc->IsIncomplete())
        title += QCoreApplication::translate("SovrekApp", " (incomplete upload)");
    m_Frame->SetDocumentTitle(title);
    // The window's modified flag follows the document.
    m_Frame->setWindowModified(m_Doc->IsModified());
}

bool CSovrekApp::eventFilter(QObject* watched, QEvent* event) {
    // When the user cancels the save question, the close event is ignored and swallowed, so the
    // window stays open; every other event goes on to the base filter.
    if (watched == m_Frame && event->type() == QEvent::Close && !CanClose()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CSovrekApp::OnCreateFdb() {
    // A "txt" default and the question before replacing a file keep "mydb" from overwriting
    // mydb.UDB with C text.
    const auto path = m_Prompts.SaveFile(
        QCoreApplication::translate("SovrekApp",
                                    "STB User Database files (*.txt)|*.txt| All files (*.*)|*.*||"),
        QStringLiteral("txt"), QStringLiteral("UserDatabase.txt"));
    if (!path)
        return;
    // The chosen name is turned into local bytes, the form in which the export and the input check
    // receive it.
    const std::string target = EncodeLocalPath(*path).toStdString();
    // The open database's own file would be replaced by its C text.
    const QString own = m_Doc->PathName();
    CResult<> written;
    // An unsaved document has no file of its own to guard, so the check runs only when the
    // document has a path.
    if (!own.isEmpty())
        written = CheckOutputIsNotInput(target, EncodeLocalPath(own).toStdString());
    // The export runs only if the check passed.
    if (written)
        written = ExportFdbFile(target);
    if (!written) {
        m_Prompts.Message(Translate(written.Error()), QStringLiteral("Sovrek"),
                          Prompts::Buttons::Ok, Prompts::Icon::Error);
        return;
    }
    m_Prompts.Message(
        QCoreApplication::translate("SovrekApp", "Success!   The file '%1' was created.  ")
            .arg(*path),
        QStringLiteral("Sovrek"), Prompts::Buttons::Ok, Prompts::Icon::None);
}

void CSovrekApp::OnCheckDatabase() {
    // Edits still open are committed first, so they are part of what is checked.
    m_Doc->CommitEdits();
    const std::vector<DatabaseFinding> findings = CheckDatabase();
    // The dock always takes the new findings, so an empty result clears the findings of an earlier
    // check.
    m_Frame->FindingsDock()->SetFindings(findings);
    if (findings.empty()) {
        m_Frame->statusBar()->showMessage(QCoreApplication::translate("SovrekApp", "No findings"),
                                          10000);
        return;
    }
    m_Frame->FindingsDock()->show();
    m_Frame->FindingsDock()->raise();
}

bool CSovrekApp::ConfirmDownloadDespiteFindings() {
    const std::vector<DatabaseFinding> findings = CheckDatabase();
    // The leading :: calls the free function of this name, which asks the user, not this member; a
    // true answer lets the download go on.
    if (::ConfirmDownloadDespiteFindings(m_Prompts, findings))
        return true;
    // Left in the dock, where a double click leads to each record.
    m_Frame->FindingsDock()->SetFindings(findings);
    m_Frame->FindingsDock()->show();
    m_Frame->FindingsDock()->raise();
    return false;
}
