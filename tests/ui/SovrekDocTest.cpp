// The document alone, without a window: what each command announces, in which order, and what
// the tables hold at each announcement (a listener reads them at that moment).

#include "db/ui/SovrekDoc.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "db/StbInfo.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

constexpr SampleSize kOtherSize{3, 9, 5, 2};

int Records() {
    return g_SatCount + g_TpCount + g_ChCount[ID_CH_TV_SERVICE] + g_ChCount[ID_CH_RADIO_SERVICE];
}

// Every signal of the document as "Name(argument) @records", in the order they came.
struct SignalLog {
    QStringList entries;

    void Watch(CSovrekDoc& doc, QObject* context) {
        const auto note = [this](const QString& what) {
            entries << QStringLiteral("%1 @%2").arg(what).arg(Records());
        };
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
    }
};

enum class Start { Empty, Sample, ChannelsOnly, SampleFromBox };
enum class Action {
    New,
    OpenGood,
    OpenDamaged,
    OpenMissing,
    OpenWrongMark,
    OpenEmpty,
    Save,
    ClearForUpload,
    AdoptUpload
};

// The sample's 6 + 48 + 120 + 30 records, and the other file's 3 + 9 + 5 + 2.
const QString kSample = QStringLiteral("@204");
const QString kOther = QStringLiteral("@19");

QStringList Clearing(const QString& records) {
    return {"AboutToClearDatabase " + records, QStringLiteral("DataVersionChanged(false) @0")};
}
QStringList Renewing(const QString& records) {
    return {"EditsSettled " + records, "DocumentReset " + records};
}

} // namespace

Q_DECLARE_METATYPE(Start)
Q_DECLARE_METATYPE(Action)

class SovrekDocTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_Tmp;
    ScriptedPrompts m_Prompts;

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
    void init() {
        m_Prompts = ScriptedPrompts();
        ResetDatabaseState();
        ResetStbInfo();
    }
    void cleanup() {
        ResetDatabaseState();
        ResetStbInfo();
    }

    void eachCommandAnnouncesItsSteps_data() {
        QTest::addColumn<Start>("start");
        QTest::addColumn<bool>("titled");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QStringList>("announced");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("boxes");

        QTest::newRow("new empties a database")
            << Start::Sample << true << Action::New << Renewing(kSample) + Clearing(kSample) << 0
            << "Untitled" << 0;
        QTest::newRow("new keeps a database without satellites")
            << Start::ChannelsOnly << true << Action::New << Renewing("@7") << 7 << "Untitled" << 0;
        QTest::newRow("open replaces the database")
            << Start::Sample << true << Action::OpenGood
            << Renewing(kSample) + Clearing(kSample) +
                   QStringList{"EditsSettled " + kOther, "DataVersionChanged(true) " + kOther,
                               "DatabaseReplaced " + kOther}
            << 19 << "good.UDB" << 0;
        QTest::newRow("a damaged file changes nothing")
            << Start::Sample << true << Action::OpenDamaged << QStringList() << 204 << "start.UDB"
            << 1;
        QTest::newRow("a missing file changes nothing")
            << Start::Sample << true << Action::OpenMissing << QStringList() << 204 << "start.UDB"
            << 1;
        QTest::newRow("a wrong mark empties twice and replaces nothing")
            << Start::Sample << true << Action::OpenWrongMark
            << Renewing(kSample) + Clearing(kSample) + Renewing("@0") << 0 << "Untitled" << 1;
        QTest::newRow("an empty file only takes the path")
            << Start::Sample << true << Action::OpenEmpty << QStringList() << 204 << "empty.UDB"
            << 0;
        QTest::newRow("save to the document's path")
            << Start::Sample << true << Action::Save
            << QStringList{"CommitRequested " + kSample, "EditsSettled " + kSample,
                           "Saved(false) " + kSample}
            << 204 << "start.UDB" << 0;
        QTest::newRow("save takes the connected box's data version")
            << Start::SampleFromBox << false << Action::Save
            << QStringList{"CommitRequested " + kSample, "EditsSettled " + kSample,
                           "DataVersionChanged(true) " + kSample, "Saved(true) " + kSample}
            << 204 << "saved.UDB" << 0;
        QTest::newRow("save without satellites does nothing")
            << Start::ChannelsOnly << true << Action::Save << QStringList() << 7 << "start.UDB"
            << 0;
        QTest::newRow("clear for upload empties a database")
            << Start::Sample << true << Action::ClearForUpload
            << Renewing(kSample) + Clearing(kSample) + Clearing("@0") << 0 << "Untitled" << 0;
        QTest::newRow("clear for upload empties channels alone")
            << Start::ChannelsOnly << true << Action::ClearForUpload
            << Renewing("@7") + Clearing("@7") << 0 << "Untitled" << 0;
        QTest::newRow("clear for upload leaves an empty document as it is")
            << Start::Empty << true << Action::ClearForUpload << QStringList() << 0 << "start.UDB"
            << 0;
        QTest::newRow("an adopted upload replaces the database")
            << Start::Sample << true << Action::AdoptUpload
            << QStringList{"DatabaseReplaced " + kSample} << 204 << "start.UDB" << 0;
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
        const QString damaged = Write(QStringLiteral("cut.UDB"), whole.readAll().left(500));
        const QString foreign = Write(QStringLiteral("picture.UDB"), "GIF89a not a database");
        const QString empty = Write(QStringLiteral("empty.UDB"), QByteArray());

        switch (start) {
        case Start::Empty:
            break;
        case Start::Sample:
            MakeSampleDatabase(SAMPLE_SMALL);
            break;
        case Start::ChannelsOnly:
            g_ChCount[ID_CH_RADIO_SERVICE] = 7;
            break;
        case Start::SampleFromBox:
            MakeSampleDatabase(SAMPLE_SMALL);
            g_StbInfo.connected = 1;
            g_FileDataVer[0] = '\0';
            break;
        }

        SignalLog log;
        CSovrekDoc doc(m_Prompts);
        if (titled)
            doc.SetPathName(m_Tmp.filePath(QStringLiteral("start.UDB")));
        log.Watch(doc, this);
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
            const bool savable = g_SatCount != 0 && g_TpCount != 0;
            QCOMPARE(doc.SaveDatabase(), savable);
            break;
        }
        case Action::ClearForUpload:
            doc.ClearDatabaseForUpload();
            break;
        case Action::AdoptUpload:
            doc.AdoptUpload();
            QCOMPARE(g_DataVerSource, uint8_t(2));
            break;
        }

        QCOMPARE(log.entries, announced);
        QCOMPARE(Records(), records);
        QCOMPARE(doc.Title(), title);
        QCOMPARE(m_Prompts.boxes.size(), boxes);
    }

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
        QVERIFY(doc.SaveModified());
        QCOMPARE(m_Prompts.boxes.size(), 1);
    }
};

QTEST_MAIN(SovrekDocTest)
#include "SovrekDocTest.moc"
