/*
 * Wires the record commands of the Edit menu and the rows' context menu to the view, the undo
 * history and the prompts. The constructor builds one QAction per command, parented to and added
 * to the view. It also hands each of the four lists two store callbacks, so cell edits become
 * history steps too. A command reads the current tab and its selection and asks the user through
 * Prompts when needed. It then goes through Run, which records the core operation as one named
 * undo step, shows a refusal as a warning and selects the resulting records. UpdateActions keeps
 * enablement in step with the tab, the sort and m_Copied, which CopySelected fills and
 * PasteChannels reads.
 */
#include "editor/EditCommands.h"

#include "db/Database.h"
#include "db/FieldRules.h"
#include "document/EditHistory.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"
#include "uibase/Cp949Text.h"
#include "uibase/Prompts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMenu>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>

namespace {

// Title of every message box, question and number prompt this file shows.
const QString kCaption = QStringLiteral("Sovrek");

// True only for the TV and radio tabs; the channel-only commands (duplicate, cut, paste, sort)
// check it.
bool IsChannelList(int list) {
    return list == LIST_TV || list == LIST_RADIO;
}

} // namespace

// Both tables are indexed by the list number, so their entries must stay in the order of list
// numbers 0 to 3; QT_TRANSLATE_NOOP only marks the texts, and the translation happens at the
// return.
QString RecordNoun(int list, int count) {
    const char* const singular[] = {
        QT_TRANSLATE_NOOP("EditCommands", "satellite"),
        QT_TRANSLATE_NOOP("EditCommands", "transponder"),
        QT_TRANSLATE_NOOP("EditCommands", "TV channel"),
        QT_TRANSLATE_NOOP("EditCommands", "radio channel"),
    };
    const char* const plural[] = {
        QT_TRANSLATE_NOOP("EditCommands", "satellites"),
        QT_TRANSLATE_NOOP("EditCommands", "transponders"),
        QT_TRANSLATE_NOOP("EditCommands", "TV channels"),
        QT_TRANSLATE_NOOP("EditCommands", "radio channels"),
    };
    // A list number outside 0 to 3 gives an empty string rather than reading past the tables.
    if (list < 0 || list > 3)
        return QString();
    // A count of exactly 1 picks the singular; any other count, 0 included, picks the plural.
    return QCoreApplication::translate("EditCommands", count == 1 ? singular[list] : plural[list]);
}

// One record gives the noun and its shown number, for example record index 11 of the TV list gives
// "TV channel 12". Any other size gives the count and the plural; an empty vector yields "0"
// followed by the plural noun.
QString RecordsPhrase(int list, const std::vector<int>& records) {
    if (records.size() == 1)
        return QCoreApplication::translate("EditCommands", "%1 %2", "a record: noun and number")
            .arg(RecordNoun(list, 1))
            .arg(records.front() + 1);
    return QCoreApplication::translate("EditCommands", "%1 %2", "records: count and noun")
        .arg(records.size())
        .arg(RecordNoun(list, 2));
}

CEditCommands::CEditCommands(CSovrekView& view, CEditHistory& history, Prompts& prompts,
                             QObject* parent)
    : QObject(parent), m_View(view), m_History(history), m_Prompts(prompts) {
    // The actions must exist before anything below calls UpdateActions, which dereferences
    // m_Actions.
    CreateActions();
    connect(&m_View, &CSovrekView::MoveDropped, this, &CEditCommands::MoveDroppedRows);
    connect(&m_View, &CSovrekView::TabChanged, this, &CEditCommands::UpdateActions);
    // Each list's stores capture its own number t, so an edit finished in list t is stored and
    // named against list t.
    for (int t = 0; t < 4; ++t) {
        CListCtrlEx* list = m_View.List(t);
        connect(list, &QWidget::customContextMenuRequested, this, &CEditCommands::ShowContextMenu);
        connect(list, &CListCtrlEx::SortChanged, this, &CEditCommands::UpdateActions);
        list->SetStores(
            [this, t](int record, int column, const std::string& text) {
                return StoreCell(t, record, column, text);
            },
            [this, t](const std::vector<int>& records, int column, const std::string& text) {
                return StoreField(t, records, column, text);
            });
    }
    // Sets the enablement for whichever tab is shown when the commands are created.
    UpdateActions();
}

