// A file dropped on the window opens as it does when named on the command line, whatever bytes
// its name holds. A drop carries the file as a URL in a text/uri-list whose path is the name's
// bytes percent-encoded; the frame turns it into the window's path (the drop event itself
// cannot be sent to the frame in a test, so the test hands the frame's function the URLs a drop
// carries).

#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "app/MainFrame.h"
#include "db/Database.h"
#include "document/SovrekDoc.h"
#include "uibase/LocalPath.h"

#include <QMimeData>
#include <QUrl>
#include <QtTest>

#include <string>

namespace {

// The text/uri-list a file manager puts in a drop of `path` (the system's bytes).
QList<QUrl> UrlsOfDrop(const QByteArray& path) {
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), "file://" + path.toPercentEncoding("/") + "\r\n");
    return data.urls();
}

} // namespace

class DroppedFileTest : public QObject {
    Q_OBJECT

    ScriptedPrompts m_Prompts;
    TempDir m_Tmp;

  private slots:
    void init() {
        m_Prompts = ScriptedPrompts();
        ResetDatabaseState();
    }
    void cleanup() { ResetDatabaseState(); }

    void aDroppedDatabaseOpensUnderItsOwnName_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("ascii") << QByteArray("plain.UDB");
        QTest::newRow("utf8") << QByteArray("\xed\x95\x9c\xea\xb8\x80.UDB"); // U+D55C U+AE00
        QTest::newRow("code page 949") << QByteArray("\xc7\xd1\xb1\xdb.UDB");
        QTest::newRow("latin1") << QByteArray("caf\xe9.UDB");
        QTest::newRow("bytes no text has") << QByteArray("\xff\xfe\x80.UDB");
        QTest::newRow("url characters") << QByteArray("a b%41#1?x=\xb1.UDB");
    }
    void aDroppedDatabaseOpensUnderItsOwnName() {
        QFETCH(QByteArray, name);
        const std::string path = m_Tmp.path(name.toStdString());
        WriteSampleUdb(path, SAMPLE_SMALL);

        const QString dropped =
            CMainFrame::DroppedFilePath(UrlsOfDrop(QByteArray::fromStdString(path)));
        QCOMPARE(EncodeLocalPath(dropped).toStdString(), path);
        QCOMPARE(dropped, DecodeLocalPath(QByteArray::fromStdString(path)));

        CSovrekDoc doc(m_Prompts);
        QCOMPARE(doc.OpenDocument(dropped), CSovrekDoc::OpenResult::Opened);
        QVERIFY(m_Prompts.boxes.isEmpty());
        QCOMPARE(g_SatCount, uint16_t(SAMPLE_SMALL.satellites));
        QCOMPARE(EncodeLocalPath(doc.PathName()).toStdString(), path);
    }

    void aDropOfNoLocalFileNamesNone_data() {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::newRow("nothing") << QList<QUrl>{};
        QTest::newRow("web page") << QList<QUrl>{QUrl(QStringLiteral("https://example.org/a.UDB"))};
        QTest::newRow("web page first")
            << QList<QUrl>{QUrl(QStringLiteral("https://example.org/a.UDB")),
                           QUrl::fromLocalFile(QStringLiteral("/tmp/b.UDB"))};
    }
    void aDropOfNoLocalFileNamesNone() {
        QFETCH(QList<QUrl>, urls);
        QCOMPARE(CMainFrame::DroppedFilePath(urls), QString());
    }

    void ofSeveralFilesTheFirstOpens() {
        const QList<QUrl> urls = {QUrl::fromLocalFile(QStringLiteral("/tmp/first.UDB")),
                                  QUrl::fromLocalFile(QStringLiteral("/tmp/second.UDB"))};
        QCOMPARE(CMainFrame::DroppedFilePath(urls), QStringLiteral("/tmp/first.UDB"));
    }

    // A file on another host keeps its host in front, as QUrl::toLocalFile gives it.
    void aFileOnAHostKeepsItsHost() {
        const QUrl url(QStringLiteral("file://server/share/a.UDB"));
        QCOMPARE(CMainFrame::DroppedFilePath({url}), url.toLocalFile());
        QCOMPARE(CMainFrame::DroppedFilePath({url}), QStringLiteral("//server/share/a.UDB"));
    }
};

QTEST_MAIN(DroppedFileTest)
#include "DroppedFileTest.moc"
