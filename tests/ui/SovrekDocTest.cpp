// The document alone, without a window: what each command announces, in which order, and what
// the tables hold at each announcement (a listener reads them at that moment).

#include "document/SovrekDoc.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/RecordOps.h"
#include "db/SampleDatabase.h"
#include "db/StbInfo.h"
#include "db/UdbFile.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <cstring>

namespace {

// A second sample size, used for the file that replaces the sample; 3 + 9 + 5 + 2 gives the 19
// records of kOther.
constexpr SampleSize kOtherSize{3, 9, 5, 2};

// Sums the four global table counts, for example 6 + 48 + 120 + 30 = 204 for the small sample.
// Every log entry records this sum, so a listener's view of the tables at each signal is checked.
int Records() {
    return g_SatCount + g_TpCount + g_ChCount[ID_CH_TV_SERVICE] + g_ChCount[ID_CH_RADIO_SERVICE];
}

// Every signal of the document as "Name(argument) @records", in the order they came.
struct SignalLog {
    // Each entry is formatted at the moment its signal arrives, so both the order of signals and
    // the table sizes are compared as one list.
    QStringList entries;

    // Connects a lambda to nine of the document's signals. The connections end when the document
    // or the context is destroyed. Each test declares the log before the document, so the document
    // is destroyed first and never emits into a dead log.
    void Watch(CSovrekDoc& doc, QObject* context) {
        const auto note = [this](const QString& what) {
            entries << QStringLiteral("%1 @%2").arg(what).arg(Records());
        };
        // Booleans are spelled out so the expected lists read true or false rather than 1 or 0.
        const auto flag = [](bool b) {
            return b ? QStringLiteral("true") : QStringLiteral("false");
        };
        QObject::connect(&doc, &CSovrekDoc::CommitRequested, context,
                         [note] { note(QStringLiteral("CommitRequested")); });
        QObject::connect(&doc, &CSovrekDoc::ModifiedChanged, context, [note, flag](bool m) {
            note(QStringLiteral("ModifiedChanged(%1)").arg(flag(m)));
        });
        QObject::connect(&doc, &CSovrekDoc::DocumentReset, context,
                         [note] { note(QStringLiteral("DocumentReset")); });
        QObject::connect(&doc, &CSovrekDoc::EditsSettled, context,
                         [note] { note(QStringLiteral("EditsSettled")); });
        QObject::connect(&doc, &CSovrekDoc::AboutToClearDatabase, context,
                         [note] { note(QStringLiteral("AboutToClearDatabase")); });
        QObject::connect(&doc, &CSovrekDoc::DatabaseReplaced, context,
                         [note] { note(QStringLiteral("DatabaseReplaced")); });
        QObject::connect(&doc, &CSovrekDoc::DataVersionChanged, context, [note, flag](bool s) {
            note(QStringLiteral("DataVersionChanged(%1)").arg(flag(s)));
        });
        QObject::connect(&doc, &CSovrekDoc::Saved, context, [note, flag](bool adopted) {
            note(QStringLiteral("Saved(%1)").arg(flag(adopted)));
        });
        QObject::connect(&doc, &CSovrekDoc::IncompleteChanged, context, [note, flag](bool i) {
            note(QStringLiteral("IncompleteChanged(%1)").arg(flag(i)));
        });
    }
};

// Start states, as set up in the switch below. Empty keeps the reset tables. Sample loads the
// small sample. ChannelsOnly sets 7 radio channels and nothing else. SampleFromBox marks a box as
// connected and empties the file data version. IncompleteUpload loads the sample and adopts it as
// an upload that did not complete.
enum class Start { Empty, Sample, ChannelsOnly, SampleFromBox, IncompleteUpload };
// Each action maps to one document call; the Open variants differ only in which prepared file they
// pass.
enum class Action {
    New,
    OpenGood,
    OpenDamaged,
    OpenMissing,
    OpenWrongMark,
    OpenEmpty,
    Save,
    ClearForUpload,
    AdoptUpload,
    AdoptIncompleteUpload
};

// The sample's 6 + 48 + 120 + 30 records, and the other file's 3 + 9 + 5 + 2.
const QString kSample = QStringLiteral("@204");
const QString kOther = QStringLiteral("@19");

// The two signals emitted when the tables are emptied. The first carries the count from before;
// the version change arrives after the tables reach 0.
QStringList Clearing(const QString& records) {
    return {"AboutToClearDatabase " + records, QStringLiteral("DataVersionChanged(false) @0")};
}
// The pair that comes before a reset: pending edits settle, then the document resets, both while
// the old records are still present.
QStringList Renewing(const QString& records) {
    return {"EditsSettled " + records, "DocumentReset " + records};
}

} // namespace

