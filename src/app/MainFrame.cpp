#include "app/MainFrame.h"

#include "uibase/Resources.h"

#include "app/CommandIds.h"
#include "app/LockKeys.h"
#include "app/WindowPlacement.h"
#include "common/RecentFileLabels.h"
#include "common/Trace.h"
#include "common/Version.h"
#include "db/Database.h"
#include "db/DatabaseDelta.h"
#include "db/FieldRules.h"
#include "db/StbInfo.h"
#include "editor/FilterBar.h"
#include "editor/FindingsDock.h"
#include "editor/InfoBar.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"
#include "uibase/Cp949Text.h"
#include "uibase/LocalPath.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <utility>

namespace {

struct CommandSpec {
    int id;
    const char* text;
    const char* shortcut;
    const char* icon;
    const char* prompt; // "status prompt\ntooltip"
};

const CommandSpec kCommands[] = {
    {ID_CONNECT, QT_TRANSLATE_NOOP("Commands", "&Connection to STB"), "Ctrl+L", "connect",
     QT_TRANSLATE_NOOP("Commands", "Connect with The STB\nConnection")},
    {ID_SET_COM_PORT, QT_TRANSLATE_NOOP("Commands", "&Set COM Port"), "Ctrl+P", "port",
     QT_TRANSLATE_NOOP("Commands", "COM Port Setup\nSet COM Port")},
    {ID_FILE_PRINT, QT_TRANSLATE_NOOP("Commands", "&Print..."), nullptr, nullptr,
     QT_TRANSLATE_NOOP("Commands", "Print the list of the current tab\nPrint")},
    {ID_FILE_PRINT_PREVIEW, QT_TRANSLATE_NOOP("Commands", "Print Pre&view..."), nullptr, nullptr,
     QT_TRANSLATE_NOOP("Commands",
                       "Show the pages the list of the current tab prints on\nPrint Preview")},
    {ID_EXPORT_PDF, QT_TRANSLATE_NOOP("Commands", "Export PDF..."), nullptr, nullptr,
     QT_TRANSLATE_NOOP("Commands", "Write the list of the current tab as a PDF file\nExport PDF")},
    {ID_SERVICE_BENCH, QT_TRANSLATE_NOOP("Commands", "Service &Bench..."), nullptr, nullptr,
     QT_TRANSLATE_NOOP("Commands", "Run one job on many boxes at once\nService Bench")},
    {ID_APP_EXIT, QT_TRANSLATE_NOOP("Commands", "E&xit"), nullptr, nullptr,
     QT_TRANSLATE_NOOP("Commands", "Quit the application; prompts to save documents\nExit")},
    {ID_DOWNLOAD_MAIN, QT_TRANSLATE_NOOP("Commands", "&Download s/w via Main"), "Ctrl+U",
     "flash-main",
     QT_TRANSLATE_NOOP("Commands", "Download Program via Main\nDownload Program via Main")},
    {ID_DOWNLOAD_BOOT, QT_TRANSLATE_NOOP("Commands", "Download s/w via Boot"), "Ctrl+B",
     "flash-boot",
     QT_TRANSLATE_NOOP("Commands", "Download Program via Boot\nDownload Program via Boot")},
    {ID_FILE_NEW, QT_TRANSLATE_NOOP("Commands", "&New UDB Data"), "Ctrl+N", "new",
     QT_TRANSLATE_NOOP("Commands", "Create a new document\nNew UDB")},
    {ID_FILE_OPEN, QT_TRANSLATE_NOOP("Commands", "&Open UDB Data..."), "Ctrl+O", "open",
     QT_TRANSLATE_NOOP("Commands", "Open an existing document\nOpen UDB")},
    {ID_FILE_SAVE, QT_TRANSLATE_NOOP("Commands", "&Save UDB Data"), "Ctrl+S", "save",
     QT_TRANSLATE_NOOP("Commands", "Save the active document\nSave UDB")},
    {ID_FILE_SAVE_AS, QT_TRANSLATE_NOOP("Commands", "Save UDB Data &As..."), nullptr, nullptr,
     QT_TRANSLATE_NOOP("Commands", "Save the active document with a new name\nSave As")},
    {ID_UPLOAD_UDB, QT_TRANSLATE_NOOP("Commands", "&Upload UDB Data"), "Ctrl+W", "upload",
     QT_TRANSLATE_NOOP("Commands", "Upload UDB data from the STB\nUpload UDB Data")},
    {ID_DOWNLOAD_UDB, QT_TRANSLATE_NOOP("Commands", "&Download UDB Data"), "Ctrl+R", "download",
     QT_TRANSLATE_NOOP("Commands", "Download UDB data to the STB\nDownload UDB Data")},
    {ID_CHECK_DATABASE, QT_TRANSLATE_NOOP("Commands", "Chec&k Database"), nullptr, nullptr,
     QT_TRANSLATE_NOOP("Commands",
                       "Find inconsistent, repeated and out-of-range records\nCheck Database")},
    {ID_RESTORE_BACKUP, QT_TRANSLATE_NOOP("Commands", "&Restore Box Backup..."), nullptr, nullptr,
     QT_TRANSLATE_NOOP(
         "Commands",
         "Write a backup taken before an earlier write back to the STB\nRestore Box Backup")},
    {ID_VERIFY_WRITES, QT_TRANSLATE_NOOP("Commands", "&Verify After Writing"), nullptr, nullptr,
     QT_TRANSLATE_NOOP(
         "Commands",
         "Read the database back after writing it to the STB and compare\nVerify After Writing")},
    {ID_CREATE_FDB, QT_TRANSLATE_NOOP("Commands", "&Create FDB Binary"), nullptr, nullptr,
     QT_TRANSLATE_NOOP("Commands", "Create user data to binary(FDB)")},
    {ID_EXPORT_CSV, QT_TRANSLATE_NOOP("Commands", "&Export CSV..."), nullptr, nullptr,
     QT_TRANSLATE_NOOP("Commands", "Write the four lists as CSV files into a folder\nExport CSV")},
    {ID_IMPORT_CSV, QT_TRANSLATE_NOOP("Commands", "&Import CSV..."), nullptr, nullptr,
     QT_TRANSLATE_NOOP("Commands",
                       "Take the cells of CSV files in a folder onto the database\nImport CSV")},
    {ID_IMPORT_SATELLITES, QT_TRANSLATE_NOOP("Commands", "Import Sa&tellites..."), nullptr, nullptr,
     QT_TRANSLATE_NOOP(
         "Commands",
         "Add the satellites and transponders of a satellites.xml the database lacks\nImport "
         "Satellites")},
    {ID_EXPORT_SATELLITES, QT_TRANSLATE_NOOP("Commands", "E&xport Satellites..."), nullptr, nullptr,
     QT_TRANSLATE_NOOP(
         "Commands",
         "Write the satellites and transponders as a satellites.xml\nExport Satellites")},
    {ID_COMPARE_WITH, QT_TRANSLATE_NOOP("Commands", "Compare &With..."), nullptr, nullptr,
     QT_TRANSLATE_NOOP(
         "Commands",
         "Show the differences between the open database and another file\nCompare With")},
    {ID_COMPARE_WITH_BOX, QT_TRANSLATE_NOOP("Commands", "Compare With &Box"), nullptr, nullptr,
     QT_TRANSLATE_NOOP(
         "Commands",
         "Show the differences between the open database and the box's\nCompare With Box")},
    {ID_DOWNLOAD_PICTURE, QT_TRANSLATE_NOOP("Commands", "Download &Picture"), nullptr, "picture",
     QT_TRANSLATE_NOOP("Commands", "Download UserBackground Image\nDownload UserBackground Image")},
    {ID_MPEG_ENCODE, QT_TRANSLATE_NOOP("Commands", "&MPEG Encode"), nullptr, nullptr, ""},
    {ID_DOWNLOAD_CASKEY, QT_TRANSLATE_NOOP("Commands", "&Download CAS Key"), nullptr, "caskey",
     QT_TRANSLATE_NOOP("Commands", "Dowload CAS Key to the STB\nDownload CAS Key")},
    {ID_DOWNLOAD_NEOTION, QT_TRANSLATE_NOOP("Commands", "&Download Neotion Image"), nullptr,
     "neotion", QT_TRANSLATE_NOOP("Commands", "Download Neotion Image\nDownload Neotion Image")},
    {ID_HELP_GUIDE, QT_TRANSLATE_NOOP("Commands", "&User Guide"), "F1", nullptr,
     QT_TRANSLATE_NOOP("Commands",
                       "Show the guide to the technician's jobs with their steps\nUser Guide")},
    {ID_OPEN_LAST_LOG, QT_TRANSLATE_NOOP("Commands", "Open Last Transfer Log"), nullptr, nullptr,
     QT_TRANSLATE_NOOP("Commands",
                       "Open the log of the last transfer with the box\nOpen Last Transfer Log")},
    {ID_SHOW_LOGS_FOLDER, QT_TRANSLATE_NOOP("Commands", "Show Logs Folder"), nullptr, nullptr,
     QT_TRANSLATE_NOOP("Commands",
                       "Open the folder that keeps the transfer logs\nShow Logs Folder")},
    {ID_APP_ABOUT, QT_TRANSLATE_NOOP("Commands", "&Sovrek Infomation..."), nullptr, "about",
     QT_TRANSLATE_NOOP("Commands",
                       "Display program information, version number and copyright\nAbout")},
};

// 0: separator.
const int kToolBar[] = {ID_FILE_NEW,
                        ID_FILE_OPEN,
                        ID_FILE_SAVE,
                        0,
                        ID_CONNECT,
                        ID_SET_COM_PORT,
                        0,
                        ID_DOWNLOAD_MAIN,
                        0,
                        ID_UPLOAD_UDB,
                        ID_DOWNLOAD_UDB,
                        0,
                        ID_DOWNLOAD_CASKEY,
                        0,
                        ID_DOWNLOAD_NEOTION,
                        ID_DOWNLOAD_BOOT,
                        ID_DOWNLOAD_PICTURE,
                        ID_APP_ABOUT};

} // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    InitSovrekResources();
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    addToolBarBreak();
    m_FilterBar = new CFilterBar(menuBar(), this);
    addToolBar(m_FilterBar);
    m_InfoBar = new CInfoBar(this);
    addToolBar(Qt::BottomToolBarArea, m_InfoBar);
    m_FindingsDock = new CFindingsDock(this);
    addDockWidget(Qt::BottomDockWidgetArea, m_FindingsDock);
    m_FindingsDock->hide();
    setAcceptDrops(true);
    SetDocumentTitle(QCoreApplication::translate("MainFrame", "Untitled"));
    setWindowIcon(QIcon(":/icons/sovrek.svg"));
}

