/*
 * Runs one simulated box per data row, with the row's fault arguments, through a real link dialog
 * and checks how the dialog ends. Prepare puts the operation's inputs in place (the program's
 * database, a hex image file, a CAS key, a Neotion or background buffer) and returns the arguments
 * the simulated box needs for them; the row's faults are added after these. The dialog gets the
 * image reader, a database wrapper, the port, an optional size and scaled timing. A 5 ms watch
 * timer cancels at most once, when the row's stage shows. After DoModal the test compares the
 * outcome flags and the captions of all boxes shown with what the row expects. init and cleanup
 * reset the shared globals so one row never sees another's state.
 */
#include "HexImage.h"
#include "MemoryDatabase.h"
#include "ScriptedPrompts.h"
#include "SimProcess.h"
#include "TestSupport.h"
#include "boxui/LinkDlg.h"
#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "db/StbInfo.h"
#include "db/UdbFile.h"
#include "link/TransferBuffers.h"
#include "prep/HexScanner.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

// The link dialog against a box that misbehaves: each kind of fault of the simulated box at
// least once, the user's cancel at each stage (by the button, Escape or the window manager),
// and the adapter pulled out. Whatever happens, the dialog must end, show the boxes the user
// is owed (the port's error once when the line is lost, then one result box) and nothing more.

namespace {

// How the watch timer cancels (the dialog's push button, an Escape key press, or close()), and
// what it waits for first: the status line starting with the row's text, or that text appearing
// anywhere in the simulated box's log.
enum CancelBy { NoCancel, ByButton, ByEscape, ByClose };
enum CancelWhen { OnStatus, OnBoxLog };

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

} // namespace

// Lets addColumn and QFETCH carry the two enums as row data.
Q_DECLARE_METATYPE(CancelBy)
Q_DECLARE_METATYPE(CancelWhen)

class LinkDlgFaultTest : public QObject {
    Q_OBJECT

    ScriptedPrompts m_Prompts;
    // Folder for the files Prepare writes (full.UDB, image.hex).
    TempDir m_Tmp;
    // Holds the hex image Prepare opens for the two main-image operations and closes it with
    // fclose; for every other operation it stays null, so SetMainImage gets a reader over a null
    // file.
    FilePtr m_ImageFile{nullptr, std::fclose};
    // Size handed to SetTransfer; only the Neotion and background operations set it, and 0 makes
    // the test pass nullptr instead.
    uint32_t m_Size = 0;

    // Puts in place what the operation sends; returns the box's extra arguments.
    QStringList Prepare(int operation, bool large) {
        QStringList args;
        switch (operation) {
        // A large upload writes a full sample database to full.UDB and then clears the program's
        // own tables again, so the data reach the dialog only through the box's --udb argument; a
        // small upload passes no file.
        case LINK_UPLOAD_UDB:
            if (large) {
                MakeSampleDatabase(SAMPLE_FULL);
                (void)StoreUdbFile(m_Tmp.path("full.UDB"));
                ResetDatabaseState();
                args << "--udb" << QString::fromStdString(m_Tmp.path("full.UDB"));
            }
            break;
        // The program's database, small or full, is what this operation sends.
        case LINK_DOWNLOAD_UDB:
            MakeSampleDatabase(large ? SAMPLE_FULL : SAMPLE_SMALL);
            break;
        case LINK_MAIN_VIA_MAIN:
        // A 100000-byte image for large rows, 10000 bytes otherwise; the dialog later reads it
        // through m_ImageFile, and the boot variant also tells the box --boot.
        case LINK_MAIN_VIA_BOOT: {
            const std::string path = m_Tmp.path("image.hex");
            WriteHexFile(path, MakeMainImage({}, large ? 100000 : 10000), 0x7FE00000u, 16);
            m_ImageFile.reset(std::fopen(path.c_str(), "r"));
            if (operation == LINK_MAIN_VIA_BOOT)
                args << "--boot";
            break;
        }
        // 10000 bytes, all the same value, as the key to send.
        case LINK_CAS_KEY:
            TakeCasKey("Softcam.key", std::vector<uint8_t>(10000, 0x5A));
            break;
        // 12000 bytes in the Neotion buffer, with m_Size matching them.
        case LINK_NEOTION:
            g_NeotionBuffer.assign(12000, 0xA5);
            m_Size = 12000;
            break;
        // 30000 bytes of pattern; g_MpegLength and m_Size are both set to that length.
        case LINK_BACKGROUND:
            FillPattern(g_MpegBuffer, 30000, 6);
            g_MpegLength = 30000;
            m_Size = g_MpegLength;
            break;
        default:
            break;
        }
        return args;
    }