// Q_DECLARE_METATYPE lets QTest data columns and QFETCH hold these types.
Q_DECLARE_METATYPE(Start)
Q_DECLARE_METATYPE(SampleSize)
Q_DECLARE_METATYPE(Action)

class SovrekDocTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_Tmp;
    // Replaced in init, so queued answers and recorded boxes never carry over from one test to the
    // next.
    ScriptedPrompts m_Prompts;

    // Writes raw bytes and returns the path; used for the damaged, foreign and empty files.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = m_Tmp.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    QString SampleFile(const QString& name, const SampleSize& size, unsigned seed) {
        const QString path = m_Tmp.filePath(name);
        WriteSampleUdb(path.toStdString(), size, seed);
        return path;
    }

  private slots:
    // Both init and cleanup reset the global tables and the box information, because the document
    // works on globals shared by every test.
    void init() {
        m_Prompts = ScriptedPrompts();
        ResetDatabaseState();
        ResetStbInfo();
    }
    void cleanup() {
        ResetDatabaseState();
        ResetStbInfo();
    }

    // Each row gives the start state, whether the document has a path, the action, the exact
    // announcements with record counts, the records left afterwards, the resulting title and the
    // number of message boxes shown.
    void eachCommandAnnouncesItsSteps_data() {
        QTest::addColumn<Start>("start");
        QTest::addColumn<bool>("titled");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QStringList>("announced");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("boxes");

        // New on a sample: edits settle and the document resets while all 204 records remain, then
        // the tables are cleared to 0 and the title becomes Untitled.
        QTest::newRow("new empties a database")
            << Start::Sample << true << Action::New << Renewing(kSample) + Clearing(kSample) << 0
            << "Untitled" << 0;
        // Without satellites, New resets but skips clearing, so the 7 radio channels remain.
        QTest::newRow("new keeps a database without satellites")
            << Start::ChannelsOnly << true << Action::New << Renewing("@7") << 7 << "Untitled" << 0;
        // Open resets and clears the old database. The 19 records of good.UDB are already present
        // at EditsSettled, at the version change and at DatabaseReplaced.
        QTest::newRow("open replaces the database")
            << Start::Sample << true << Action::OpenGood
            << Renewing(kSample) + Clearing(kSample) +
                   QStringList{"EditsSettled " + kOther, "DataVersionChanged(true) " + kOther,
                               "DatabaseReplaced " + kOther}
            << 19 << "good.UDB" << 0;
        // A damaged or missing file is refused before anything is announced. The 204 records and
        // the path stay, and one box explains the refusal.
        QTest::newRow("a damaged file changes nothing")
            << Start::Sample << true << Action::OpenDamaged << QStringList() << 204 << "start.UDB"
            << 1;
        QTest::newRow("a missing file changes nothing")
            << Start::Sample << true << Action::OpenMissing << QStringList() << 204 << "start.UDB"
            << 1;
        // A file without the mark empties the database, then resets a second time at 0 records. It
        // ends untitled with one box.
        QTest::newRow("a wrong mark empties twice and replaces nothing")
            << Start::Sample << true << Action::OpenWrongMark
            << Renewing(kSample) + Clearing(kSample) + Renewing("@0") << 0 << "Untitled" << 1;
        // An empty file announces nothing and keeps the tables, but the document takes its path as
        // its title.
        QTest::newRow("an empty file only takes the path")
            << Start::Sample << true << Action::OpenEmpty << QStringList() << 204 << "empty.UDB"
            << 0;
        // Save with a path commits open edits first, then settles them and reports Saved(false).
        // In the next row the save also takes the box's data version and reports Saved(true).
        QTest::newRow("save to the document's path")
            << Start::Sample << true << Action::Save
            << QStringList{"CommitRequested " + kSample, "EditsSettled " + kSample,
                           "Saved(false) " + kSample}
            << 204 << "start.UDB" << 0;
        // The document is untitled, so the path comes from the queued saved.UDB. The empty file
        // version is replaced by the box's, and Saved follows that change.
        QTest::newRow("save takes the connected box's data version")
            << Start::SampleFromBox << false << Action::Save
            << QStringList{"CommitRequested " + kSample, "EditsSettled " + kSample,
                           "DataVersionChanged(true) " + kSample, "Saved(true) " + kSample}
            << 204 << "saved.UDB" << 0;
        // Save needs both satellites and transponders. With channels only it returns false and
        // announces nothing, not even the commit.
        QTest::newRow("save without satellites does nothing")
            << Start::ChannelsOnly << true << Action::Save << QStringList() << 7 << "start.UDB"
            << 0;
        // Clear for upload resets and clears, then clears once more at 0 records.
        QTest::newRow("clear for upload empties a database")
            << Start::Sample << true << Action::ClearForUpload
            << Renewing(kSample) + Clearing(kSample) + Clearing("@0") << 0 << "Untitled" << 0;
        // Unlike New, clearing for upload empties channels even when there are no satellites.
        QTest::newRow("clear for upload empties channels alone")
            << Start::ChannelsOnly << true << Action::ClearForUpload
            << Renewing("@7") + Clearing("@7") << 0 << "Untitled" << 0;
        // An already empty document gives no signals and keeps its path.
        QTest::newRow("clear for upload leaves an empty document as it is")
            << Start::Empty << true << Action::ClearForUpload << QStringList() << 0 << "start.UDB"
            << 0;
        // Adopting an upload announces only the replacement; the tables stay at the 204 records
        // already loaded.
        QTest::newRow("an adopted upload replaces the database")
            << Start::Sample << true << Action::AdoptUpload
            << QStringList{"DatabaseReplaced " + kSample} << 204 << "start.UDB" << 0;
        QTest::newRow("an upload that did not complete says so")
            << Start::Sample << true << Action::AdoptIncompleteUpload
            << QStringList{"DatabaseReplaced " + kSample, "IncompleteChanged(true) " + kSample}
            << 204 << "start.UDB" << 0;
        // New ends an incomplete upload after the reset and before the tables are cleared, so
        // IncompleteChanged(false) falls between those steps.
        QTest::newRow("new ends an incomplete upload")
            << Start::IncompleteUpload << true << Action::New
            << Renewing(kSample) + QStringList{"IncompleteChanged(false) " + kSample} +
                   Clearing(kSample)
            << 0 << "Untitled" << 0;
        QTest::newRow("open ends an incomplete upload")
            << Start::IncompleteUpload << true << Action::OpenGood
            << Renewing(kSample) + QStringList{"IncompleteChanged(false) " + kSample} +
                   Clearing(kSample) +
                   QStringList{"EditsSettled " + kOther, "DataVersionChanged(true) " + kOther,
                               "DatabaseReplaced " + kOther}
            << 19 << "good.UDB" << 0;
        // A complete adoption announces the replacement first, then ends the incomplete state.
        QTest::newRow("a complete upload ends an incomplete one")
            << Start::IncompleteUpload << true << Action::AdoptUpload
            << QStringList{"DatabaseReplaced " + kSample, "IncompleteChanged(false) " + kSample}
            << 204 << "start.UDB" << 0;
        // Save runs its usual steps and does not touch the incomplete state.
        QTest::newRow("saving keeps an incomplete upload incomplete")
            << Start::IncompleteUpload << true << Action::Save
            << QStringList{"CommitRequested " + kSample, "EditsSettled " + kSample,
                           "Saved(false) " + kSample}
            << 204 << "start.UDB" << 0;
    }

    void eachCommandAnnouncesItsSteps() {
        QFETCH(Start, start);
        QFETCH(bool, titled);
        QFETCH(Action, action);
        QFETCH(QStringList, announced);
        QFETCH(int, records);
        QFETCH(QString, title);
        QFETCH(int, boxes);

        // Files first: writing one leaves the database in its start-of-run state.
        const QString good = SampleFile(QStringLiteral("good.UDB"), kOtherSize, 2);
        const QString sample = SampleFile(QStringLiteral("sample.UDB"), SAMPLE_SMALL, 1);
        QFile whole(sample);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        // The damaged file is the first 500 bytes of a whole sample.
        const QString damaged = Write(QStringLiteral("cut.UDB"), whole.readAll().left(500));
        const QString foreign = Write(QStringLiteral("picture.UDB"), "GIF89a not a database");
        const QString empty = Write(QStringLiteral("empty.UDB"), QByteArray());

        switch (start) {
        case Start::Empty:
            break;
        case Start::Sample:
        case Start::IncompleteUpload:
            MakeSampleDatabase(SAMPLE_SMALL);
            break;
        case Start::ChannelsOnly:
            g_ChCount[ID_CH_RADIO_SERVICE] = 7;
            break;
        case Start::SampleFromBox:
            MakeSampleDatabase(SAMPLE_SMALL);
            g_StbInfo.connected = 1;
            // A connected box together with an empty file data version is the case in which a save
            // takes the box's version.
            g_FileDataVer[0] = '\0';
            break;
        }

        SignalLog log;
        CSovrekDoc doc(m_Prompts);
        // The path and the incomplete adoption are set before the log starts watching, so their
        // signals are not part of the expected lists.
        if (titled)
            doc.SetPathName(m_Tmp.filePath(QStringLiteral("start.UDB")));
        if (start == Start::IncompleteUpload)
            doc.AdoptUpload(false);
        log.Watch(doc, this);
        // Queued for any save dialog; only an untitled save asks, and the other rows leave it
        // unused.
        m_Prompts.files.push_back(m_Tmp.filePath(QStringLiteral("saved.UDB")));

        switch (action) {
        case Action::New:
            QVERIFY(doc.OnNewDocument());
            break;
        case Action::OpenGood:
            QCOMPARE(doc.OpenDocument(good), CSovrekDoc::OpenResult::Opened);
            break;
        case Action::OpenDamaged:
            QCOMPARE(doc.OpenDocument(damaged), CSovrekDoc::OpenResult::Refused);
            break;
        case Action::OpenMissing:
            QCOMPARE(doc.OpenDocument(m_Tmp.filePath(QStringLiteral("gone.UDB"))),
                     CSovrekDoc::OpenResult::Refused);
            break;
        case Action::OpenWrongMark:
            QCOMPARE(doc.OpenDocument(foreign), CSovrekDoc::OpenResult::Refused);
            break;
        case Action::OpenEmpty:
            QCOMPARE(doc.OpenDocument(empty), CSovrekDoc::OpenResult::EmptyFile);
            break;
        case Action::Save: {
            // Save reports success only when both satellites and transponders exist, matching the
            // row that announces nothing.
            const bool savable = g_SatCount != 0 && g_TpCount != 0;
            QCOMPARE(doc.SaveDatabase(), savable);
            break;
        }
        case Action::ClearForUpload:
            doc.ClearDatabaseForUpload();
            break;
        case Action::AdoptUpload:
            doc.AdoptUpload(true);
            // Both adoptions set the data version source to 2; the value is checked as it stands.
            QCOMPARE(g_DataVerSource, uint8_t(2));
            break;
        case Action::AdoptIncompleteUpload:
            doc.AdoptUpload(false);
            QCOMPARE(g_DataVerSource, uint8_t(2));
            break;
        }

        QCOMPARE(log.entries, announced);
        QCOMPARE(Records(), records);
        QCOMPARE(doc.Title(), title);
        QCOMPARE(m_Prompts.boxes.size(), boxes);
        // Only an incomplete adoption, or a save of a document that is already incomplete, leaves
        // the document incomplete at the end.
        const bool incomplete = action == Action::AdoptIncompleteUpload ||
                                (start == Start::IncompleteUpload && action == Action::Save);
        QCOMPARE(doc.IsIncomplete(), incomplete);
    }

    // One announcement for every change the history records, undoes or redoes: which tables,
    // and whether rows stayed where they were (a field rewritten) or the lists are to be
    // filled again.
    void everyStepUndoAndRedoAnnounceTheTablesThatChanged_data() {
        // change picks a step from steps[]. tables is the bit mask that Record must return and
        // announce, and how is the TableChange expected in the first announcement.
        QTest::addColumn<int>("change");
        QTest::addColumn<unsigned>("tables");
        QTest::addColumn<int>("how");
        QTest::newRow("a satellite renamed")
            << 0 << unsigned(TABLE_BIT_SAT) << int(TableChange::Fields);
        QTest::newRow("a TV channel deleted")
            << 1 << unsigned(TABLE_BIT_TV) << int(TableChange::Records);
        // Storing the name that is already there changes nothing: Record returns 0 and nothing is
        // announced.
        QTest::newRow("a name stored as it was") << 2 << 0u << 0;
    }
    void everyStepUndoAndRedoAnnounceTheTablesThatChanged() {
        QFETCH(int, change);
        QFETCH(unsigned, tables);
        QFETCH(int, how);
        MakeSampleDatabase(SAMPLE_SMALL);
        CSovrekDoc doc(m_Prompts);
        QStringList heard;
        connect(&doc, &CSovrekDoc::TablesChanged, this, [&heard](unsigned t, TableChange h) {
            heard << QStringLiteral("%1/%2").arg(t).arg(int(h));
        });
        // Copied before any step runs, so the third step writes back the current name.
        const std::string sameName = g_SatTable[0].name();
        const std::function<void()> steps[] = {
            [] { StoreCellText(LIST_SAT, 0, 1, "Renamed"); },
            [] { DeleteChannels(LIST_TV, {3}); },
            [&sameName] { StoreCellText(LIST_SAT, 0, 1, sameName); },
        };
        // Only the deletion is recorded as a record change; the two renames are recorded as field
        // changes.
        const TableChange recorded = change == 1 ? TableChange::Records : TableChange::Fields;
        // Record runs the step, returns the tables it touched, and emits TablesChanged for them.
        QCOMPARE(doc.History().Record(QStringLiteral("step"), steps[change], recorded), tables);
        if (tables == 0) {
            QVERIFY(heard.isEmpty());
            return;
        }
        const QString asRecords =
            QStringLiteral("%1/%2").arg(tables).arg(int(TableChange::Records));
        QCOMPARE(heard, QStringList{QStringLiteral("%1/%2").arg(tables).arg(how)});
        doc.History().Stack()->undo();
        doc.History().Stack()->redo();
        // Undo and redo announce the same tables, but as Records even after a field change, so the
        // lists are filled again.
        QCOMPARE(heard, (QStringList{heard.first(), asRecords, asRecords}));
    }

    // The document has no path and no file is queued, so the dialog is cancelled. Only
    // CommitRequested is announced and the document stays untitled.
    void aCancelledSaveDialogStopsAfterTheCommit() {
        MakeSampleDatabase(SAMPLE_SMALL);
        SignalLog log;
        CSovrekDoc doc(m_Prompts);
        log.Watch(doc, this);
        QVERIFY(!doc.SaveDatabase()); // no path, and the dialog is cancelled
        QCOMPARE(log.entries, QStringList{"CommitRequested " + kSample});
        QCOMPARE(m_Prompts.fileDialogs.size(), 1);
        QCOMPARE(doc.Title(), QString("Untitled"));
    }

    // A repeated true emits no second signal. OnNewDocument clears the flag and announces false.
    void theModifiedFlagAnnouncesOnlyChanges() {
        CSovrekDoc doc(m_Prompts);
        QSignalSpy changes(&doc, &CDocumentBase::ModifiedChanged);
        doc.SetModifiedFlag(true);
        doc.SetModifiedFlag(true);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.last().value(0).toBool(), true);
        QVERIFY(doc.IsModified());
        QVERIFY(doc.OnNewDocument());
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes.last().value(0).toBool(), false);
        QVERIFY(!doc.IsModified());
    }

    // SetPendingEdits gives the document a query for uncommitted list edits. The CommitRequested
    // handler acts like an editor that writes its open edit into the list once. SaveModified
    // commits first, so the open edit counts and the question is asked; Cancel returns false and
    // the document stays modified.
    void anEditStillOpenCountsBeforeTheQuestion() {
        // As in the window: the edit reaches the lists only when the editor commits.
        bool editorOpen = true;
        bool listEdited = false;
        CSovrekDoc doc(m_Prompts);
        doc.SetPendingEdits([&listEdited] { return listEdited; });
        QSignalSpy commits(&doc, &CDocumentBase::CommitRequested);
        connect(&doc, &CDocumentBase::CommitRequested, this, [&] {
            listEdited = listEdited || editorOpen;
            editorOpen = false;
        });

        m_Prompts.answers = {Prompts::Answer::Cancel};
        QVERIFY(!doc.SaveModified());
        QCOMPARE(commits.size(), 1);
        QCOMPARE(m_Prompts.boxes.size(), 1);
        QCOMPARE(m_Prompts.boxes[0].text, QString("Save changes to Untitled?"));
        QVERIFY(doc.IsModified());

        listEdited = false; // the edits went elsewhere: nothing to ask about
        // With nothing pending, no question is asked and SaveModified returns true.
        QVERIFY(doc.SaveModified());
        QCOMPARE(m_Prompts.boxes.size(), 1);
    }

    // Whatever the tables hold, "Yes" to the question saves: a database without satellites or
    // without transponders included, with or without a path of its own.
    void yesToTheQuestionSavesWhateverTheTablesHold_data() {
        QTest::addColumn<SampleSize>("size");
        QTest::addColumn<bool>("titled");
        QTest::newRow("channels only") << SampleSize{0, 0, 5, 2} << true;
        QTest::newRow("no transponders") << SampleSize{3, 0, 0, 0} << true;
        QTest::newRow("no satellites, no path") << SampleSize{0, 0, 0, 4} << false;
        QTest::newRow("a whole database") << SAMPLE_SMALL << true;
    }
    // The image built before the save is compared with one rebuilt from the saved file after the
    // tables are reset. The Yes path must therefore write every table, including those without
    // satellites or transponders, which SaveDatabase alone refuses.
    void yesToTheQuestionSavesWhateverTheTablesHold() {
        QFETCH(SampleSize, size);
        QFETCH(bool, titled);
        MakeSampleDatabase(size);
        const std::vector<uint8_t> before = BuildUdbImage();
        const QString path = m_Tmp.filePath(QStringLiteral("edited.UDB"));
        // Removed first, so the load that follows can only succeed on a file written by this save.
        QFile::remove(path);

        bool listEdited = true;
        CSovrekDoc doc(m_Prompts);
        if (titled)
            doc.SetPathName(path);
        else
            m_Prompts.files.push_back(path);
        doc.SetPendingEdits([&listEdited] { return listEdited; });
        // EditsSettled clears the pending flag, as a commit would in the window.
        connect(&doc, &CSovrekDoc::EditsSettled, this, [&listEdited] { listEdited = false; });

        m_Prompts.answers = {Prompts::Answer::Yes};
        QVERIFY(doc.SaveModified()); // the way out goes on
        QCOMPARE(m_Prompts.boxes.size(), 1);
        QVERIFY(m_Prompts.boxes[0].text.startsWith("Save changes to "));
        QVERIFY(!doc.IsModified());
        QCOMPARE(doc.PathName(), path);
        ResetDatabaseState();
        QCOMPARE(LoadUdbFile(path.toStdString()).status, UdbLoadStatus::Loaded);
        QCOMPARE(BuildUdbImage(), before);
    }

    // Save As stores where the user says and the document takes that path; a cancelled dialog
    // changes nothing. The described dialog texts, the current path offered.
    void saveAsTakesTheChosenPath_data() {
        QTest::addColumn<bool>("titled");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<SampleSize>("size");
        QTest::newRow("titled") << true << true << SAMPLE_SMALL;
        QTest::newRow("untitled") << false << true << SAMPLE_SMALL;
        QTest::newRow("without satellites") << true << true << SampleSize{0, 0, 5, 2};
        QTest::newRow("cancelled") << true << false << SAMPLE_SMALL;
    }
    void saveAsTakesTheChosenPath() {
        QFETCH(bool, titled);
        QFETCH(bool, chosen);
        QFETCH(SampleSize, size);
        // old.UDB is written first and its bytes are kept, so the test can show Save As leaves the
        // old file untouched. The database being saved is built after it, because writing a sample
        // file leaves the tables in their start-of-run state.
        const QString old = SampleFile(QStringLiteral("old.UDB"), {3, 9, 5, 2}, 2);
        QFile oldFile(old);
        QVERIFY(oldFile.open(QIODevice::ReadOnly));
        const QByteArray oldBytes = oldFile.readAll();
        oldFile.close();
        const QString target = m_Tmp.filePath(QStringLiteral("new.UDB"));
        QFile::remove(target);
        MakeSampleDatabase(size);
        const std::vector<uint8_t> image = BuildUdbImage();

        SignalLog log;
        CSovrekDoc doc(m_Prompts);
        if (titled)
            doc.SetPathName(old);
        doc.SetModifiedFlag(true);
        log.Watch(doc, this);
        m_Prompts.files.push_back(chosen ? target : QString());

        QCOMPARE(doc.SaveDatabaseAs(), chosen);

        // The dialog offers the current path when the document is titled, and the default name
        // otherwise.
        QCOMPARE(m_Prompts.fileDialogs,
                 QStringList{QStringLiteral("save|%1|UDB|%2")
                                 .arg(UDB_FILE_FILTER, titled ? old : "UserDatabase.UDB")});
        QCOMPARE(m_Prompts.boxes.size(), 0);
        QFile oldAfter(old);
        QVERIFY(oldAfter.open(QIODevice::ReadOnly));
        QCOMPARE(oldAfter.readAll(), oldBytes);
        // Cancelled: only the commit was announced, and the path, the modified flag and the
        // missing target are unchanged.
        if (!chosen) {
            QCOMPARE(log.entries, QStringList{"CommitRequested @204"});
            QCOMPARE(doc.PathName(), old);
            QVERIFY(doc.IsModified());
            QVERIFY(!QFile::exists(target));
            return;
        }
        // Counted at this point because the rows differ in size: 204 for the sample, 7 for the row
        // with five TV and two radio channels.
        const QString records = QStringLiteral("@%1").arg(Records());
        QCOMPARE(log.entries,
                 QStringList({"CommitRequested " + records, "EditsSettled " + records,
                              "ModifiedChanged(false) " + records, "Saved(false) " + records}));
        QCOMPARE(doc.PathName(), target);
        QCOMPARE(doc.Title(), QString("new.UDB"));
        QVERIFY(!doc.IsModified());
        ResetDatabaseState();
        QCOMPARE(LoadUdbFile(target.toStdString()).status, UdbLoadStatus::Loaded);
        QCOMPARE(BuildUdbImage(), image);
    }
};

// Creates the application object and runs each private slot, with _data slots feeding their rows
// to the matching test.
QTEST_MAIN(SovrekDocTest)
#include "SovrekDocTest.moc"