void CMainFrame::CreateActions() {
    for (const CommandSpec& c : kCommands) {
        auto* a = new QAction(QCoreApplication::translate("Commands", c.text), this);
        a->setData(c.id);
        if (c.shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(c.shortcut)));
        if (c.icon)
            a->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(c.icon))));
        const QStringList prompt = QCoreApplication::translate("Commands", c.prompt).split('\n');
        a->setStatusTip(prompt.value(0));
        if (prompt.size() > 1)
            a->setToolTip(prompt.value(1));
        m_Actions.insert(c.id, a);
    }
    // Save As has no key of its own in the command table: the desktop's usual one, which
    // clashes with none of the others (a desktop that names none gets the common Ctrl+Shift+S).
    const QList<QKeySequence> saveAs = QKeySequence::keyBindings(QKeySequence::SaveAs);
    Action(ID_FILE_SAVE_AS)
        ->setShortcut(saveAs.isEmpty() ? QKeySequence(QStringLiteral("Ctrl+Shift+S"))
                                       : saveAs.first());
}

void CMainFrame::CreateMenus() {
    QMenu* file = menuBar()->addMenu(QCoreApplication::translate("MainFrame", "&File"));
    file->addAction(Action(ID_CONNECT));
    file->addAction(Action(ID_SET_COM_PORT));
    file->addSeparator();
    file->addAction(Action(ID_FILE_PRINT));
    file->addAction(Action(ID_FILE_PRINT_PREVIEW));
    file->addAction(Action(ID_EXPORT_PDF));
    file->addSeparator();
    file->addAction(Action(ID_SERVICE_BENCH));
    file->addSeparator();
    file->addAction(Action(ID_APP_EXIT));

    m_EditMenu = menuBar()->addMenu(QCoreApplication::translate("MainFrame", "&Edit"));

    QMenu* image = menuBar()->addMenu(QCoreApplication::translate("MainFrame", "&Main Image"));
    image->addAction(Action(ID_DOWNLOAD_MAIN));
    image->addAction(Action(ID_DOWNLOAD_BOOT));

    m_DatabaseMenu = menuBar()->addMenu(QCoreApplication::translate("MainFrame", "&User Database"));
    m_DatabaseMenu->addAction(Action(ID_FILE_NEW));
    m_DatabaseMenu->addAction(Action(ID_FILE_OPEN));
    m_DatabaseMenu->addAction(Action(ID_FILE_SAVE));
    m_DatabaseMenu->addAction(Action(ID_FILE_SAVE_AS));
    m_DatabaseMenu->addSeparator();
    m_DatabaseMenu->addAction(Action(ID_UPLOAD_UDB));
    m_DatabaseMenu->addAction(Action(ID_DOWNLOAD_UDB));
    m_DatabaseMenu->addAction(Action(ID_CHECK_DATABASE));
    m_DatabaseMenu->addAction(Action(ID_RESTORE_BACKUP));
    m_DatabaseMenu->addAction(Action(ID_VERIFY_WRITES));
    m_DatabaseMenu->addSeparator();
    m_DatabaseMenu->addAction(Action(ID_CREATE_FDB));
    m_DatabaseMenu->addAction(Action(ID_EXPORT_CSV));
    m_DatabaseMenu->addAction(Action(ID_IMPORT_CSV));
    m_DatabaseMenu->addAction(Action(ID_IMPORT_SATELLITES));
    m_DatabaseMenu->addAction(Action(ID_EXPORT_SATELLITES));
    m_DatabaseMenu->addAction(Action(ID_COMPARE_WITH));
    m_DatabaseMenu->addAction(Action(ID_COMPARE_WITH_BOX));
    m_DatabaseMenu->addSeparator();
    m_DatabaseMenu->addAction(Action(ID_DOWNLOAD_PICTURE));
    m_DatabaseMenu->addAction(Action(ID_MPEG_ENCODE));

    menuBar()
        ->addMenu(QCoreApplication::translate("MainFrame", "&CAS Key"))
        ->addAction(Action(ID_DOWNLOAD_CASKEY));
    menuBar()
        ->addMenu(QCoreApplication::translate("MainFrame", "&Neotion"))
        ->addAction(Action(ID_DOWNLOAD_NEOTION));
    QMenu* help = menuBar()->addMenu(QCoreApplication::translate("MainFrame", "&Help"));
    help->addAction(Action(ID_HELP_GUIDE));
    help->addAction(Action(ID_OPEN_LAST_LOG));
    help->addAction(Action(ID_SHOW_LOGS_FOLDER));
    help->addSeparator();
    help->addAction(Action(ID_APP_ABOUT));
}

