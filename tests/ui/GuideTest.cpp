#include "AppFixture.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "db/StbInfo.h"
#include "uibase/GuideCommands.h"
#include "uibase/Translations.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

namespace {

// The guide as the build tree keeps it for the programs (the same place, relative to the
// executable, as an installation's).
QString BuiltGuideFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QLatin1String(CGuideCommands::GUIDE_DIR_FROM_EXECUTABLE));
}

QString ReadText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Every link target and image name of a document, as its Markdown names them.
QStringList DocumentTargets(const QTextDocument& doc, bool images) {
    QStringList targets;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (images && f.isImageFormat())
                targets << f.toImageFormat().name();
            else if (!images && f.isAnchor() && !f.anchorHref().isEmpty())
                targets << f.anchorHref();
        }
    }
    targets.removeDuplicates();
    return targets;
}

} // namespace

// Help > "User Guide": the guide in a window of its own, its pictures and links, and the
// message when it is missing.
class GuideTest : public QObject, protected AppFixture {
    Q_OBJECT

    CMainFrame* Frame() { return m_App->Frame(); }
    CGuideCommands* Commands() { return m_App->GuideCommands(); }
    QList<QTextBrowser*> GuideBrowsers() {
        QList<QTextBrowser*> found;
        // The guide's window is a child of the frame: each browser counted in its own window.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                for (QTextBrowser* b : w->findChildren<QTextBrowser*>())
                    if (b->window() == w)
                        found << b;
        return found;
    }