    // SimProcess takes its arguments as std::string.
    static std::vector<std::string> Words(const QStringList& list) {
        std::vector<std::string> words;
        for (const QString& s : list)
            words.push_back(s.toStdString());
        return words;
    }

  private slots:
    // Closes any image file left over from the previous row and clears the database and box
    // information before each row.
    void init() {
        m_Prompts = ScriptedPrompts();
        m_ImageFile.reset();
        m_Size = 0;
        ResetDatabaseState();
        ResetStbInfo();
    }

    // Releases the transfer buffers and zeroes g_MpegLength, which Prepare sets for background
    // rows.
    void cleanup() {
        ReleaseTransferBuffers();
        g_MpegLength = 0;
        m_ImageFile.reset();
        ResetDatabaseState();
        ResetStbInfo();
    }

    void endsWithTheBoxesTheUserIsOwed_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<bool>("large"); // a full database, or a 100000-byte boot image
        QTest::addColumn<double>("scale");
        QTest::addColumn<CancelBy>("cancelBy");
        QTest::addColumn<CancelWhen>("cancelWhen");
        QTest::addColumn<QString>("cancelAt"); // status line start, or box log text
        // lineLost expects the port's error box before the result box.
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("lineLost");

        // fault() builds the "--fault" pair; row() returns QTestData& so the columns can be
        // streamed onto it.
        auto fault = [](const char* f) { return QStringList{"--fault", f}; };
        auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };

        row("connect: silence") << LINK_CONNECT << fault("silence") << false << 100.0 << NoCancel
                                << OnStatus << QString() << false << false;
        row("connect: bad CRC on the first reply")
            << LINK_CONNECT << fault("bad-crc:1") << false << 4.0 << NoCancel << OnStatus
            << QString() << true << false;
        row("connect: cancel while retrying")
            << LINK_CONNECT << fault("silence") << false << 4.0 << ByButton << OnBoxLog
            << QString("fault silence reply 2") << false << false;
        row("upload: wrong reply code")
            << LINK_UPLOAD_UDB << fault("wrong-code:1") << false << 100.0 << NoCancel << OnStatus
            << QString() << false << false;
        row("upload: short block") << LINK_UPLOAD_UDB << fault("short-block:2") << false << 100.0
                                   << NoCancel << OnStatus << QString() << false << false;
        row("upload: damaged table") << LINK_UPLOAD_UDB << fault("table-crc:1") << false << 20.0
                                     << NoCancel << OnStatus << QString() << false << false;
        row("upload: size above capacity")
            << LINK_UPLOAD_UDB << fault("size:0:6120") << false << 20.0 << NoCancel << OnStatus
            << QString() << false << false;
        row("upload: delay") << LINK_UPLOAD_UDB << fault("delay:200") << false << 20.0 << NoCancel
                             << OnStatus << QString() << true << false;
        row("upload: garbage") << LINK_UPLOAD_UDB << fault("garbage:100") << false << 100.0
                               << NoCancel << OnStatus << QString() << false << false;
        row("upload: adapter pulled") << LINK_UPLOAD_UDB << fault("hangup:13995") << false << 100.0
                                      << NoCancel << OnStatus << QString() << false << true;
        // No fault: a large database at 460800 baud keeps the transfer running long enough for the
        // watch timer to see the TV table stage and cancel there.
        row("upload: cancel inside the TV table")
            << LINK_UPLOAD_UDB << QStringList{"--baud", "460800"} << true << 4.0 << ByButton
            << OnStatus << QString("TV CH Image Size [192000 Byte]") << false << false;
        // The box stays silent, so the status line still reads "Connecting ..." when Escape comes.
        row("download: Escape before the first ready reply")
            << LINK_DOWNLOAD_UDB << fault("silence") << false << 20.0 << ByEscape << OnStatus
            << QString("Connecting ...") << false << false;
        row("download: window closed inside the TV table")
            << LINK_DOWNLOAD_UDB << QStringList{"--baud", "460800"} << true << 4.0 << ByClose
            << OnStatus << QString("TV CH Image Size [192000 Byte]") << false << false;
        row("download: cancel in the final wait")
            << LINK_DOWNLOAD_UDB << fault("wrong-code:6") << false << 20.0 << ByButton << OnBoxLog
            << QString("stored downloaded.UDB") << false << false;
        row("via main: cancel before the ready reply")
            << LINK_MAIN_VIA_MAIN << fault("no-ready:S") << false << 20.0 << ByButton << OnStatus
            << QString("Main Image Size [10000 Byte] : 0  % Complete") << false << false;
        row("via main: damaged image")
            << LINK_MAIN_VIA_MAIN << fault("bad-image-crc:S") << false << 400.0 << NoCancel
            << OnStatus << QString() << false << false;
        row("via main: cancel in the final wait")
            << LINK_MAIN_VIA_MAIN << fault("no-stored:S") << false << 20.0 << ByButton << OnBoxLog
            << QString("fault no-stored S") << false << false;
        row("via boot: silent boot loader")
            << LINK_MAIN_VIA_BOOT << fault("boot-silent") << false << 100.0 << NoCancel << OnStatus
            << QString() << false << false;
        row("via boot: cancel inside the image")
            << LINK_MAIN_VIA_BOOT << QStringList{"--baud", "460800"} << true << 4.0 << ByButton
            << OnBoxLog << QString("boot send 04") << false << false;
        row("via boot: cancel in the flash wait")
            << LINK_MAIN_VIA_BOOT << fault("boot-no-flash") << false << 20.0 << ByButton << OnBoxLog
            << QString("fault boot-no-flash") << false << false;
        row("via boot: adapter pulled in the flash wait")
            << LINK_MAIN_VIA_BOOT << fault("hangup:5") << false << 100.0 << NoCancel << OnStatus
            << QString() << false << true;
        row("CAS key: another final code")
            << LINK_CAS_KEY << fault("other-final:U") << false << 100.0 << NoCancel << OnStatus
            << QString() << false << false;
        row("CAS key: no confirmation") << LINK_CAS_KEY << fault("no-stored:U") << false << 400.0
                                        << NoCancel << OnStatus << QString() << false << false;
        row("Neotion: another final code ignored")
            << LINK_NEOTION << fault("other-final:^") << false << 400.0 << NoCancel << OnStatus
            << QString() << false << false;
        row("background: delay") << LINK_BACKGROUND << fault("delay:200") << false << 20.0
                                 << NoCancel << OnStatus << QString() << true << false;
        row("background: cancel before the ready reply")
            << LINK_BACKGROUND << fault("no-ready:_") << false << 20.0 << ByButton << OnStatus
            << QString("User Background Image Size [30000 Byte] : 0  % Complete") << false << false;
        row("background: adapter pulled")
            << LINK_BACKGROUND << fault("hangup:263") << false << 100.0 << NoCancel << OnStatus
            << QString() << false << true;
    }

    void endsWithTheBoxesTheUserIsOwed() {
        QFETCH(int, operation);
        QFETCH(QStringList, faults);
        QFETCH(bool, large);
        QFETCH(double, scale);
        QFETCH(CancelBy, cancelBy);
        QFETCH(CancelWhen, cancelWhen);
        QFETCH(QString, cancelAt);
        QFETCH(bool, success);
        QFETCH(bool, lineLost);

        // Prepare runs before the box starts, because its arguments name the files and buffers it
        // writes.
        const QStringList args = Prepare(operation, large) + faults;
        SimProcess box(Words(args));
        // A box that failed to start ends the row here, before any dialog is built.
        QVERIFY(box.started());

        CLinkDlg dlg(m_Prompts);
        dlg.SetMainImage(HexImageReader(m_ImageFile.get()));
        MemoryDatabase database(operation);
        dlg.SetDatabase(database.get());
        // m_Size is nonzero only for Neotion and background, so every other operation gets a null
        // size pointer.
        dlg.SetTransfer(LinkPort{1, box.devicePath()}, operation, m_Size ? &m_Size : nullptr);
        dlg.SetTiming(LinkTiming{}.Scaled(scale));

        // The user watches the dialog and cancels once it shows the stage (or, for stages the
        // dialog cannot show apart, once the box has got there).
        bool cancelled = false;
        QTimer watch;
        watch.setInterval(5);
        // Tied to the dialog as context; each tick returns at once after the one cancel, for
        // NoCancel rows, or while the dialog is not shown.
        connect(&watch, &QTimer::timeout, &dlg, [&] {
            if (cancelled || cancelBy == NoCancel || !dlg.isVisible())
                return;
            const bool there =
                cancelWhen == OnStatus
                    ? dlg.StatusText().startsWith(cancelAt)
                    : box.readLog().find(cancelAt.toStdString()) != std::string::npos;
            if (!there)
                return;
            // Set before acting, so every later tick returns without a second cancel.
            cancelled = true;
            switch (cancelBy) {
            case ByButton:
                // findChild returns the first QPushButton under the dialog, which the test takes
                // as its cancel button.
                QTest::mouseClick(dlg.findChild<QPushButton*>(), Qt::LeftButton);
                break;
            case ByEscape:
                QTest::keyClick(&dlg, Qt::Key_Escape);
                break;
            case ByClose:
                dlg.close();
                break;
            case NoCancel:
                break;
            }
        });
        watch.start();
        // The watch timer only fires while DoModal runs its loop, so every cancel happens inside
        // it.
        QVERIFY(dlg.DoModal());
        watch.stop();
        database.Store();

        QVERIFY(!dlg.isVisible());
        // Fails a cancelling row whose stage never showed before the dialog ended.
        QCOMPARE(cancelled, cancelBy != NoCancel);
        // A cancel is the outcome unless a result came first.
        QVERIFY(dlg.Reported() || (cancelled && dlg.Cancelled()));
        QCOMPARE(dlg.Succeeded(), success);
        // After any cancel the status line must read the closing text, whether or not a result was
        // reported first.
        if (cancelled)
            QCOMPARE(dlg.StatusText(), QString("Waiting Closing Connection..."));

        const LinkOperationInfo* op = FindLinkOperation(operation);
        // Built in display order: the device error first if the line was lost, then the
        // operation's own caption unless it succeeded and has no success text. Example: a lost
        // line on a failed upload expects two boxes, the device error and then the upload's
        // caption.
        QStringList expected;
        if (lineLost)
            expected << "Serial Communication Device Error";
        if (!success || op->successText)
            expected << op->caption;
        QStringList captions;
        for (const auto& b : m_Prompts.boxes)
            captions << b.caption;
        QCOMPARE(captions, expected);
        if (lineLost)
            QVERIFY2(m_Prompts.boxes.front().text.contains("The line to the box was lost"),
                     qPrintable(m_Prompts.boxes.front().text));
        // Only the first line of a result box is compared, since lines after it add detail that
        // differs from row to row.
        if (!m_Prompts.boxes.isEmpty() && m_Prompts.boxes.back().caption == op->caption)
            QCOMPARE(m_Prompts.boxes.back().text.section('\n', 0, 0),
                     QString(success ? op->successText : op->failureText));
    }
};

// A custom main instead of QTEST_MAIN, so the timeout variable is in place before QApplication and
// qExec start; a value the caller already set is kept.
int main(int argc, char** argv) {
    // A dialog that never ends fails its row after a minute rather than Qt's default five.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "60000");
    QApplication app(argc, argv);
    LinkDlgFaultTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LinkDlgFaultTest.moc"