void CMainFrame::CreateToolBar() {
    m_ToolBar = addToolBar(QCoreApplication::translate("MainFrame", "Toolbar"));
    m_ToolBar->setObjectName(QStringLiteral("toolbar"));
    m_ToolBar->setIconSize(QSize(16, 16));
    for (int id : kToolBar) {
        if (id == 0)
            m_ToolBar->addSeparator();
        else
            m_ToolBar->addAction(Action(id));
    }
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    // A command's prompt covers the message pane while it is shown; "Ready" is there whenever
    // no prompt is.
    m_MessagePane = new QLabel(QCoreApplication::translate("MainFrame", "Ready"), bar);
    bar->addWidget(m_MessagePane, 1);
    for (int i = 0; i < 3; ++i) {
        auto* pane = new QLabel(bar);
        pane->setAlignment(Qt::AlignCenter);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QLatin1String("SCRL")) + 10);
        bar->addPermanentWidget(pane);
        m_LockPanes[i] = pane;
    }
    // The desktop announces no change of a lock key to a window without the focus; a look
    // four times a second keeps the panes right wherever the key was pressed.
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, &CMainFrame::UpdateLockPanes);
    poll->start(250);
    UpdateLockPanes();
}

void CMainFrame::SetLockKeySource(std::function<int()> source) {
    m_LockKeySource = std::move(source);
    UpdateLockPanes();
}

