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
#include "editor/FilterBarFocus.h"
#include "editor/FindingsDock.h"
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

const char* const kFavorites[] = {
    QT_TRANSLATE_NOOP("MainFrame", "All"),   QT_TRANSLATE_NOOP("MainFrame", "Movie"),
    QT_TRANSLATE_NOOP("MainFrame", "News"),  QT_TRANSLATE_NOOP("MainFrame", "Sports"),
    QT_TRANSLATE_NOOP("MainFrame", "Music"), QT_TRANSLATE_NOOP("MainFrame", "Children"),
    QT_TRANSLATE_NOOP("MainFrame", "Drama"), QT_TRANSLATE_NOOP("MainFrame", "Family"),
    QT_TRANSLATE_NOOP("MainFrame", "Misc")};

} // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    InitSovrekResources();
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    CreateFilterBar();
    CreateInfoBar();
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

void CMainFrame::CreateFilterBar() {
    addToolBarBreak();
    auto* bar = addToolBar(QCoreApplication::translate("MainFrame", "Filter"));
    bar->setObjectName(QStringLiteral("filterbar"));
    QBoxLayout* bands = AddWrappingBox(bar);
    auto addGroup = [&] {
        auto* group = new QWidget;
        auto* row = new QHBoxLayout(group);
        row->setContentsMargins(0, 0, 0, 0);
        bands->addWidget(group);
        return row;
    };
    auto addCombo = [&](QHBoxLayout* row, const QString& label, int width) {
        auto* l = new QLabel(label);
        auto* c = new QComboBox;
        c->setEditable(true);
        // Typed text is a filter, not a choice: no completion from the entries and no entry
        // made of it on Return.
        c->setCompleter(nullptr);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumWidth(width);
        l->setBuddy(c);
        row->addWidget(l);
        row->addWidget(c);
        return std::make_pair(l, c);
    };
    QHBoxLayout* filters = addGroup();
    const auto satellite =
        addCombo(filters, QCoreApplication::translate("MainFrame", "&Satellite :"), 150);
    m_SatCombo = satellite.second;
    const auto favorite =
        addCombo(filters, QCoreApplication::translate("MainFrame", "&Favorite :"), 90);
    m_FavCombo = favorite.second;
    new CSelectPromptOnFocus(m_SatCombo, QCoreApplication::translate("MainFrame", "Find What"));
    m_RecordCount = new QLabel;
    // The count keeps the room of the largest one: it neither squeezes the filters nor
    // changes the bar's width from one list to the next.
    m_RecordCount->setMinimumWidth(m_RecordCount->fontMetrics().horizontalAdvance(
        QCoreApplication::translate("MainFrame", "%1 of %1").arg(MAX_CH)));
    filters->addWidget(m_RecordCount);
    filters->addStretch(1);
    QHBoxLayout* picture = addGroup();
    auto bitRate =
        addCombo(picture, QCoreApplication::translate("MainFrame", "&Image output bit rate :"), 70);
    m_BitRateLabel = bitRate.first;
    m_BitRateCombo = bitRate.second;
    m_KbpsLabel = new QLabel(QStringLiteral("kbps"));
    picture->addWidget(m_KbpsLabel);
    picture->addStretch(1);
    FinishWrappingBox(bands);
    new CFilterBarMnemonics(bar, menuBar(), {satellite.first, favorite.first, m_BitRateLabel});

    for (int i = 0; i < 39; ++i)
        m_BitRateCombo->addItem(QString::number((100000 + 50000 * i) / 1000));
    m_BitRateCombo->setCurrentIndex(21);
}

QBoxLayout* CMainFrame::AddWrappingBox(QToolBar* bar) {
    auto* box = new QWidget(bar);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QBoxLayout(QBoxLayout::LeftToRight, box);
    layout->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(box);
    bar->installEventFilter(this);
    m_WrappingBars.insert(bar, layout);
    return layout;
}