// Every Command up to CommandCount has one row here; m_Actions starts all null, so a command left
// out of the table would crash where its action is used below.
void CEditCommands::CreateActions() {
    const struct {
        Command command;
        const char* text;
        QList<QKeySequence> keys;
    } table[] = {
        {Undo, QT_TRANSLATE_NOOP("EditCommands", "&Undo"), {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
        {Redo,
         QT_TRANSLATE_NOOP("EditCommands", "&Redo"),
         {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}},
        {Cut, QT_TRANSLATE_NOOP("EditCommands", "Cu&t"), {QKeySequence(Qt::CTRL | Qt::Key_X)}},
        {Copy,
         QT_TRANSLATE_NOOP("EditCommands", "&Copy"),
         {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
        {Paste, QT_TRANSLATE_NOOP("EditCommands", "&Paste"), {QKeySequence(Qt::CTRL | Qt::Key_V)}},
        {Delete, QT_TRANSLATE_NOOP("EditCommands", "&Delete"), {QKeySequence(Qt::Key_Delete)}},
        {Duplicate,
         QT_TRANSLATE_NOOP("EditCommands", "Dupl&icate"),
         {QKeySequence(Qt::CTRL | Qt::Key_D)}},
        {MoveUp,
         QT_TRANSLATE_NOOP("EditCommands", "Mo&ve Up"),
         {QKeySequence(Qt::CTRL | Qt::Key_Up)}},
        {MoveDown,
         QT_TRANSLATE_NOOP("EditCommands", "Move Do&wn"),
         {QKeySequence(Qt::CTRL | Qt::Key_Down)}},
        {MoveTo,
         QT_TRANSLATE_NOOP("EditCommands", "&Move To Position..."),
         {QKeySequence(Qt::CTRL | Qt::Key_M)}},
        {Add, QT_TRANSLATE_NOOP("EditCommands", "&Add..."), {QKeySequence(Qt::Key_Insert)}},
        {ApplyOrder, QT_TRANSLATE_NOOP("EditCommands", "Apply This &Order"), {}},
        {SelectAll,
         QT_TRANSLATE_NOOP("EditCommands", "Se&lect All"),
         {QKeySequence(Qt::CTRL | Qt::Key_A)}},
        {SortByName, QT_TRANSLATE_NOOP("EditCommands", "By &Name"), {}},
        {SortByFrequency, QT_TRANSLATE_NOOP("EditCommands", "By Transponder &Frequency"), {}},
        {SortByServiceId, QT_TRANSLATE_NOOP("EditCommands", "By &Service ID"), {}},
    };
    for (const auto& row : table) {
        auto* action = new QAction(QCoreApplication::translate("EditCommands", row.text), &m_View);
        action->setShortcuts(row.keys);
        // With the actions added to the view and a window context, their keys fire anywhere in the
        // view's window, not only when the list has focus.
        action->setShortcutContext(Qt::WindowShortcut);
        m_View.addAction(action);
        m_Actions[row.command] = action;
    }
    QUndoStack* stack = m_History.Stack();
    // Keeps Undo and Redo enabled only when the stack can step. Their texts name the step, for
    // example "&Undo Delete TV channel 12", and are refreshed on each index or clean change, once
    // now for the start.
    const auto undoRedo = [this, stack] {
        m_Actions[Undo]->setEnabled(stack->canUndo());
        m_Actions[Undo]->setText(
            stack->canUndo()
                ? QCoreApplication::translate("EditCommands", "&Undo %1").arg(stack->undoText())
                : QCoreApplication::translate("EditCommands", "&Undo"));
        m_Actions[Redo]->setEnabled(stack->canRedo());
        m_Actions[Redo]->setText(
            stack->canRedo()
                ? QCoreApplication::translate("EditCommands", "&Redo %1").arg(stack->redoText())
                : QCoreApplication::translate("EditCommands", "&Redo"));
    };
    connect(stack, &QUndoStack::indexChanged, this, undoRedo);
    connect(stack, &QUndoStack::cleanChanged, this, undoRedo);
    undoRedo();
    // While a cell editor is open, Undo and Redo do nothing here, so the editor's own text undo
    // keeps the key.
    connect(m_Actions[Undo], &QAction::triggered, this, [this, stack] {
        if (!EditorOpen())
            stack->undo();
    });
    connect(m_Actions[Redo], &QAction::triggered, this, [this, stack] {
        if (!EditorOpen())
            stack->redo();
    });
    connect(m_Actions[Cut], &QAction::triggered, this, &CEditCommands::CutSelected);
    connect(m_Actions[Copy], &QAction::triggered, this, &CEditCommands::CopySelected);
    connect(m_Actions[Paste], &QAction::triggered, this, &CEditCommands::PasteChannels);
    connect(m_Actions[Delete], &QAction::triggered, this, &CEditCommands::DeleteSelected);
    connect(m_Actions[Duplicate], &QAction::triggered, this, &CEditCommands::DuplicateSelected);
    // The step is -1 for up and +1 for down, passed through MoveSelected to MoveRecordsBy.
    connect(m_Actions[MoveUp], &QAction::triggered, this, [this] { MoveSelected(-1); });
    connect(m_Actions[MoveDown], &QAction::triggered, this, [this] { MoveSelected(1); });
    connect(m_Actions[MoveTo], &QAction::triggered, this, &CEditCommands::MoveSelectedTo);
    connect(m_Actions[Add], &QAction::triggered, this, &CEditCommands::AddRecord);
    connect(m_Actions[ApplyOrder], &QAction::triggered, this, &CEditCommands::ApplyShownOrder);
    connect(m_Actions[SortByName], &QAction::triggered, this,
            [this] { SortChannels(ChannelOrderKey::Name); });
    connect(m_Actions[SortByFrequency], &QAction::triggered, this,
            [this] { SortChannels(ChannelOrderKey::TransponderFrequency); });
    connect(m_Actions[SortByServiceId], &QAction::triggered, this,
            [this] { SortChannels(ChannelOrderKey::ServiceId); });
    // Select All also gives way to an open editor; otherwise it selects every row of the current
    // list.
    connect(m_Actions[SelectAll], &QAction::triggered, this, [this] {
        if (!EditorOpen())
            m_View.List(m_View.CurrentTab())->selectAll();
    });
}

// Copy, Delete and the move commands are never disabled here. Duplicate, Cut and the sort commands
// need a channel tab, Paste also needs channels copied, and Add is limited to the satellite and
// transponder tabs.
void CEditCommands::UpdateActions() {
    const int list = m_View.CurrentTab();
    const bool channels = IsChannelList(list);
    m_Actions[Duplicate]->setEnabled(channels);
    m_Actions[Paste]->setEnabled(channels && !m_Copied.empty());
    m_Actions[Add]->setEnabled(!channels);
    // The Add text names what will be added; the trailing dots on the transponder form mark that
    // it asks for a satellite first.
    m_Actions[Add]->setText(
        list == LIST_SAT  ? QCoreApplication::translate("EditCommands", "&Add Satellite")
        : list == LIST_TP ? QCoreApplication::translate("EditCommands", "&Add Transponder...")
                          : QCoreApplication::translate("EditCommands", "&Add..."));
    m_Actions[Cut]->setEnabled(channels);
    for (Command c : {SortByName, SortByFrequency, SortByServiceId})
        m_Actions[c]->setEnabled(channels);
    // m_SortMenu stays null until FillMenu creates the submenu, and QPointer becomes null again if
    // the menu is destroyed.
    if (m_SortMenu)
        m_SortMenu->setEnabled(channels);
    // The order to apply is the one a column header gave the list.
    m_Actions[ApplyOrder]->setEnabled(m_View.List(list)->SortColumn() >= 0);
}

// An open cell editor shows up as a visible direct child widget of the current list's viewport.
// Any visible direct child counts, and only the current tab is checked.
bool CEditCommands::EditorOpen() const {
    const CListCtrlEx* list = m_View.List(m_View.CurrentTab());
    for (const QWidget* w :
         list->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->isVisible())
            return true;
    }
    return false;
}

// Groups the actions into the Edit menu and creates the "Sort Channels" submenu. It keeps that
// submenu in m_SortMenu, so that UpdateActions, called at the end, can enable it with its three
// commands.
void CEditCommands::FillMenu(QMenu* menu) {
    menu->addAction(m_Actions[Undo]);
    menu->addAction(m_Actions[Redo]);
    menu->addSeparator();
    menu->addAction(m_Actions[Cut]);
    menu->addAction(m_Actions[Copy]);
    menu->addAction(m_Actions[Paste]);
    menu->addAction(m_Actions[Delete]);
    menu->addAction(m_Actions[Duplicate]);
    menu->addSeparator();
    menu->addAction(m_Actions[MoveUp]);
    menu->addAction(m_Actions[MoveDown]);
    menu->addAction(m_Actions[MoveTo]);
    menu->addAction(m_Actions[ApplyOrder]);
    m_SortMenu = menu->addMenu(QCoreApplication::translate("EditCommands", "&Sort Channels"));
    m_SortMenu->addAction(m_Actions[SortByName]);
    m_SortMenu->addAction(m_Actions[SortByFrequency]);
    m_SortMenu->addAction(m_Actions[SortByServiceId]);
    menu->addSeparator();
    menu->addAction(m_Actions[Add]);
    menu->addAction(m_Actions[SelectAll]);
    UpdateActions();
}

// The display text of a model column's header, used in undo step names and the bulk-edit step
// name.
QString CEditCommands::ColumnName(int list, int column) const {
    return m_View.List(list)
        ->model()
        ->headerData(column, Qt::Horizontal, Qt::DisplayRole)
        .toString();
}

// Column 1 of any list but the transponders gets the "Rename" form, for example "Rename TV channel
// 12". Other columns get "Edit <column> of <record>".
EditResult CEditCommands::StoreCell(int list, int record, int column, const std::string& text) {
    const QString what = RecordsPhrase(list, {record});
    const QString step = column == 1 && list != LIST_TP
                             ? QCoreApplication::translate("ListCtrlEx", "Rename %1").arg(what)
                             : QCoreApplication::translate("ListCtrlEx", "Edit %1 of %2")
                                   .arg(ColumnName(list, column), what);
    EditResult r;
    // The single-row selection is given as the state before the step and returned as the state
    // after it, so undo and redo land on the edited row.
    const EditSelection row{list, {record}};
    m_History.Record(
        step, row,
        [&] {
            // The lambda runs inside Record, and r is filled through the reference capture before
            // Record returns.
            r = StoreCellText(list, record, column, text);
            return row;
        },
        TableChange::Fields);
    return r;
}

// Stores one text in a column of several records as one step named like "Set Name on 3 rows".
RecordOpResult CEditCommands::StoreField(int list, const std::vector<int>& records, int column,
                                         const std::string& text) {
    RecordOpResult r;
    // The sorted copy is only the selection kept with the step; SetFieldOnRecords still gets the
    // records in the order passed.
    std::vector<int> sorted = records;
    std::sort(sorted.begin(), sorted.end());
    const EditSelection rows{list, sorted};
    m_History.Record(
        QCoreApplication::translate("ListCtrlEx", "Set %1 on %2 rows")
            .arg(ColumnName(list, column))
            .arg(records.size()),
        rows,
        [&] {
            r = SetFieldOnRecords(list, records, column, text);
            return rows;
        },
        TableChange::Fields);
    return r;
}

// Every command that changes records goes through here. The selection before is what the list
// shows selected now, and the selection after is the records the operation reports.
bool CEditCommands::Run(int list, const QString& text,
                        const std::function<RecordOpResult()>& operation) {
    // An edit still open over a cell is stored first: it belongs before this step.
    m_View.CommitOpenEditor();
    // Stays default-constructed until the operation runs inside Record, so the checks below read
    // the operation's own result.
    RecordOpResult result;
    const EditSelection before{list, m_View.SelectedRecords(list)};
    // Record returns a nonzero value when tables changed; zero leads to "Nothing to change."
    // instead of the step name.
    const unsigned tables = m_History.Record(text, before, [&] {
        result = operation();
        return EditSelection{list, result.records};
    });
    // A refusal carries its message as code-page bytes, decoded for the warning; the selection is
    // then left as it was.
    if (!result.ok) {
        m_Prompts.Message(FromCp949(result.error), kCaption, Prompts::Buttons::Ok,
                          Prompts::Icon::Warning);
        return false;
    }
    m_View.SelectRecords(list, result.records);
    emit StatusMessage(tables ? text
                              : QCoreApplication::translate("EditCommands", "Nothing to change."));
    return true;
}

// An empty selection only gives a status hint. Channels are deleted without a question.
// Transponders and satellites with dependents need the first button of a question, and any other
// answer, closing the box included, cancels.
void CEditCommands::DeleteSelected() {
    const int list = m_View.CurrentTab();
    const std::vector<int> records = m_View.SelectedRecords(list);
    if (records.empty()) {
        emit StatusMessage(
            QCoreApplication::translate("EditCommands", "Select the rows to delete."));
        return;
    }
    const QString text =
        QCoreApplication::translate("EditCommands", "Delete %1").arg(RecordsPhrase(list, records));
    if (IsChannelList(list)) {
        Run(list, text, [&] { return DeleteChannels(list, records); });
        return;
    }
    // Stays false when nothing depends on the records, so no question is asked and the core delete
    // runs without dependents.
    bool withDependents = false;
    if (list == LIST_TP) {
        const Dependents d = TransponderDependents(records);
        // For example 2 transponders used by 5 channels give "These 2 transponders are used by 5
        // channels." with the question after it.
        if (d.channels) {
            const bool one = records.size() == 1;
            const QString question =
                (one ? QCoreApplication::translate(
                           "EditCommands", "Transponder %1 is used by %2 %3.\n\nDelete it with its "
                                           "channels?")
                           .arg(records.front() + 1)
                     : QCoreApplication::translate(
                           "EditCommands", "These %1 transponders are used by %2 %3.\n\nDelete "
                                           "them with their channels?")
                           .arg(records.size()))
                    .arg(d.channels)
                    .arg(d.channels == 1 ? QCoreApplication::translate("EditCommands", "channel")
                                         : QCoreApplication::translate("EditCommands", "channels"));
            const int choice = m_Prompts.Choose(
                question, kCaption,
                {QCoreApplication::translate("EditCommands", "Delete with channels"),
                 QCoreApplication::translate("EditCommands", "Cancel")},
                Prompts::Icon::Question);
            if (choice != 0)
                return;
            withDependents = true;
        }
        // withDependents is captured by reference and already set here, before Run calls the
        // lambda.
        Run(list, text, [&] { return DeleteTransponders(records, withDependents); });
        return;
    }
    const Dependents d = SatelliteDependents(records);
    if (d.transponders) {
        const int choice = m_Prompts.Choose(
            QCoreApplication::translate("EditCommands", "Delete %1 with %2 %3 and %4 %5?")
                .arg(RecordsPhrase(list, records))
                .arg(d.transponders)
                .arg(RecordNoun(LIST_TP, d.transponders))
                .arg(d.channels)
                .arg(RecordNoun(LIST_TV, d.channels).mid(3)),
            kCaption,
            {QCoreApplication::translate("EditCommands", "Delete all"),
             QCoreApplication::translate("EditCommands", "Cancel")},
            Prompts::Icon::Question);
        if (choice != 0)
            return;
        withDependents = true;
    }
    Run(list, text, [&] { return DeleteSatellites(records, withDependents); });
}

// An empty selection does nothing and shows no hint, unlike delete and move to position.
void CEditCommands::MoveSelected(int step) {
    const int list = m_View.CurrentTab();
    const std::vector<int> records = m_View.SelectedRecords(list);
    if (records.empty())
        return;
    Run(list,
        QCoreApplication::translate("EditCommands", "Move %1 %2")
            .arg(RecordsPhrase(list, records),
                 step < 0 ? QCoreApplication::translate("EditCommands", "up")
                          : QCoreApplication::translate("EditCommands", "down")),
        [&] { return MoveRecordsBy(list, records, step); });
}

// Asks for a 1-based shown position and passes it to MoveRecordsTo as a 0-based index.
void CEditCommands::MoveSelectedTo() {
    const int list = m_View.CurrentTab();
    const std::vector<int> records = m_View.SelectedRecords(list);
    if (records.empty()) {
        emit StatusMessage(QCoreApplication::translate("EditCommands", "Select the rows to move."));
        return;
    }
    const int count = ListRecordCount(list);
    // The highest position still leaves room for the whole block: 10 records with 3 selected allow
    // positions 1 to 8.
    const int last = count - static_cast<int>(records.size()) + 1;
    // The prompt starts at the first selected record's shown number and is limited to 1 to last;
    // cancelling returns no value.
    const std::optional<int> position = m_Prompts.AskNumber(
        QCoreApplication::translate("EditCommands", "Move %1 to position (1 - %2):")
            .arg(RecordsPhrase(list, records))
            .arg(last),
        kCaption, records.front() + 1, 1, last);
    if (!position)
        return;
    Run(list,
        QCoreApplication::translate("EditCommands", "Move %1 to position %2")
            .arg(RecordsPhrase(list, records))
            .arg(*position),
        [&] { return MoveRecordsTo(list, records, *position - 1); });
}

// Refuses with a hint on the satellite and transponder tabs or with nothing selected.
void CEditCommands::DuplicateSelected() {
    const int list = m_View.CurrentTab();
    const std::vector<int> records = m_View.SelectedRecords(list);
    if (!IsChannelList(list) || records.empty()) {
        emit StatusMessage(
            QCoreApplication::translate("EditCommands", "Select the channels to duplicate."));
        return;
    }
    Run(list,
        QCoreApplication::translate("EditCommands", "Duplicate %1")
            .arg(RecordsPhrase(list, records)),
        [&] { return DuplicateChannels(list, records); });
}

// A new satellite starts as a copy of the current one, or a default record when there is none,
// renamed "New Sat". Channel tabs only get a hint. A transponder needs at least one satellite and
// asks which satellite it goes to.
void CEditCommands::AddRecord() {
    const int list = m_View.CurrentTab();
    if (list == LIST_SAT) {
        const int current = m_View.CurrentRecord(LIST_SAT);
        SatRecord like = current >= 0 ? g_SatTable[current] : SatRecord{};
        StoreName(like.nameField(), "New Sat");
        Run(list, QCoreApplication::translate("EditCommands", "Add satellite"),
            [&] { return AddSatellite(like); });
        return;
    }
    if (list != LIST_TP) {
        emit StatusMessage(QCoreApplication::translate(
            "EditCommands", "Satellites and transponders are added here; channels "
                            "are duplicated."));
        return;
    }
    if (g_SatCount == 0) {
        m_Prompts.Message(
            QCoreApplication::translate("EditCommands",
                                        "Add a satellite first: a transponder belongs to one."),
            kCaption, Prompts::Buttons::Ok, Prompts::Icon::Warning);
        return;
    }
    // Choices read "1  <name>", the shown number and the name decoded from the code page; the
    // chosen index is the satellite index.
    QStringList satellites;
    for (int s = 0; s < g_SatCount; ++s)
        satellites << QStringLiteral("%1  %2").arg(s + 1).arg(FromCp949(g_SatTable[s].name()));
    const int currentTp = m_View.CurrentRecord(LIST_TP);
    int offered = 0;
    // The satellite of the current transponder is offered first, but only if its index is inside
    // the satellite table; otherwise the first satellite is offered.
    if (currentTp >= 0 && g_TpTable[currentTp].satIndex() < g_SatCount)
        offered = static_cast<int>(g_TpTable[currentTp].satIndex());
    const std::optional<int> satellite = m_Prompts.AskItem(
        QCoreApplication::translate("EditCommands", "Satellite of the new transponder:"), kCaption,
        satellites, offered);
    if (!satellite)
        return;
    // The new transponder starts as a copy of the one the user is on (its frequency and
    // settings to edit from), or with the settings the list shows for a new slot.
    TpRecord like;
    if (currentTp >= 0) {
        like = g_TpTable[currentTp];
    } else {
        like.set(TpFields::polar, 2);
        like.set(TpFields::fec, 0xFF);
    }
    // The step names the satellite by its shown number, index + 1.
    Run(list,
        QCoreApplication::translate("EditCommands", "Add transponder to satellite %1")
            .arg(*satellite + 1),
        [&] { return AddTransponder(*satellite, like); });
}

// An empty sort column name means no header sort is in force, and only a hint is shown. Otherwise
// the records in the order the list shows them become the table's order as one step.
void CEditCommands::ApplyShownOrder() {
    const int list = m_View.CurrentTab();
    const std::vector<int> shown = m_View.ShownRecords(list);
    const QString sortedBy = m_View.SortColumnName(list);
    if (sortedBy.isEmpty()) {
        emit StatusMessage(QCoreApplication::translate(
            "EditCommands", "Sort the list by a column first (click its header)."));
        return;
    }
    Run(list,
        QCoreApplication::translate("EditCommands", "Sort %1 by %2")
            .arg(RecordNoun(list, 2), sortedBy),
        [&] {
            RecordOpResult r = ReorderRecords(list, OrderWithin(list, shown));
            return r;
        });
    // The header sort is cleared after Run whether or not the operation went through.
    m_View.ClearSort(list);
}

// Does nothing outside the channel tabs; a step is named like "Sort TV channels by name".
void CEditCommands::SortChannels(ChannelOrderKey key) {
    const int list = m_View.CurrentTab();
    if (!IsChannelList(list))
        return;
    const QString by = key == ChannelOrderKey::Name
                           ? QCoreApplication::translate("EditCommands", "name")
                       : key == ChannelOrderKey::TransponderFrequency
                           ? QCoreApplication::translate("EditCommands", "transponder frequency")
                           : QCoreApplication::translate("EditCommands", "service ID");
    Run(list,
        QCoreApplication::translate("EditCommands", "Sort %1 by %2").arg(RecordNoun(list, 2), by),
        [&] { return ReorderRecords(list, ChannelOrder(list, key)); });
}

// Gives way to an open editor, so its own Copy key works, and does nothing with no selection. Two
// selected rows of five columns give three lines, each with four tabs, and a final newline.
void CEditCommands::CopySelected() {
    if (EditorOpen())
        return;
    const int list = m_View.CurrentTab();
    const std::vector<int> records = m_View.SelectedRecords(list);
    if (records.empty())
        return;
    const CListCtrlEx* view = m_View.List(list);
    const int columns = view->model()->columnCount();
    QStringList lines;
    QStringList header;
    for (int c = 0; c < columns; ++c)
        header << view->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    lines << header.join(QLatin1Char('\t'));
    // Rows follow the selection's order, and the cell texts are decoded from the code page.
    for (int r : records) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << FromCp949(CellText(list, r, c));
        lines << cells.join(QLatin1Char('\t'));
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // Only channel lists replace m_Copied, with copies of the records; copying satellites or
    // transponders leaves what was copied before.
    if (IsChannelList(list)) {
        m_Copied.clear();
        const int kind = list == LIST_TV ? ID_CH_TV_SERVICE : ID_CH_RADIO_SERVICE;
        for (int r : records)
            m_Copied.push_back(g_ChListHead[kind][r]);
    }
    // Paste may have just become possible, so the enablement is refreshed.
    UpdateActions();
    emit StatusMessage(QCoreApplication::translate("EditCommands", "Copied %1.")
                           .arg(RecordsPhrase(list, records)));
}

// Copies then deletes the same selection, which CopySelected leaves unchanged; only channel tabs
// and only with no editor open.
void CEditCommands::CutSelected() {
    const int list = m_View.CurrentTab();
    if (!IsChannelList(list) || EditorOpen())
        return;
    CopySelected();
    DeleteSelected();
}

// The position is one past the current record, or the end of the list with no current record.
// m_Copied is not cleared, so the same channels can be pasted again.
void CEditCommands::PasteChannels() {
    const int list = m_View.CurrentTab();
    if (!IsChannelList(list) || m_Copied.empty() || EditorOpen())
        return;
    const int current = m_View.CurrentRecord(list);
    const int position = current >= 0 ? current + 1 : ListRecordCount(list);
    Run(list,
        QCoreApplication::translate("EditCommands", "Paste %1 %2")
            .arg(m_Copied.size())
            .arg(RecordNoun(list, static_cast<int>(m_Copied.size()))),
        [&] { return InsertChannels(list, position, m_Copied); });
}

// target goes to MoveRecordsTo unchanged, in the same 0-based numbering MoveSelectedTo passes
// after subtracting one.
void CEditCommands::MoveDroppedRows(int list, const std::vector<int>& records, int target) {
    Run(list,
        QCoreApplication::translate("EditCommands", "Move %1").arg(RecordsPhrase(list, records)),
        [&] { return MoveRecordsTo(list, records, target); });
}

// Adds an "Edit" or "Set on N Rows" entry when the cell under the point has an editor, then the
// enabled commands. Undo, Redo, Select All and the sort commands are left out.
void CEditCommands::ShowContextMenu(const QPoint& point) {
    const int list = m_View.CurrentTab();
    CListCtrlEx* view = m_View.List(list);
    int column = 0;
    // Returns the display row and fills column; the row is negative when the point is off the
    // rows.
    int row = view->CellHitTest(point, &column);
    // Away from the rows (the menu key with the pointer elsewhere): the current cell.
    if (row < 0 && view->currentIndex().isValid()) {
        row = view->currentIndex().row();
        column = view->currentIndex().column();
    }
    QMenu menu(view);
    if (row >= 0) {
        // The display row is mapped to a record because a column sort can show records in another
        // order.
        const int record = view->RecordOfRow(row);
        if (ClickRule(list, record, column).kind != CellEditor::Kind::None) {
            const std::vector<int> selected = m_View.SelectedRecords(list);
            const bool several = selected.size() > 1;
            const QString header =
                view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            QAction* set = menu.addAction(
                several ? QCoreApplication::translate("EditCommands", "&Set %1 on %2 Rows...")
                              .arg(header)
                              .arg(selected.size())
                        : QCoreApplication::translate("EditCommands", "&Edit %1...").arg(header));
            // The editor opens once the menu has closed and given the focus back, which would
            // otherwise end it at once.
            connect(set, &QAction::triggered, view, [view, row, column, several] {
                // A zero-delay timer runs after the menu has closed; the row is checked again
                // because the view may have hidden or lost rows meanwhile.
                QTimer::singleShot(0, view, [view, row, column, several] {
                    if (!view->isVisible() || row >= view->model()->rowCount())
                        return;
                    view->setFocus();
                    view->selectionModel()->setCurrentIndex(view->model()->index(row, column),
                                                            QItemSelectionModel::NoUpdate);
                    // With more than one row selected, the bulk editor sets the column on all of
                    // them; otherwise only the clicked cell is edited.
                    if (several)
                        view->OpenBulkEditor(row, column);
                    else
                        view->OpenCellEditor(row, column);
                });
            });
            menu.addSeparator();
        }
    }
    // Each command appears only when enabled, so the menu lists just what applies on this tab.
    for (Command c : {Cut, Copy, Paste, Delete, Duplicate, MoveUp, MoveDown, MoveTo, Add})
        if (m_Actions[c]->isEnabled())
            menu.addAction(m_Actions[c]);
    if (m_Actions[ApplyOrder]->isEnabled())
        menu.addAction(m_Actions[ApplyOrder]);
    // The point is in viewport coordinates, so it is mapped from the viewport; exec blocks until
    // the menu closes.
    menu.exec(view->viewport()->mapToGlobal(point));
}