void CMainFrame::UpdateLockPanes() {
    static const char* const kNames[3] = {"CAP", "NUM", "SCRL"};
    static const int kKeys[3] = {LOCK_CAPS, LOCK_NUM, LOCK_SCROLL};
    const int state = m_LockKeySource ? m_LockKeySource() : LockKeyState();
    for (int i = 0; i < 3; ++i)
        m_LockPanes[i]->setText((state & kKeys[i]) ? QLatin1String(kNames[i]) : QLatin1String());
}

void CMainFrame::PlaceForFirstStart(const QRect& screen, const QRect& available) {
    QRect place = MainWindowPlacement(screen.width(), screen.height()).translated(screen.topLeft());
    place.setSize(place.size().expandedTo(minimumSizeHint()).boundedTo(available.size()));
    // Grown to the right and down, it may leave the free area: back inside it.
    place.moveRight(std::min(place.right(), available.right()));
    place.moveBottom(std::min(place.bottom(), available.bottom()));
    setGeometry(place);
    m_FirstStartArea = available;
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_FirstStartArea.isEmpty())
        return;
    // The rows the list shows are known once the shown window has been laid out.
    QTimer::singleShot(0, this, [this] { GrowToListRows(FIRST_START_ROWS); });
}

void CMainFrame::GrowToListRows(int rows) {
    const QRect area = std::exchange(m_FirstStartArea, QRect());
    if (!m_View || area.isEmpty())
        return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const CListCtrlEx* list = m_View->List(m_View->CurrentTab());
    if (!list)
        return;
    const int missing =
        rows * list->verticalHeader()->defaultSectionSize() - list->viewport()->height();
    if (missing <= 0)
        return;
    // The window manager's frame (title bar, border) stays within the free area too.
    const QRect frame = frameGeometry();
    const int above = y() - frame.top();
    const int below = frame.bottom() - geometry().bottom();
    const int grown = std::min(height() + missing, area.height() - above - below);
    int top = std::min(y(), area.bottom() - below - grown + 1);
    top = std::max(top, area.top() + above);
    setGeometry(x(), top, width(), grown);
}