  private slots:
    void init() {
        QVERIFY(StartApp());
        Frame()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Frame()));
    }
    void cleanup() {
        InstallTranslations(LocaleFromOption(QStringLiteral("en")));
        StopApp();
    }

    void theBuildTreeHoldsTheGuideWhereTheProgramLooks() {
        QVERIFY(Commands());
        QCOMPARE(Commands()->Folders(), QStringList{BuiltGuideFolder()});
        QCOMPARE(Commands()->FindGuide(),
                 QDir(BuiltGuideFolder()).filePath(QLatin1String(CGuideCommands::GUIDE_FILE)));
    }

    void f1OpensTheGuideInOneWindow() {
        QCOMPARE(Frame()->Action(ID_HELP_GUIDE)->shortcut(), QKeySequence(Qt::Key_F1));
        QTest::keyClick(Frame(), Qt::Key_F1);
        QTRY_COMPARE(GuideBrowsers().size(), 1);
        QTextBrowser* browser = GuideBrowsers().first();
        QWidget* window = browser->window();
        QVERIFY(window != Frame());
        QVERIFY(!window->isModal());
        QCOMPARE(window->windowTitle(), QString("Sovrek User Guide"));
        QVERIFY(m_Prompts->boxes.isEmpty());

        // The guide's own first heading, not some other Markdown file.
        const QTextDocument* doc = browser->document();
        QCOMPARE(doc->firstBlock().text(), QString("Sovrek User Guide"));
        QCOMPARE(doc->firstBlock().blockFormat().headingLevel(), 1);
        QVERIFY(doc->toPlainText().contains("Recover a box through its boot loader"));

        // The window fits on the screen.
        const QRect room = window->screen()->availableGeometry();
        QVERIFY(window->width() <= room.width() && window->height() <= room.height());

        // Asked again, after the main window took the focus back: the same window, no second.
        Frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Frame()));
        QTest::keyClick(Frame(), Qt::Key_F1);
        QTRY_VERIFY(window->isActiveWindow());
        QCOMPARE(GuideBrowsers().size(), 1);
        QCOMPARE(GuideBrowsers().first(), browser);

        // Closed and asked again: it comes back.
        window->close();
        QTRY_VERIFY(GuideBrowsers().isEmpty());
        Frame()->Action(ID_HELP_GUIDE)->trigger();
        QCOMPARE(GuideBrowsers().size(), 1);
        QCOMPARE(GuideBrowsers().first(), browser);
    }

    void everyPictureAndLinkOfTheGuideResolves_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("pictures"); // the folder of the edition's pictures
        QTest::newRow("en") << "en"
                            << "guide/";
        QTest::newRow("ko") << "ko"
                            << "guide-ko/";
    }
    void everyPictureAndLinkOfTheGuideResolves() {
        QFETCH(QString, language);
        QFETCH(QString, pictures);
        InstallTranslations(LocaleFromOption(language));
        Frame()->Action(ID_HELP_GUIDE)->trigger();
        QTextBrowser* browser = Commands()->Browser();
        QVERIFY(browser);
        QTextDocument* doc = browser->document();
        const QUrl base = browser->source();

        const QStringList images = DocumentTargets(*doc, true);
        QVERIFY2(images.size() >= 10, qPrintable(images.join(", ")));
        for (const QString& name : images) {
            // Each edition shows its own window.
            QVERIFY2(name.startsWith(pictures), qPrintable(name));
            const QUrl url = base.resolved(QUrl(name));
            QVERIFY2(url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile(), qPrintable(name));
            QVERIFY2(!QImage(url.toLocalFile()).isNull(), qPrintable(name));
            // The browser loaded it too (the document keeps what it shows).
            const QVariant shown = doc->resource(QTextDocument::ImageResource, QUrl(name));
            QVERIFY2(!shown.value<QImage>().isNull(), qPrintable(name));
            // A whole screen's picture is narrowed to the window: no sideways scrolling.
            QVERIFY2(shown.value<QImage>().width() < browser->window()->width(), qPrintable(name));
        }

        const QStringList links = DocumentTargets(*doc, false);
        for (const QString& link : links) {
            const QUrl url(link);
            if (!url.isRelative())
                continue; // the web: not ours to check
            const QUrl target = base.resolved(url);
            QVERIFY2(QFileInfo(target.toLocalFile()).isFile(), qPrintable(link));
        }
    }

    // In the Korean window F1 shows the Korean edition; in English the English one; where the
    // window's language has no edition, the English one.
    void f1ShowsTheEditionOfTheWindowsLanguage() {
        QVERIFY(InstallTranslations(LocaleFromOption(QStringLiteral("ko"))));
        QTest::keyClick(Frame(), Qt::Key_F1);
        QTRY_COMPARE(GuideBrowsers().size(), 1);
        QTextBrowser* browser = GuideBrowsers().first();
        QCOMPARE(QFileInfo(browser->source().toLocalFile()).fileName(), QString("guide.ko.md"));
        QCOMPARE(browser->window()->windowTitle(), QString("Sovrek 사용자 안내서"));
        const QTextDocument* doc = browser->document();
        QCOMPARE(doc->firstBlock().text(), QString("Sovrek 사용자 안내서"));
        QVERIFY(doc->toPlainText().contains("부트 로더로 셋톱박스 되살리기"));
        QVERIFY(m_Prompts->boxes.isEmpty());

        // A folder with the English guide only: the Korean window shows that one.
        QTemporaryDir english;
        QVERIFY(QFile::copy(QDir(BuiltGuideFolder()).filePath("guide.md"),
                            english.filePath("guide.md")));
        Commands()->SetFolders({english.path(), BuiltGuideFolder()});
        QCOMPARE(Commands()->FindGuide(), QDir(BuiltGuideFolder()).filePath("guide.ko.md"));
        Commands()->SetFolders({english.path()});
        QCOMPARE(Commands()->FindGuide(), english.filePath("guide.md"));

        InstallTranslations(LocaleFromOption(QStringLiteral("en")));
        Commands()->SetFolders({BuiltGuideFolder()});
        QCOMPARE(Commands()->FindGuide(), QDir(BuiltGuideFolder()).filePath("guide.md"));
    }

    // The Korean edition tells the same jobs: the same sections and, for each picture of the
    // English guide, the Korean window's picture of the same name, in the same order.
    void theKoreanEditionHasEverySectionAndPicture() {
        const QString en = ReadText(QDir(BuiltGuideFolder()).filePath("guide.md"));
        const QString ko = ReadText(QDir(BuiltGuideFolder()).filePath("guide.ko.md"));
        QVERIFY(!en.isEmpty() && !ko.isEmpty());
        const QRegularExpression heading(QStringLiteral("^(#+) "),
                                         QRegularExpression::MultilineOption);
        const auto levels = [&](const QString& text) {
            QStringList found;
            for (auto m = heading.globalMatch(text); m.hasNext();)
                found << m.next().captured(1);
            return found;
        };
        QCOMPARE(levels(ko), levels(en));
        const QRegularExpression picture(QStringLiteral("\\]\\((guide(?:-ko)?)/([^)]+\\.png)\\)"));
        const auto pictures = [&](const QString& text, const QString& folder) {
            QStringList found;
            for (auto m = picture.globalMatch(text); m.hasNext();) {
                const auto match = m.next();
                if (match.captured(1) == folder)
                    found << match.captured(2);
            }
            return found;
        };
        QCOMPARE(pictures(ko, "guide-ko"), pictures(en, "guide"));
        QVERIFY(pictures(ko, "guide").isEmpty());
    }

    // What the Korean edition quotes as the window's words is the window's Korean.
    void theKoreanEditionQuotesTheKoreanWindow() {
        const QString guide = ReadText(QDir(BuiltGuideFolder()).filePath("guide.ko.md"));
        QFile ts(QStringLiteral(SOVREK_SOURCE_DIR "/translations/sovrek_ko.ts"));
        QVERIFY(ts.open(QIODevice::ReadOnly));
        QString translations;
        QXmlStreamReader xml(&ts);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"translation")
                translations += xml.readElementText() + QLatin1Char('\n');
        }
        // Mnemonic marks ("(&U)") are not shown.
        translations.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
        translations.remove(QLatin1Char('&'));
        QString prose = guide;
        prose.remove(QRegularExpression(QStringLiteral("```.*?```"),
                                        QRegularExpression::DotMatchesEverythingOption));
        prose.remove(QRegularExpression(QStringLiteral("`[^`]*`")));
        prose.remove(QRegularExpression(QStringLiteral("!\\[[^\\]]*\\]\\([^)]*\\)")));
        const QRegularExpression quoted(QStringLiteral("\\*\\*(.+?)\\*\\*|\"([^\"]+)\""),
                                        QRegularExpression::DotMatchesEverythingOption);
        int checked = 0;
        for (auto m = quoted.globalMatch(prose); m.hasNext();) {
            const auto match = m.next();
            QString text = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
            text.replace(QRegularExpression(QStringLiteral("\\s*\\n\\s*")), QStringLiteral(" "));
            if (text == QLatin1String("*"))
                continue; // the title's mark of unsaved changes
            QVERIFY2(translations.contains(text), qPrintable(text));
            ++checked;
        }
        QVERIFY(checked > 40);
    }

    void aMissingGuideNamesWhereItLooked() {
        const QStringList folders = {m_Tmp.filePath("nowhere"), m_Tmp.filePath("nor-here")};
        Commands()->SetFolders(folders);
        Frame()->Action(ID_HELP_GUIDE)->trigger();
        QVERIFY(GuideBrowsers().isEmpty());
        QCOMPARE(m_Prompts->boxes.size(), 1);
        const auto& box = m_Prompts->boxes[0];
        QCOMPARE(box.caption, QString("User Guide"));
        QCOMPARE(box.icon, Prompts::Icon::Warning);
        QCOMPARE(box.text, QString("The user guide was not found. Looked for:\n%1\n%2")
                               .arg(QDir(folders[0]).filePath("guide.md"),
                                    QDir(folders[1]).filePath("guide.md")));

        // A folder without the guide is passed over for the next one that has it.
        Commands()->SetFolders({m_Tmp.filePath("nowhere"), BuiltGuideFolder()});
        Frame()->Action(ID_HELP_GUIDE)->trigger();
        QCOMPARE(m_Prompts->boxes.size(), 1);
        QCOMPARE(GuideBrowsers().size(), 1);
    }

    // What the guide quotes as the program's words (in double quotes or bold) is in the
    // program's sources, mnemonic marks left out and literals split over lines joined.
    void theGuideQuotesTheProgramsOwnWords() {
        const QString guide = ReadText(Commands()->FindGuide());
        QVERIFY(!guide.isEmpty());
        QString sources;
        QDirIterator it(QStringLiteral(SOVREK_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            sources += ReadText(it.next());
        sources.replace(QRegularExpression(QStringLiteral("\"\\s*\\n\\s*\"")), QString());
        sources.remove(QLatin1Char('&'));
        sources.replace(QLatin1String("\\'"), QLatin1String("'"));

        // Code spans (commands, keys, paths) are not the window's words.
        QString prose = guide;
        prose.remove(QRegularExpression(QStringLiteral("```.*?```"),
                                        QRegularExpression::DotMatchesEverythingOption));
        prose.remove(QRegularExpression(QStringLiteral("`[^`]*`")));
        prose.remove(QRegularExpression(QStringLiteral("!\\[[^\\]]*\\]\\([^)]*\\)")));
        const QRegularExpression quoted(QStringLiteral("\\*\\*(.+?)\\*\\*|\"([^\"]+)\""),
                                        QRegularExpression::DotMatchesEverythingOption);
        int checked = 0;
        for (auto m = quoted.globalMatch(prose); m.hasNext();) {
            const auto match = m.next();
            QString text = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
            text.replace(QRegularExpression(QStringLiteral("\\s*\\n\\s*")), QStringLiteral(" "));
            QVERIFY2(sources.contains(text), qPrintable(text));
            ++checked;
        }
        QVERIFY(checked > 40);
    }
};

QTEST_MAIN(GuideTest)
#include "GuideTest.moc"