void CMainFrame::FinishWrappingBox(QBoxLayout* layout) {
    // The box is never wider than its widest group needs: a bar must not hold the window
    // wider than the screen has room for.
    int widest = 0;
    for (int i = 0; i < layout->count(); ++i)
        widest = std::max(widest, layout->itemAt(i)->widget()->minimumSizeHint().width());
    const QMargins m = layout->contentsMargins();
    layout->parentWidget()->setMinimumWidth(widest + m.left() + m.right());
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (QBoxLayout* layout = m_WrappingBars.value(watched, nullptr))
            WrapBox(layout, static_cast<QResizeEvent*>(event)->size().width());
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::WrapBox(QBoxLayout* layout, int barWidth) {
    // The groups stand side by side where the bar has room for all of them, one above the
    // other where it has not.
    const QMargins m = layout->contentsMargins();
    int sideBySide = m.left() + m.right() + 16; // the bar's own margins
    for (int i = 0; i < layout->count(); ++i)
        sideBySide += layout->itemAt(i)->widget()->minimumSizeHint().width() +
                      (i > 0 ? layout->spacing() : 0);
    const auto direction =
        barWidth >= sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (layout->direction() != direction)
        layout->setDirection(direction);
}

void CMainFrame::SetField(int control, const QString& text) {
    QLabel* field = m_Fields[control];
    field->setText(text);
    field->setToolTip(text);
    // A value wider than the room kept for it widens its field, and the bar wraps its groups
    // again if they no longer fit side by side: no value is ever cut.
    if (field->sizeHint().width() > field->minimumWidth()) {
        field->setMinimumWidth(field->sizeHint().width());
        if (m_InfoBar) {
            FinishWrappingBox(m_InfoLayout);
            WrapBox(m_InfoLayout, m_InfoBar->width());
        }
    }
}

QLabel* CMainFrame::AddField(QGridLayout* grid, int row, int column, const QString& label,
                             int control, const QString& initial, const QStringList& widest,
                             bool rightAligned) {
    grid->addWidget(new QLabel(label), row, column);
    auto* field = new QLabel(initial);
    field->setFrameShape(QFrame::StyledPanel);
    // Each field keeps room for the widest value it takes (measured with the field's own font,
    // frame and indent), so the bar wraps its groups before it cuts a value.
    int room = field->sizeHint().width();
    for (const QString& value : widest) {
        field->setText(value);
        room = std::max(room, field->sizeHint().width());
    }
    field->setText(initial);
    field->setMinimumWidth(room);
    field->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    field->setToolTip(initial);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (rightAligned)
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(field, row, column + 1);
    // The room the bar has beyond its labels goes to the fields.
    grid->setColumnStretch(column + 1, 1);
    m_Fields.insert(control, field);
    return field;
}

void CMainFrame::CreateInfoBar() {
    auto* bar = new QToolBar(QCoreApplication::translate("MainFrame", "STB Information"), this);
    bar->setObjectName(QStringLiteral("infobar"));
    // Its place is under the lists; it neither floats nor moves to another side.
    bar->setAllowedAreas(Qt::BottomToolBarArea);
    bar->setFloatable(false);
    bar->setMovable(false);
    addToolBar(Qt::BottomToolBarArea, bar);
    QBoxLayout* row = AddWrappingBox(bar);
    QWidget* box = row->parentWidget();
    // The box's and the files' texts are ASCII of fixed widths: samples of those widths.
    const QString identity = QStringLiteral("SOVREK-STB-01X");      // 14
    const QString dataVersion = QStringLiteral("UDB-2006-12-21.1"); // 16

    auto* stb =
        new QGroupBox(QCoreApplication::translate("MainFrame", "STB Version Information"), box);
    auto* g1 = new QGridLayout(stb);
    AddField(g1, 0, 0, QCoreApplication::translate("MainFrame", "Status:"), 1014,
             QCoreApplication::translate("MainFrame", "discon"),
             {QCoreApplication::translate("MainFrame", "discon"),
              QCoreApplication::translate("MainFrame", "Connec"),
              QCoreApplication::translate("MainFrame", "Disconnec")});
    AddField(g1, 0, 2, QCoreApplication::translate("MainFrame", "S/W:"), 1013,
             QStringLiteral("..."), {QStringLiteral("MAIN-1.00.02i")});
    AddField(g1, 0, 4, QCoreApplication::translate("MainFrame", "H/W:"), 1012,
             QStringLiteral("..."), {QStringLiteral("HW-A1")});
    AddField(g1, 1, 0, QCoreApplication::translate("MainFrame", "CAS Ver:"), 1027,
             QStringLiteral("..."), {});
    AddField(g1, 1, 2, QCoreApplication::translate("MainFrame", "STB Info:"), 1020,
             QStringLiteral("..."), {identity});
    AddField(g1, 1, 4, QCoreApplication::translate("MainFrame", "Data Ver:"), 1018,
             QStringLiteral("..."), {dataVersion});

    auto* files =
        new QGroupBox(QCoreApplication::translate("MainFrame", "Files Version Information"), box);
    auto* g2 = new QGridLayout(files);
    AddField(g2, 0, 0, QCoreApplication::translate("MainFrame", "STB Info:"), 1024,
             QStringLiteral("..."), {identity + QLatin1Char('X')});
    AddField(g2, 0, 2, QCoreApplication::translate("MainFrame", "Data Version:"), 1015,
             QStringLiteral("..."),
             {dataVersion, QCoreApplication::translate("MainFrame", "Incomplete upload")});
    AddField(g2, 1, 0, QCoreApplication::translate("MainFrame", "File Version:"), 1023,
             QStringLiteral("..."), {});
    // A channel count, cut, would show a wrong number: room for the largest.
    AddField(g2, 1, 2, QCoreApplication::translate("MainFrame", "TV CH:"), 1016,
             QStringLiteral("0"), {QStringLiteral("4000")}, true);
    AddField(g2, 1, 4, QCoreApplication::translate("MainFrame", "Radio CH:"), 1017,
             QStringLiteral("0"), {QStringLiteral("4000")}, true);

    row->addWidget(stb, 1);
    row->addWidget(files, 1);
    FinishWrappingBox(row);
    m_InfoBar = bar;
    m_InfoLayout = row;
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

void CMainFrame::SetStbInfo(const QString& hardware, const QString& software, bool connected) {
    SetField(1012, hardware);
    SetField(1013, software);
    if (connected) {
        SetField(1014, QCoreApplication::translate("MainFrame", "Connec"));
        SetField(1018, QString::fromLatin1(g_StbInfo.dataVersion));
    } else {
        SetField(1014, QCoreApplication::translate("MainFrame", "Disconnec"));
        SetField(1018, QStringLiteral("..."));
    }
    ShowChannelCounts(true);
}

void CMainFrame::ShowInfoString(int selector) {
    if (selector == INFO_BOX) {
        SetField(1020, QString::fromLatin1(g_StbInfo.identity));
    } else if (selector == INFO_FILE) {
        SetField(1024, m_FileStbInfo);
    } else {
        SetField(1020, QStringLiteral("..."));
        SetField(1024, QStringLiteral("..."));
    }
}

void CMainFrame::ShowChannelCounts(bool show) {
    SetField(1016, show ? QString::number(g_ChCount[ID_CH_TV_SERVICE]) : QStringLiteral("0"));
    SetField(1017, show ? QString::number(g_ChCount[ID_CH_RADIO_SERVICE]) : QStringLiteral("0"));
}

void CMainFrame::ShowDataVersion(bool show) {
    SetField(1015, show ? QString::fromLatin1(g_FileDataVer) : QStringLiteral("..."));
}

void CMainFrame::ShowIncompleteDatabase() {
    SetField(1015, QCoreApplication::translate("MainFrame", "Incomplete upload"));
}

QString CMainFrame::FieldText(int control) const {
    const QLabel* field = m_Fields.value(control, nullptr);
    return field ? field->text() : QString();
}

void CMainFrame::FillFilterCombos(int tab) {
    if (g_SatCount == 0 || g_TpCount == 0)
        return;
    m_nCurTab = tab;
    // Emptying and filling the combos changes their edit text; that is no typing.
    const QSignalBlocker satBlocker(m_SatCombo);
    const QSignalBlocker favBlocker(m_FavCombo);
    m_SatCombo->clear();
    m_FavCombo->clear();
    auto satEntry = [](int i) {
        return QString::asprintf("%3d   ", i + 1) + FromCp949(g_SatTable[i].name());
    };
    if (tab == 0) {
        m_SatCombo->addItems({QCoreApplication::translate("MainFrame", "Find What"),
                              QCoreApplication::translate("MainFrame", "All")});
        m_SatCombo->setCurrentIndex(0);
        m_FavCombo->addItem(QCoreApplication::translate("MainFrame", "Disable"));
        m_FavCombo->setCurrentIndex(0);
        return;
    }
    if (tab == 1) {
        m_SatCombo->addItems({QCoreApplication::translate("MainFrame", "Find What"),
                              QCoreApplication::translate("MainFrame", "All")});
        for (int i = 0; i < g_SatCount; ++i)
            m_SatCombo->addItem(satEntry(i));
        m_SatCombo->setCurrentIndex(m_nTpSatSel);
        m_FavCombo->addItem(QCoreApplication::translate("MainFrame", "Disable"));
        m_FavCombo->setCurrentIndex(0);
        // A satellite edited since the last save may have changed which names match: the
        // list is refilled with the satellite the filter bar shows.
        if (m_View && m_View->List(LIST_SAT)->m_bModified)
            m_View->FillTpList(SatelliteFilterValue(), "None");
        return;
    }
    const int kind = tab == 2 ? ID_CH_TV_SERVICE : ID_CH_RADIO_SERVICE;
    bool hasChannels[MAX_SAT] = {};
    for (int i = 0; i < g_ChCount[kind]; ++i) {
        const int tp = g_ChListHead[kind][i].tpIndex();
        if (tp >= g_TpCount)
            continue;
        const int s = static_cast<int>(g_TpTable[tp].satIndex());
        if (s < MAX_SAT)
            hasChannels[s] = true;
    }
    m_SatCombo->addItem(QCoreApplication::translate("MainFrame", "All"));
    for (int i = 0; i < g_SatCount; ++i) {
        if (hasChannels[i])
            m_SatCombo->addItem(satEntry(i));
    }
    for (const char* f : kFavorites)
        m_FavCombo->addItem(QCoreApplication::translate("MainFrame", f));
    m_SatCombo->setCurrentIndex(tab == 2 ? m_nTvSatSel : m_nRadioSatSel);
    m_FavCombo->setCurrentIndex(tab == 2 ? m_nTvFavSel : m_nRadioFavSel);
}

void CMainFrame::ClearFilterCombos() {
    Trace("ClearComboBox \n");
    const QSignalBlocker satBlocker(m_SatCombo);
    const QSignalBlocker favBlocker(m_FavCombo);
    m_SatCombo->clear();
    m_FavCombo->clear();
}

void CMainFrame::ResetFilterSelections() {
    m_nTpSatSel = m_nTvSatSel = m_nRadioSatSel = m_nTvFavSel = m_nRadioFavSel = 0;
}

uint32_t CMainFrame::SelectedBitRate() const {
    const int index = m_BitRateCombo->currentIndex();
    return static_cast<uint32_t>(100000 + 50000 * (index < 0 ? 21 : index));
}

void CMainFrame::UpdateCommandUi() {
    // The export works, and users ask for it: the item is enabled.
    Action(ID_CREATE_FDB)->setEnabled(true);
    Action(ID_DOWNLOAD_PICTURE)->setEnabled(false);
    m_BitRateCombo->setEnabled(false);
    m_BitRateLabel->setEnabled(false);
    m_KbpsLabel->setEnabled(false);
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

namespace {
const unsigned kFavoriteMasks[] = {0xFF, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
}

void CMainFrame::SetView(CSovrekView* view) {
    m_View = view;
    connect(m_SatCombo, QOverload<int>::of(&QComboBox::activated), this,
            [this] { OnSatelliteSelChange(); });
    connect(m_FavCombo, QOverload<int>::of(&QComboBox::activated), this,
            [this] { OnFavoriteSelChange(); });
    connect(m_SatCombo, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // The prompt, typed back or chosen, is no name to look for.
        if ((m_nCurTab == 0 || m_nCurTab == 1) &&
            text == QCoreApplication::translate("MainFrame", "Find What")) {
            OnSatelliteEditChange(QString());
            return;
        }
        // Typing, not a selection: a chosen entry also changes the edit text.
        if (m_SatCombo->currentIndex() >= 0 &&
            m_SatCombo->itemText(m_SatCombo->currentIndex()) == text)
            return;
        OnSatelliteEditChange(text);
    });
    const auto showCount = [this] {
        m_RecordCount->setText(QCoreApplication::translate("MainFrame", "%1 of %2")
                                   .arg(m_View->ShownRecordCount())
                                   .arg(m_View->TableRecordCount()));
    };
    connect(m_View, &CSovrekView::ShownCountChanged, this, showCount);
    showCount();
    // Channels added, deleted or brought back by an undo: the information bar counts them.
    connect(m_View, &CSovrekView::TablesRefreshed, this, [this](unsigned tables) {
        if (tables & (TABLE_BIT_TV | TABLE_BIT_RADIO))
            ShowChannelCounts(true);
    });
}

int CMainFrame::SatelliteFilterValue() const {
    const int s = m_SatCombo->currentIndex();
    if (((m_nCurTab == 0 || m_nCurTab == 1) && s < 2) || s < 1)
        return ALL_SATELLITES;
    return m_SatCombo->itemText(s).left(3).trimmed().toInt() - 1;
}

void CMainFrame::OnSatelliteSelChange() {
    if (!m_View)
        return;
    const int s = m_SatCombo->currentIndex();
    const int f = m_FavCombo->currentIndex();
    Trace("curSatSel : %d,  m_curTab : %d   \n", s, m_nCurTab);
    switch (m_nCurTab) {
    case 0:
        if (s > 0)
            m_View->FillSatList("");
        break;
    case 1:
        if (s > 0) {
            m_nTpSatSel = s;
            m_View->FillTpList(SatelliteFilterValue(), "None");
        }
        break;
    case 2:
        m_nTvSatSel = s;
        if (f >= 0 && f <= 8)
            m_View->FillTvList(SatelliteFilterValue(), kFavoriteMasks[f]);
        break;
    case 3:
        m_nRadioSatSel = s;
        if (f >= 0 && f <= 8)
            m_View->FillRadioList(SatelliteFilterValue(), kFavoriteMasks[f]);
        break;
    default:
        break;
    }
}

void CMainFrame::OnFavoriteSelChange() {
    if (!m_View)
        return;
    const int f = m_FavCombo->currentIndex();
    if (f < 0 || f > 8)
        return;
    if (m_nCurTab == 2) {
        m_View->FillTvList(SatelliteFilterValue(), kFavoriteMasks[f]);
        m_nTvFavSel = f;
    } else if (m_nCurTab == 3) {
        m_View->FillRadioList(SatelliteFilterValue(), kFavoriteMasks[f]);
        m_nRadioFavSel = f;
    }
}

void CMainFrame::OnSatelliteEditChange(const QString& text) {
    if (!m_View)
        return;
    // Names in the records are code page 949 bytes; the typed text is matched as such.
    const std::string bytes = ToCp949(text);
    if (m_nCurTab == 0) {
        m_View->FillSatList(bytes);
    } else if (m_nCurTab == 1) {
        m_nTpSatSel = 0;
        m_View->FillTpList(NO_SATELLITE, bytes);
    }
}

void CMainFrame::ShowStatus(const QString& text) {
    statusBar()->showMessage(text, 10000);
}
