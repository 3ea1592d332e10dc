// The window in Korean, loaded as the application loads it: every menu, action, dialog text and
// list heading translated (the English kept for the few that are rightly the same), the
// accelerators and placeholders kept, and no text cut or pushed off a 1024x768 screen.
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "app/WindowPlacement.h"
#include "boxui/BenchRunner.h"
#include "boxui/LinkDlg.h"
#include "boxui/ServiceBench.h"
#include "boxui/SetupDlg.h"
#include "common/InputFile.h"
#include "common/Version.h"
#include "db/Database.h"
#include "db/DatabaseCompare.h"
#include "db/DatabaseFindings.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "db/SatellitesXml.h"
#include "document/EditHistory.h"
#include "document/SovrekDoc.h"
#include "editor/CompareDock.h"
#include "editor/InPlaceList.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"
#include "link/Comm.h"
#include "link/Packet.h"
#include "link/PortAccess.h"
#include "link/PortFinder.h"
#include "link/TransferEstimate.h"
#include "prep/TransferChecks.h"
#include "uibase/CoreMessages.h"
#include "uibase/Cp949Text.h"
#include "uibase/Translations.h"
#include "uibase/WorkerDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSettings>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// Compare pairs the English and Korean entries by position, so both collections must visit the
// same widgets in the same order.
struct Text {
    QString where; // what the text belongs to, for the failure message
    QString text;
};

// Texts that are the same in both languages: abbreviations and names a Korean technician
// reads in English too.
// ("x" is the find bar's close button.)
const QStringList kSameInBoth = {"S/W:",
                                 "H/W:",
                                 "TP ID",
                                 "USB ID",
                                 "FEC",
                                 "DiSEqC",
                                 "PCR PID",
                                 "A",
                                 "B",
                                 "x",
                                 "kbps",
                                 "COM&1",
                                 "COM&2",
                                 SOVREK_PRODUCT_VERSION,
                                 SOVREK_LOADER_VERSION,
                                 SOVREK_EDITION};

// Values of the lists' settings columns that read the same in Korean: units, the DiSEqC
// ports and the names printed on the equipment.
const QStringList kSameValueInBoth = {"0KHz", "22KHz", "0/22KHz", "A", "B", "C", "D", "OCS", "TV"};

// Matches any text with two Latin letters, or one made of a single letter. "x" and "12 kbps"
// count; "5", "..." and "%1" do not. Texts that fail are not checked for translation.
bool HasWords(const QString& text) {
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]{2}|[A-Za-z].*[A-Za-z]|"
                                                           "^[A-Za-z]$"));
    return letters.match(text).hasMatch();
}

// Records the menu's title, then each entry under a path joined with " > "; submenus are followed
// recursively and separators skipped.
void AddMenu(QList<Text>& out, QMenu* menu, const QString& path) {
    out.append({path + " (title)", menu->title()});
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        const QString where = path + " > " + a->text();
        if (a->menu()) {
            AddMenu(out, a->menu(), where);
            continue;
        }
        // The recent files are names, not texts.
        if (a->text().contains(QRegularExpression(QStringLiteral("^&\\d "))))
            continue;
        out.append({where, a->text()});
        if (!a->statusTip().isEmpty())
            out.append({where + " (status prompt)", a->statusTip()});
    }
}

// The menu bar's menus come first, then the tooltips; findChildren returns them in the same order
// in both runs, which is what keeps the pairing aligned.
QList<Text> MenuTexts(CMainFrame* frame) {
    QList<Text> out;
    for (QAction* a : frame->menuBar()->actions()) {
        if (a->menu())
            AddMenu(out, a->menu(), a->text());
    }
    // The toolbar's buttons show their actions' tooltips.
    for (QAction* a : frame->findChildren<QAction*>()) {
        // Only actions with an icon are shown as toolbar buttons, so only their tooltips can be
        // seen.
        if (!a->toolTip().isEmpty() && !a->icon().isNull())
            out.append({"tooltip of " + a->objectName() + a->text(), a->toolTip()});
    }
    return out;
}

// The texts a window shows of its own: labels, buttons, group boxes, tabs, list headings,
// combo entries, dock and window titles (numbers and "..." are no texts).
QList<Text> WidgetTexts(QWidget* root) {
    // Empty texts are listed too, such as a button with no tooltip, which keeps positions aligned;
    // HasWords drops them later.
    QList<Text> out;
    auto add = [&](const QString& where, const QString& text) { out.append({where, text}); };
    // The main window's title is the file's name.
    if (!qobject_cast<QMainWindow*>(root))
        add("window title", root->windowTitle());
    for (QLabel* l : root->findChildren<QLabel*>()) {
        // A field that shows data carries its text as its tooltip.
        if (l->toolTip() != l->text())
            add("label", l->text());
    }
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        add("button", b->text());
        add("button tooltip", b->toolTip());
    }
    for (QGroupBox* g : root->findChildren<QGroupBox*>())
        add("group", g->title());
    for (QDockWidget* d : root->findChildren<QDockWidget*>())
        add("dock", d->windowTitle());
    for (QTabBar* t : root->findChildren<QTabBar*>()) {
        for (int i = 0; i < t->count(); ++i)
            add("tab", t->tabText(i));
    }
    for (QHeaderView* h : root->findChildren<QHeaderView*>()) {
        // Vertical headers show row numbers, and a header without a model has no texts.
        if (h->orientation() != Qt::Horizontal || !h->model())
            continue;
        for (int c = 0; c < h->count(); ++c)
            add("column", h->model()->headerData(c, Qt::Horizontal).toString());
    }
    for (QComboBox* c : root->findChildren<QComboBox*>()) {
        for (int i = 0; i < c->count(); ++i)
            add("choice", c->itemText(i));
    }
    for (QLineEdit* e : root->findChildren<QLineEdit*>())
        add("placeholder", e->placeholderText());
    return out;
}