void CMainFrame::UpdateCommandUi() {
    // The export works, and users ask for it: the item is enabled.
    Action(ID_CREATE_FDB)->setEnabled(true);
    Action(ID_DOWNLOAD_PICTURE)->setEnabled(false);
    m_FilterBar->SetBitRateEnabled(false);
    Action(ID_FILE_SAVE)->setEnabled(g_SatCount != 0 || g_TpCount != 0);
}

void CMainFrame::SetDocumentTitle(const QString& title) {
    // "[*]" shows as "*" while the window is marked modified (setWindowModified).
    setWindowTitle(
        QStringLiteral("%1[*] - %2 %3")
            .arg(title, QLatin1String(SOVREK_PRODUCT_VERSION), QLatin1String(SOVREK_EDITION)));
}

void CMainFrame::SetRecentFiles(const QStringList& files) {
    for (QAction* a : m_RecentActions)
        delete a;
    m_RecentActions.clear();
    delete m_RecentSeparator;
    m_RecentSeparator = nullptr;
    if (files.isEmpty())
        return;
    m_RecentSeparator = m_DatabaseMenu->addSeparator();
    std::vector<std::string> paths;
    for (const QString& f : files)
        paths.push_back(f.toStdString());
    const std::vector<std::string> labels = RecentFileLabels(paths);
    for (int i = 0; i < files.size(); ++i) {
        QString label = QString::fromStdString(labels[static_cast<size_t>(i)]);
        label.replace('&', QLatin1String("&&"));
        auto* a = m_DatabaseMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(label));
        a->setData(ID_FILE_MRU_FIRST + i);
        a->setStatusTip(files[i]);
        const QString path = files[i];
        connect(a, &QAction::triggered, this, [this, path] { emit RecentFileChosen(path); });
        m_RecentActions.append(a);
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit Closing();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

QString CMainFrame::DroppedFilePath(const QList<QUrl>& urls) {
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return QString();
    // QUrl::toLocalFile decodes the path as UTF-8 and replaces the bytes of a name that is not
    // (code page 949, Latin-1): the percent-encoded path holds them all.
    const QUrl& url = urls.first();
    QByteArray name = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!url.host().isEmpty())
        name.prepend("//" + url.host(QUrl::FullyEncoded).toLatin1());
    return DecodeLocalPath(name);
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QString path = DroppedFilePath(event->mimeData()->urls());
    if (!path.isEmpty())
        emit FileDropped(path);
}

void CMainFrame::SetView(CSovrekView* view) {
    m_View = view;
    m_FilterBar->SetView(view);
    // Channels added, deleted or brought back by an undo: the information bar counts them.
    connect(m_View, &CSovrekView::TablesRefreshed, m_InfoBar, [this](unsigned tables) {
        if (tables & (TABLE_BIT_TV | TABLE_BIT_RADIO))
            m_InfoBar->ShowChannelCounts(true);
    });
}

void CMainFrame::ShowStatus(const QString& text) {
    statusBar()->showMessage(text, 10000);
}