// Removes each '&' not followed by another, leaving the text as drawn: "&File" becomes "File" and
// "Save && Quit" becomes "Save & Quit". The widths in CheckFits are measured on this form.
QString Shown(const QString& text) {
    QString shown = text;
    shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return shown;
}

} // namespace

// Each test sets its language itself, and cleanup puts English back, so one test's language never
// carries into the next.
class TranslationTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_Tmp;
    // Written once in initTestCase and opened by every WithApp.
    QString m_Sample;

    // InstallTranslations is true when a translation was loaded: Korean must load one, and English
    // must load none, which also removes the Korean.
    void UseKorean() { QVERIFY(InstallTranslations(LocaleFromOption(QStringLiteral("ko")))); }
    void UseEnglish() { QVERIFY(!InstallTranslations(LocaleFromOption(QStringLiteral("en")))); }

    // The application with the sample open on the satellite tab.
    template <typename Check> void WithApp(Check check) {
        // Cleared each time so that no saved state from an earlier run changes what the window
        // shows.
        QSettings settings(m_Tmp.filePath("settings.ini"), QSettings::IniFormat);
        settings.clear();
        ScriptedPrompts prompts;
        {
            // The application is destroyed at the end of this scope, before ResetDatabaseState
            // clears the tables it used.
            CSovrekApp app(prompts, settings);
            QVERIFY(app.InitInstance(m_Sample));
            check(app);
        }
        ResetDatabaseState();
    }
    template <typename Check> void WithWindow(Check check) {
        WithApp([&](CSovrekApp& app) { check(app.Frame()); });
    }

    // A list shown in the window, and the drop-down a click on one of its cells opens.
    static CListCtrlEx* ShowList(CSovrekApp& app, int list) {
        app.Frame()->resize(1600, 700);
        app.Frame()->show();
        app.Frame()->activateWindow();
        // The drop-down ends its edit when the list takes the focus back.
        if (!QTest::qWaitForWindowActive(app.Frame()))
            qWarning("the window is not active");
        // Picks the tab by the list's index, so this relies on the tabs being in list order.
        app.View()->findChild<QTabBar*>()->setCurrentIndex(list);
        return app.View()->List(list);
    }
    static CInPlaceList* OpenChoices(CListCtrlEx* list, int row, int column) {
        list->setFocus();
        list->setCurrentIndex(list->model()->index(row, column));
        // Returns null when no editor opens, so the caller's QVERIFY reports the failure.
        if (!list->OpenCellEditor(row, column))
            return nullptr;
        // Only a direct child of the viewport counts, which is where the open drop-down sits.
        return list->viewport()->findChild<CInPlaceList*>(QString(), Qt::FindDirectChildrenOnly);
    }

    // The texts of what `make` builds, in English and in Korean, side by side.
    void Compare(const std::function<QList<Text>()>& collect) {
        // Each collect builds its widgets afresh, so they take the language that is installed at
        // that moment.
        UseEnglish();
        const QList<Text> english = collect();
        UseKorean();
        const QList<Text> korean = collect();
        UseEnglish();
        // Equal counts keep the pairing by position valid; the non-empty check stops the test from
        // passing while checking nothing.
        QCOMPARE(korean.size(), english.size());
        QVERIFY(!english.isEmpty());
        for (qsizetype i = 0; i < english.size(); ++i) {
            const QString& en = english[i].text;
            const QString& ko = korean[i].text;
            if (!HasWords(en))
                continue;
            const QString where = english[i].where + ": \"" + en + "\"";
            // Texts in kSameInBoth only skip this check; their accelerators and placeholders are
            // still compared.
            if (!kSameInBoth.contains(en))
                QVERIFY2(ko != en, qPrintable("untranslated " + where));
            // An accelerator stays on its letter ("&File" -> "...(&F)").
            const QKeySequence key = QKeySequence::mnemonic(en);
            QVERIFY2(QKeySequence::mnemonic(ko) == key, qPrintable("accelerator of " + where));
            // Only whether each placeholder appears is compared, not how many times.
            for (const char* arg : {"%1", "%2", "%3", "%4", "%5", "%6"})
                QVERIFY2(
                    en.contains(arg) == ko.contains(arg),
                    qPrintable(
                        QStringLiteral("placeholder %1 of %2").arg(QLatin1String(arg), where)));
        }
    }

    // Nothing of `root` is cut: every shown label, button and group title has the room of its
    // text, every tab and list heading too, and the window fits the screen.
    static void CheckFits(QWidget* root, const QString& name) {
        // QVERIFY2 takes a char pointer; the returned QByteArray lives until the end of the full
        // expression that calls constData on it.
        const auto fail = [&](const QString& what, const QString& text, int need, int have) {
            return QStringLiteral("%1: %2 \"%3\" needs %4 px, has %5")
                .arg(name, what, text)
                .arg(need)
                .arg(have)
                .toUtf8();
        };
        QVERIFY2(root->width() <= 1024,
                 fail("window", root->windowTitle(), root->width(), 1024).constData());
        for (QLabel* l : root->findChildren<QLabel*>()) {
            // Hidden, wrapping, empty, rich-text and picture labels are skipped, since the plain
            // text's advance does not tell their needed width.
            if (!l->isVisibleTo(root) || l->wordWrap() || l->text().isEmpty() ||
                l->textFormat() == Qt::RichText || !l->pixmap().isNull())
                continue;
            // A field that shows data gives its whole text as a tooltip when clipped.
            if (l->toolTip() == l->text())
                continue;
            const int need = l->fontMetrics().horizontalAdvance(Shown(l->text()));
            // The margin is removed on both sides; for example, contents 100 px wide with a margin
            // of 2 leave 96 px for the text.
            const int have = l->contentsRect().width() - 2 * l->margin();
            QVERIFY2(need <= have, fail("label", l->text(), need, have).constData());
        }
        for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(root) || b->text().isEmpty())
                continue;
            auto* tool = qobject_cast<QToolButton*>(b);
            // Icon-only tool buttons do not draw their text, so its width does not matter.
            if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
                continue;
            const int need = b->fontMetrics().horizontalAdvance(Shown(b->text()));
            QVERIFY2(need <= b->width(), fail("button", b->text(), need, b->width()).constData());
        }
        for (QGroupBox* g : root->findChildren<QGroupBox*>()) {
            if (!g->isVisibleTo(root))
                continue;
            // Group titles are measured as given, without Shown.
            const int need = g->fontMetrics().horizontalAdvance(g->title());
            QVERIFY2(need <= g->width(), fail("group", g->title(), need, g->width()).constData());
        }
        for (QTabBar* t : root->findChildren<QTabBar*>()) {
            if (!t->isVisibleTo(root))
                continue;
            for (int i = 0; i < t->count(); ++i) {
                // A tab's room has to cover its icon as well as its text.
                const int need = t->fontMetrics().horizontalAdvance(Shown(t->tabText(i))) +
                                 t->iconSize().width();
                QVERIFY2(need <= t->tabRect(i).width(),
                         fail("tab", t->tabText(i), need, t->tabRect(i).width()).constData());
            }
        }
    }

    // The service bench without the machine's serial ports (their names are no texts).
    static QWidget* Bench(Prompts& prompts) {
        auto* bench = new CServiceBench(prompts);
        // An empty port source keeps the machine's own ports out of the lists; the one fixed port
        // gives the bench a row whose texts are the same in both languages.
        bench->SetPortSource([] { return std::vector<SerialPortInfo>{}; });
        bench->AddPort(QStringLiteral("/dev/ttyUSB0"));
        return bench;
    }

    // Why the core cannot read `path` as a database file of at most `limit` bytes.
    static std::string ReadError(const std::string& path, uint64_t limit) {
        const CResult<std::vector<uint8_t>> bytes =
            ReadRegularFile(path, limit, CMessage(SOVREK_TEXT("Messages", "database file")));
        // Returns "read" when the file is read, so a caller that expects a failure sees the
        // difference.
        return bytes ? "read" : bytes.Error().Text();
    }

  private slots:
    void initTestCase() {
        QVERIFY(m_Tmp.isValid());
        m_Sample = m_Tmp.filePath("sample.UDB");
        WriteSampleUdb(m_Sample.toStdString(), SAMPLE_SMALL, 1);
    }
    void cleanup() { UseEnglish(); }

    void theOptionPicksTheLanguage() {
        // "ko", "ko_KR" and the system's Korean load the translation; English loads none and
        // takes the Korean away again.
        for (const char* name : {"ko", "ko_KR"}) {
            QVERIFY2(InstallTranslations(LocaleFromOption(name)), name);
            // The same key gives the Korean form for both option spellings.
            QCOMPARE(QCoreApplication::translate("MainFrame", "&File"), QString("파일(&F)"));
        }
        QVERIFY(!InstallTranslations(LocaleFromOption("en")));
        QCOMPARE(QCoreApplication::translate("MainFrame", "&File"), QString("&File"));
        // An empty option falls back to the system's locale.
        QCOMPARE(LocaleFromOption(QString()), QLocale::system());
        // Qt's own texts for the standard dialogs, where the system has them.
        UseKorean();
        const QString ok = QCoreApplication::translate("QPlatformTheme", "OK");
        // Qt's own Korean texts are installed apart from this application, so the check is skipped
        // when they are missing.
        if (ok == "OK")
            QSKIP("Qt's Korean translations are not installed");
        QCOMPARE(ok, QString("확인"));
    }

    void everyMenuAndActionIsTranslated() {
        // Every collect builds a new application, so its menus are created in the language just
        // installed.
        Compare([this] {
            QList<Text> texts;
            WithWindow([&](CMainFrame* frame) { texts = MenuTexts(frame); });
            return texts;
        });
    }

    void theWindowsTextsAreTranslated() {
        Compare([this] {
            QList<Text> texts;
            WithWindow([&](CMainFrame* frame) { texts = WidgetTexts(frame); });
            return texts;
        });
    }

    void theDialogsAreTranslated() {
        ScriptedPrompts prompts;
        // Each dialog is made twice, once per language, and freed by the unique_ptr inside
        // Compare.
        const std::vector<std::function<QWidget*()>> dialogs = {
            [] { return new CAboutDlg; },
            [] { return new CSetupDlg({}); },
            [&prompts] { return new CLinkDlg(prompts); },
            [] { return new CCompareDock; },
            [] { return new CWorkerDialog(QString(), QString()); },
            [&prompts] { return Bench(prompts); },
        };
        for (const auto& make : dialogs) {
            Compare([&] {
                std::unique_ptr<QWidget> dialog(make());
                return WidgetTexts(dialog.get());
            });
        }
    }

    // A core message as data: the pattern translated, each argument filled in once (a marked
    // one translated, a name decoded as it is, one holding "%1" left alone), a list line by
    // line; English is the core's own text.
    void aCoreMessageIsTranslatedFromItsParts() {
        // The argument holds "%2" but is filled in only once, so it must come out unchanged; the
        // nested message is marked and so is translated.
        const CMessage folder(SOVREK_TEXT("Messages", "Cannot read '%1': %2"), "/tmp/%2 x",
                              CMessage(SOVREK_TEXT("Messages", "it is a folder, not a file.")));
        const CMessage unmarked(SOVREK_TEXT("Messages", "Cannot write '%1': %2"), "a.UDB",
                                "No space left on device");
        // The verbatim bytes are turned into text only by the decoder a case supplies.
        const CMessage named(SOVREK_TEXT("Messages", "No satellite \"%1\" in the file."),
                             CMessage::Verbatim("\xC7\xD1"));
        const struct {
            CMessage message;
            VerbatimDecoder decoder;
            QString korean;
        } cases[] = {
            {folder, nullptr, "'/tmp/%2 x'을(를) 읽을 수 없습니다: 파일이 아니라 폴더입니다."},
            {unmarked, nullptr, "'a.UDB'에 쓸 수 없습니다: No space left on device"},
            {named, FromCp949, "파일에 위성 \"한\"이(가) 없습니다."},
            {CMessage::Lines({folder, unmarked}), nullptr,
             "'/tmp/%2 x'을(를) 읽을 수 없습니다: 파일이 아니라 폴더입니다.\n'a.UDB'에 쓸 수 "
             "없습니다: No space left on device"},
            {CMessage(), nullptr, QString()},
        };
        UseKorean();
        for (const auto& c : cases)
            QCOMPARE(Translate(c.message, c.decoder), c.korean);
        UseEnglish();
        for (const auto& c : cases) {
            if (c.decoder)
                continue; // the name's bytes are no UTF-8
            // Without a translation installed, Translate gives the core's own text.
            QCOMPARE(Translate(c.message, c.decoder), QString::fromStdString(c.message.Text()));
        }
    }

    void theCoresMessagesAreTranslated() {
        UseKorean();
        // Every fixed core message and column heading must change in Korean, except those in
        // kSameInBoth.
        for (const auto& list : {CoreMessages(), CoreColumnHeadings()}) {
            for (const char* text : list) {
                const QString en = QString::fromUtf8(text);
                if (!kSameInBoth.contains(en))
                    QVERIFY2(TranslateMessage(en) != en, text);
            }
        }
        // Messages the core makes from a pattern: the translated pattern, the values kept.
        TransferFigures figures;
        // 524288 of 1048576 bytes is 50%; 11500 bytes per second is shown as 11.5 kB/s, and 3599
        // seconds as 59 min 59 s, as the expected line shows.
        figures.done = 524288;
        figures.total = 1048576;
        figures.percent = 50;
        figures.measured = true;
        figures.bytesPerSecond = 11500;
        figures.secondsLeft = 3599;
        const struct {
            std::string english;
            QString korean; // empty: any translation
        } made[] = {
            {TransferFiguresText(figures),
             "전체 전송: 50% (1048576바이트 중 524288바이트), 11.5 kB/s, 59분 59초 남음"},
            {ProgressLine(ImageKind::Background, 64512, 5),
             "사용자 배경 이미지 크기 [64512 바이트] : 5  % 완료"},
            {ProgressLine(ImageKind::TvChannel, 4096, 100),
             "TV 채널 이미지 크기 [4096 바이트] : 100% 완료"},
            {UploadLoaderRefusal(), {}},
            {ReadError(m_Tmp.path().toStdString(), 100),
             "'" + m_Tmp.path() + "'을(를) 읽을 수 없습니다: 파일이 아니라 폴더입니다."},
            {ReadError(m_Sample.toStdString(), 100), {}},
            {PortErrorText(EBUSY, "/dev/ttyUSB0"),
             QString::fromLocal8Bit(std::strerror(EBUSY)) +
                 " (/dev/ttyUSB0).\n다른 프로그램이 이 포트를 쓰고 있습니다. 그 프로그램을 닫고 "
                 "다시 "
                 "시도하십시오."},
            {ReadError(m_Tmp.filePath("none.UDB").toStdString(), 100), {}},
        };
        // The core builds these from patterns, so each one has to be recognised from its filled-in
        // text.
        for (const auto& m : made) {
            const QString en = QString::fromStdString(m.english);
            const QString ko = TranslateMessage(en);
            QVERIFY2(ko != en, m.english.c_str());
            if (!m.korean.isEmpty())
                QCOMPARE(ko, m.korean);
        }
        // English shows the core's text as it is.
        UseEnglish();
        // English must give back the core's text unchanged.
        for (const auto& m : made)
            QCOMPARE(TranslateMessage(QString::fromStdString(m.english)),
                     QString::fromStdString(m.english));
        UseKorean();
        // A message that is not a fixed one comes back as it was.
        const QString other = QStringLiteral("The box said something new.");
        // Unknown text passes through unchanged, even while Korean is installed.
        QCOMPARE(TranslateMessage(other), other);
    }

    void everyMenuIsOnTheBarAtTheFirstStart() {
        // The window's first place on the smallest screen: the menus beyond the bar's end
        // would hide behind its extension button.
        for (bool korean : {false, true}) {
            if (korean)
                UseKorean();
            WithWindow([](CMainFrame* frame) {
                // The window's first placement on a 1024x768 screen, as the application makes it
                // when it has no saved state.
                frame->setGeometry(MainWindowPlacement(1024, 768));
                frame->show();
                QVERIFY(QTest::qWaitForWindowExposed(frame));
                // No text holds the window wider than the screen (the information bar's values
                // may hold it wider than the formula's place).
                const int placed = 1024;
                QVERIFY2(frame->width() <= placed,
                         qPrintable(QStringLiteral("the window is %1 px wide, its place %2")
                                        .arg(frame->width())
                                        .arg(placed)));
                QMenuBar* bar = frame->menuBar();
                for (QAction* a : bar->actions()) {
                    const QRect r = bar->actionGeometry(a);
                    // A menu that does not fit on the bar would only be reachable through the
                    // extension button.
                    QVERIFY2(!r.isEmpty() && bar->rect().contains(r),
                             qPrintable(QStringLiteral("%1 is off the bar (%2 px wide, %3 needed)")
                                            .arg(a->text())
                                            .arg(bar->width())
                                            .arg(bar->sizeHint().width())));
                }
                // The four lists' tabs too: none scrolled out of sight.
                auto* tabs = frame->findChild<QTabBar*>();
                QVERIFY(tabs);
                // The visible region's bounding rect must hold each tab's whole rectangle.
                for (int i = 0; i < tabs->count(); ++i)
                    QVERIFY2(tabs->visibleRegion().boundingRect().contains(tabs->tabRect(i)),
                             qPrintable(tabs->tabText(i) + " is off the tab bar"));
            });
        }
    }

    void theFindingsAreTranslatedLineByLine() {
        // A channel that repeats another's service, one without a name, one with a PID
        // beyond the limit: each line of the summary and each finding in Korean.
        MakeSampleDatabase(SAMPLE_SMALL);
        g_ChListHead[ID_CH_TV_SERVICE][2].setProgramNo(1);
        StoreName(g_ChListHead[ID_CH_RADIO_SERVICE][1].nameField(), "");
        g_ChListHead[ID_CH_TV_SERVICE][3].setVideoPid(9000);
        const std::vector<DatabaseFinding> findings = CheckDatabase();
        // The findings are plain text, so the tables can be reset before the checks, and a failed
        // check leaves no altered tables behind.
        ResetDatabaseState();
        // The three changes above should give at least three findings.
        QVERIFY(findings.size() >= 3);
        UseKorean();
        for (const DatabaseFinding& f : findings) {
            const QString en = QString::fromStdString(f.text);
            QVERIFY2(TranslateMessage(en) != en, f.text.c_str());
        }
        // With a limit of 2, the summary's last line counts the rest; with 5 findings, for
        // example, it counts 3.
        const QStringList en = QString::fromStdString(FindingsSummary(findings, 2)).split('\n');
        // The summary is translated as one text and must keep its line count, line for line.
        const QStringList ko = TranslateMessage(en.join('\n')).split('\n');
        QCOMPARE(ko.size(), en.size());
        QCOMPARE(ko.last(), QString("그 밖에 %1개.").arg(findings.size() - 2));
        for (qsizetype i = 0; i < en.size(); ++i)
            QVERIFY2(ko[i] != en[i], qPrintable(en[i]));
    }

    void aPortsAdviceIsTranslated() {
        // Each reason with its remedy, as the link's port error shows them.
        PortAccessFacts missing;
        missing.error = ENOENT;
        missing.device = "/dev/ttyUSB0";
        PortAccessFacts held = missing;
        held.error = EBUSY;
        held.holders = {{4242, "minicom"}};
        PortAccessFacts group = missing;
        group.error = EACCES;
        group.mode = 0660;
        group.group = "dialout";
        group.user = "tech";
        PortAccessFacts busyModem = held;
        busyModem.holders = {{77, "ModemManager"}};
        UseKorean();
        for (const PortAccessFacts& f : {missing, held, group, busyModem}) {
            const PortAdvice a = AdviseOnAccess(f);
            const QString en = QString::fromStdString(a.reason + " " + a.remedy);
            const QString ko = TranslateMessage(en);
            QVERIFY2(ko != en, qPrintable(en));
            // None of the English remedy may remain inside the Korean text.
            QVERIFY2(!ko.contains(QString::fromStdString(a.remedy)), qPrintable(en));
            // The device name is a value and must stay in the translation.
            QVERIFY2(ko.contains(QString::fromStdString(f.device)), qPrintable(ko));
        }
        // One held port, in full: the device, the program and its pid are kept, and the sentence
        // is translated.
        QCOMPARE(TranslateMessage("/dev/ttyUSB0 is held by minicom (pid 4242). Close that program "
                                  "(or end it) and try again."),
                 QString("/dev/ttyUSB0을(를) minicom (pid 4242)이(가) 쓰고 있습니다. 그 프로그램을 "
                         "닫거나 끝낸 뒤 다시 시도하십시오."));
    }

    // Every kind of line of Import Satellites' and Export Satellites' reports in Korean, the
    // values (names, numbers, the file's line) kept.
    void theSatelliteReportsAreTranslatedLineByLine() {
        MakeSampleDatabase(SAMPLE_SMALL);
        // Copied before ResetDatabaseState, since the XML below is built from it.
        const TpRecord first = g_TpTable[0];
        // Each transponder of "New" is meant to raise its own kind of report line. "Same" repeats
        // the first satellite's position, with west positions negated, and its first transponder,
        // with the symbol rate raised by 1000 in the XML's units and the polarization set from the
        // existing one.
        const std::string xml =
            "<satellites>\n"
            "<sat name=\"Far\" position=\"1900\"/>\n"
            "<sat name=\"New\" position=\"70\">\n"
            "<transponder frequency=\"3700000\" symbol_rate=\"22000000\" polarization=\"0\" "
            "fec_inner=\"3\"/>\n"
            "<transponder frequency=\"11000000\" symbol_rate=\"22000000\" polarization=\"0\" "
            "fec_inner=\"3\"/>\n"
            "<transponder frequency=\"11100000\" symbol_rate=\"22000000\" polarization=\"2\" "
            "fec_inner=\"3\"/>\n"
            "<transponder frequency=\"11200000\" symbol_rate=\"22000000\" polarization=\"7\"/>\n"
            "<transponder frequency=\"11300000\" symbol_rate=\"22000000\" polarization=\"0\" "
            "modulation=\"2\"/>\n"
            "<transponder frequency=\"11400000\" symbol_rate=\"22000000\" polarization=\"0\" "
            "modulation=\"9\"/>\n"
            "<transponder frequency=\"11500000\" symbol_rate=\"22000000\" polarization=\"0\" "
            "fec_inner=\"7\"/>\n"
            "<transponder frequency=\"11600000\" symbol_rate=\"22000000\" polarization=\"0\" "
            "fec_inner=\"15\"/>\n"
            "<transponder frequency=\"40000000\" symbol_rate=\"22000000\" polarization=\"0\"/>\n"
            "<transponder frequency=\"11700000\" symbol_rate=\"90000000\" polarization=\"0\"/>\n"
            "</sat>\n"
            "<sat name=\"Same\" position=\"" +
            std::to_string(g_SatTable[0].west() ? -static_cast<int>(g_SatTable[0].position())
                                                : static_cast<int>(g_SatTable[0].position())) +
            "\">\n<transponder frequency=\"" + std::to_string(first.freq() * 1000) +
            "\" symbol_rate=\"" + std::to_string(first.symbol() * 1000 + 1000) +
            "\" polarization=\"" + (first.polar() == 1 ? "0" : "1") +
            "\"/>\n</sat>\n</satellites>\n";
        const SatellitesImport imported =
            ImportSatellitesXml(xml, {"Missing", "New", "Far", "Same"});
        QVERIFY(imported.ok);
        std::vector<std::string> exported;
        BuildSatellitesXml(exported);
        ResetDatabaseState();
        // Enough lines that every kind of report line is present.
        QVERIFY(imported.report.size() >= 14);
        QVERIFY(!exported.empty());
        UseKorean();
        // Any of these English words left in a line means some part of it was not translated.
        static const QRegularExpression english(
            QStringLiteral("left out|added|transponder |differs|outside|satellite |polari[sz]ation|"
                           "no code|beyond|modulation|written as| only| unknown"));
        for (const auto& lines : {imported.report, exported}) {
            for (const std::string& line : lines) {
                const QString en = QString::fromStdString(line);
                const QString ko = TranslateMessage(en);
                QVERIFY2(!ko.contains(english), qPrintable(en + "\n" + ko));
            }
        }
        // A remark keeps its values.
        const auto remark =
            std::find_if(imported.report.begin(), imported.report.end(), [](const std::string& l) {
                return l.find("outside") != std::string::npos;
            });
        QVERIFY(remark != imported.report.end());
        // Values kept: position 70 is shown as 7.0E, frequency 11000000 as 11000 MHz, and the line
        // is the file's fifth, the second transponder of "New".
        QCOMPARE(
            TranslateMessage(QString::fromStdString(*remark)),
            QString("\"New\" (7.0E): 트랜스폰더 11000 MHz H 22000 kS/s (5행): 추가했지만 LNB의 "
                    "대역 밖입니다 (싱글, 국부 발진 주파수 5150 MHz: 3000-4200 MHz)."));
    }

    // The service bench in Korean: the ports' descriptions and why one cannot be used (with
    // what to do, its tooltip), and a failed box's reason in its row and in the summary.
    void theServiceBenchsTextsAreTranslated() {
        UseKorean();
        ScriptedPrompts prompts;
        CServiceBench bench(prompts);
        // The bench runs the jobs through this program.
        bench.Runner().SetProgram(QStringLiteral(SOVREK_CLI));
        SerialPortInfo pty;
        pty.device = "/dev/pts/9";
        pty.description = "pseudo-terminal";
        pty.access.openable = true;
        SerialPortInfo builtIn;
        builtIn.device = "/dev/ttyS0";
        builtIn.description = "built-in serial port";
        PortAccessFacts group;
        group.error = EACCES;
        group.device = builtIn.device;
        group.mode = 0660;
        group.group = "dialout";
        group.user = "tech";
        const PortAdvice advice = AdviseOnAccess(group);
        builtIn.access.reason = advice.reason;
        builtIn.access.remedy = advice.remedy;
        SerialPortInfo held = builtIn;
        held.device = "/dev/ttyS1";
        PortAccessFacts busy = group;
        busy.error = EBUSY;
        busy.device = held.device;
        busy.holders = {{4242, "minicom"}};
        const PortAdvice heldAdvice = AdviseOnAccess(busy);
        held.access.reason = heldAdvice.reason;
        held.access.remedy = heldAdvice.remedy;
        // The lambda captures the three infos by reference, and they outlive the bench's use of
        // them in this test.
        bench.SetPortSource([&] { return std::vector<SerialPortInfo>{pty, builtIn, held}; });
        bench.RefreshPorts();
        QTreeWidget* ports = bench.PortList();
        // Rows follow the source's order: pty, builtIn, held.
        QCOMPARE(ports->topLevelItemCount(), 3);
        const struct {
            int row, column;
            bool tooltip;
            std::string english;
            QString device;
        } cells[] = {
            {0, 1, false, pty.description, {}},
            {1, 1, false, builtIn.description, {}},
            {1, 4, false, advice.reason, "/dev/ttyS0"},
            {1, 4, true, advice.remedy, {}},
            {2, 4, false, heldAdvice.reason, "/dev/ttyS1"},
            {2, 4, true, heldAdvice.remedy, {}},
        };
        for (const auto& c : cells) {
            QTreeWidgetItem* item = ports->topLevelItem(c.row);
            const QString shown = c.tooltip ? item->toolTip(c.column) : item->text(c.column);
            QVERIFY2(!shown.isEmpty() && shown != QString::fromStdString(c.english),
                     qPrintable(shown));
            // The cell must use the same translation as TranslateMessage, not a text of its own.
            QCOMPARE(shown, TranslateMessage(QString::fromStdString(c.english)));
            if (!c.device.isEmpty())
                QVERIFY2(shown.contains(c.device), qPrintable(shown));
        }

        // A box on a port that is not there: its reason in Korean, sentence by sentence.
        const QString missing = QStringLiteral("/dev/sovrek-bench-no-such-port");
        bench.AddPort(missing);
        // With the pseudo-terminal unchecked, the first row of the job's table is the missing
        // port, as the details check below shows.
        bench.SetChecked("/dev/pts/9", false);
        bench.SetJob(BenchJob::Connect);
        QVERIFY(bench.Start());
        // The run is waited for for up to 60 seconds before its texts are read.
        QVERIFY(QTest::qWaitFor([&] { return !bench.Runner().Running(); }, 60000));
        const QString details = bench.Table()->item(0, CServiceBench::DETAILS)->text();
        const QString summary = bench.Summary()->text();
        for (const QString& english :
             {QStringLiteral("does not exist"), QStringLiteral("Serial ports there are"),
              QStringLiteral("Serial Communication Device Error"),
              QStringLiteral("No serial port is there now"), QStringLiteral("Nothing was")}) {
            QVERIFY2(!details.contains(english), qPrintable(details));
            QVERIFY2(!summary.contains(english), qPrintable(summary));
        }
        QVERIFY2(details.contains(missing), qPrintable(details));
        // The summary ends with the failed box's details, so both must be in Korean.
        QVERIFY2(summary.endsWith(details), qPrintable(summary + "\n" + details));
    }

    // Every cell of a settings column and every entry of its drop-down shows the core's fixed
    // text in Korean, without cutting it; in English exactly the core's text.
    void theListsSettingsValuesAreTranslated() {
        for (const bool korean : {false, true}) {
            korean ? UseKorean() : UseEnglish();
            WithApp([&](CSovrekApp& app) {
                int checked = 0;
                // English must show exactly the core's text. In Korean, any value with words that
                // is not in kSameValueInBoth must change and keep no Latin words once "CA" is
                // removed.
                const auto check = [&](const QString& where, const QString& core,
                                       const QString& shown) {
                    ++checked;
                    const QString what = where + ": \"" + core + "\" shown as \"" + shown + "\"";
                    if (!korean)
                        QVERIFY2(shown == core, qPrintable(what));
                    else if (HasWords(core) && !kSameValueInBoth.contains(core.trimmed()))
                        QVERIFY2(shown != core && !HasWords(QString(shown).remove("CA")),
                                 qPrintable("untranslated " + what));
                };
                for (int l : {LIST_SAT, LIST_TP, LIST_TV, LIST_RADIO}) {
                    CListCtrlEx* list = ShowList(app, l);
                    const QAbstractItemModel* model = list->model();
                    QVERIFY(model->rowCount() > 0);
                    for (int c = 0; c < model->columnCount(); ++c) {
                        // Only columns of fixed values are checked; names and numbers are the
                        // user's data.
                        if (!IsFixedValueColumn(l, c))
                            continue;
                        const QString where = QStringLiteral("list %1 column %2").arg(l).arg(c);
                        for (int r = 0; r < model->rowCount(); ++r) {
                            const QModelIndex cell = model->index(r, c);
                            const QString core = list->TextModel()->Text(r, c);
                            // The edit role keeps the core's text while the display role shows the
                            // translation.
                            QCOMPARE(cell.data(Qt::EditRole).toString(), core);
                            check(where, core, cell.data().toString());
                            QVERIFY2(!list->IsCellCut(r, c),
                                     qPrintable(where + " cuts " + cell.data().toString()));
                        }
                        // The drop-down of the first row: shown translated, the core's text as
                        // each entry's data.
                        CellEditor editor = ClickRule(l, list->RecordOfRow(0), c);
                        if (editor.kind != CellEditor::Kind::Choices)
                            continue;
                        CInPlaceList* choices = OpenChoices(list, 0, c);
                        QVERIFY2(choices, qPrintable(where));
                        // The editor's entries must match the rule's, one for one.
                        QCOMPARE(choices->count(), int(editor.entries.size()));
                        for (int i = 0; i < choices->count(); ++i) {
                            const QString core = QString::fromStdString(editor.entries[i]);
                            QCOMPARE(choices->itemData(i).toString(), core);
                            check(where + " choice", core, choices->itemText(i));
                        }
                        // Escape closes the editor; QTRY waits until it has gone before the next
                        // column opens one.
                        QTest::keyClick(choices, Qt::Key_Escape);
                        QTRY_VERIFY(!list->viewport()->findChild<CInPlaceList*>());
                    }
                }
                // More than 100 checks shows the loops reached the cells rather than skipping them
                // all.
                QVERIFY(checked > 100);
            });
        }
    }

    // Choosing a translated entry stores the value the core knows; the cell, the undo step
    // and a name that happens to read like a value stay right.
    void aTranslatedChoiceStoresTheCoresValue() {
        UseKorean();
        WithApp([&](CSovrekApp& app) {
            CListCtrlEx* list = ShowList(app, LIST_TP);
            const int tp = list->RecordOfRow(0);
            g_TpTable[tp].set(TpFields::polar, 0);
            // The table is changed directly, so the model must be told before it is read.
            list->TextModel()->RecordsChanged();
            QCOMPARE(list->model()->index(0, 5).data().toString(), QString("수직"));
            CInPlaceList* choices = OpenChoices(list, 0, 5);
            QVERIFY(choices);
            QCOMPARE(choices->itemText(0), QString("수직"));
            QCOMPARE(choices->itemText(1), QString("수평"));
            QCOMPARE(choices->currentText(), QString("수직"));
            // Choosing the second entry must store 1 in the table, and the text model must hold
            // the core's text for it.
            choices->setCurrentIndex(1);
            QTest::keyClick(choices, Qt::Key_Return);
            QTRY_COMPARE(g_TpTable[tp].polar(), 1u);
            QCOMPARE(list->TextModel()->Text(0, 5), QString("Horizon"));
            QCOMPARE(list->model()->index(0, 5).data().toString(), QString("수평"));
            QUndoStack* undo = app.Document()->History().Stack();
            // The undo step names the field in Korean and neither value, in either language.
            const QString step = undo->undoText();
            QVERIFY2(step.contains(QString("편파")) && !step.contains("Horizon") &&
                         !step.contains(QString("수평")),
                     qPrintable(step));
            undo->undo();
            QCOMPARE(g_TpTable[tp].polar(), 0u);
            QCOMPARE(list->model()->index(0, 5).data().toString(), QString("수직"));

            // A favourite group: its mark stays, the group is toggled by the core's name.
            list = ShowList(app, LIST_TV);
            ChRecord& ch = g_ChListHead[ID_CH_TV_SERVICE][list->RecordOfRow(0)];
            // Group bit 0x01 is set, so entry 1 carries the mark; choosing entry 2 toggles bit
            // 0x02, giving 0x01 | 0x02 = 0x03.
            ch.set(ChFields::favorite, 0x01);
            choices = OpenChoices(list, 0, 11);
            QVERIFY(choices);
            QCOMPARE(choices->itemText(1), QString("*  영화"));
            QCOMPARE(choices->itemText(2), QString("   뉴스"));
            choices->setCurrentIndex(2);
            QTest::keyClick(choices, Qt::Key_Return);
            QTRY_COMPARE(ch.favorite(), 0x03u);
            QCOMPARE(list->model()->index(0, 11).data().toString(), QString("즐겨찾기"));

            // A name is the user's text, even when it reads like a value.
            StoreName(ch.nameField(), "Lock");
            list->TextModel()->RecordsChanged();
            QCOMPARE(list->model()->index(0, 1).data().toString(), QString("Lock"));
        });
    }

    // The compare dock names a changed setting by the values the list shows; numbers and
    // names stay as they are.
    void theCompareDockShowsTranslatedValues() {
        DatabaseDiff diff;
        RecordDiff changed;
        changed.kind = RecordDiffKind::Changed;
        changed.a = 0;
        changed.b = 0;
        // Each field is given as its name, the old value and the new value.
        changed.fields = {{"Freq", "11000", "11500"}, {"Polar", "Vertical", "Horizon"}};
        diff.tables[LIST_TP].records.push_back(changed);
        diff.tables[LIST_TP].changed = 1;
        for (const bool korean : {false, true}) {
            korean ? UseKorean() : UseEnglish();
            CCompareDock dock;
            dock.SetComparison("other.UDB", diff);
            dock.ShowList(LIST_TP);
            QCOMPARE(dock.Tree()->topLevelItemCount(), 1);
            const QString fields = dock.Tree()->topLevelItem(0)->text(4);
            // Only a substring is checked, so the translated name in front of the frequency is not
            // pinned.
            QVERIFY2(fields.contains(korean ? QString("11000 -> 11500; 편파: 수직 -> 수평")
                                            : QString("Freq: 11000 -> 11500; Polar: Vertical "
                                                      "-> Horizon")),
                     qPrintable(fields));
        }
        // Favourite groups by the names of the filter bar's Favorite list.
        RecordDiff groups = changed;
        // Groups are joined with '+', and each group's name is translated.
        groups.fields = {{"Favorite", "Movie", "Movie+News"}};
        diff.tables[LIST_TV].records.push_back(groups);
        diff.tables[LIST_TV].changed = 1;
        UseKorean();
        CCompareDock dock;
        dock.SetComparison("other.UDB", diff);
        dock.ShowList(LIST_TV);
        QCOMPARE(dock.Tree()->topLevelItem(0)->text(4),
                 QStringLiteral("즐겨찾기: 영화 -> 영화+뉴스"));
    }

    void nothingIsCutAt1024x768() {
        UseKorean();
        WithWindow([](CMainFrame* frame) {
            // The window stays within the screen's width and a little under its height.
            frame->resize(1024, 768 - 30);
            frame->show();
            QVERIFY(QTest::qWaitForWindowExposed(frame));
            CheckFits(frame, "main window");
            for (QMenu* menu : frame->menuBar()->findChildren<QMenu*>()) {
                const int need = menu->sizeHint().width();
                // Each menu must fit in half the screen's width.
                QVERIFY2(need <= 1024 / 2, qPrintable(menu->menuAction()->text() + " is too wide"));
            }
            // The list headings have the room of their text.
            for (QTableView* list : frame->findChildren<QTableView*>()) {
                QHeaderView* h = list->horizontalHeader();
                for (int c = 0; c < h->count(); ++c) {
                    const QString text = h->model()->headerData(c, Qt::Horizontal).toString();
                    const int need = h->fontMetrics().horizontalAdvance(text);
                    // Each section of the list headings must be as wide as its text.
                    QVERIFY2(need <= h->sectionSize(c),
                             qPrintable(QStringLiteral("column \"%1\" needs %2 px, has %3")
                                            .arg(text)
                                            .arg(need)
                                            .arg(h->sectionSize(c))));
                }
            }
        });
        ScriptedPrompts prompts;
        std::vector<std::unique_ptr<QWidget>> dialogs;
        dialogs.emplace_back(new CAboutDlg);
        dialogs.emplace_back(new CSetupDlg({}));
        dialogs.emplace_back(new CLinkDlg(prompts));
        // A sample title and text, so its labels have something to measure.
        dialogs.emplace_back(new CWorkerDialog(QString("MPEG"), QString("MPEG")));
        dialogs.emplace_back(Bench(prompts));
        for (auto& dialog : dialogs) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            CheckFits(dialog.get(), dialog->metaObject()->className());
            dialog->hide();
        }
        // The link dialog with its longest lines, which come while it is open: they keep their
        // room in Korean too.
        CLinkDlg link(prompts);
        link.show();
        QVERIFY(QTest::qWaitForWindowExposed(&link));
        // These are the longest status and overall lines, emitted while the dialog is open, as
        // they come during a transfer.
        emit link.StatusReported(
            TranslateMessage("User Background Image Size [64512 Byte] : 100% Complete"));
        emit link.OverallReported(TranslateMessage(
            "Whole transfer: 100% (1048576 of 1048576 bytes), 11.5 kB/s, 59 min 59 s left"));
        // Lets the labels take the new texts before they are measured.
        QCoreApplication::processEvents();
        CheckFits(&link, "link dialog with its longest lines");
        auto* dock = new CCompareDock;
        QMainWindow holder;
        // The holder takes ownership of the dock and deletes it when it is destroyed.
        holder.addDockWidget(Qt::BottomDockWidgetArea, dock);
        holder.resize(1024, 400);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        CheckFits(&holder, "compare dock");
    }
};

QTEST_MAIN(TranslationTest)
#include "TranslationTest.moc"
