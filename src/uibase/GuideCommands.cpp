/*
 * Finds the guide's Markdown file in a list of folders and shows it in one window of its own, not
 * modal. OnUserGuide is the entry point. If the window is still alive it is only brought forward;
 * otherwise it calls FindGuide and then CreateWindow, or it reports through Prompts every folder
 * it searched. m_Window is a QPointer, so it becomes null once Qt deletes the window along with
 * its parent frame. CGuideBrowser keeps images to the width that CreateWindow gives it.
 */
#include "uibase/GuideCommands.h"

#include "uibase/Prompts.h"
#include "uibase/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A browser that shows a picture wider than the window narrower, so a whole screen's picture
// needs no sideways scrolling.
class CGuideBrowser : public QTextBrowser {
  public:
    CGuideBrowser(int maxImageWidth, QWidget* parent)
        : QTextBrowser(parent), m_MaxImageWidth(maxImageWidth) {}

    // The base class loads the resource first; anything that is not a valid image resource is
    // returned unchanged.
    QVariant loadResource(int type, const QUrl& name) override {
        QVariant resource = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::ImageResource || !resource.isValid())
            return resource;
        // The resource may arrive as a QImage or as raw bytes; if neither one decodes, the
        // original is passed back untouched.
        QImage image = resource.value<QImage>();
        if (image.isNull() && !image.loadFromData(resource.toByteArray()))
            return resource;
        // Only wider images shrink, with their height kept in proportion: with an 1100-pixel
        // window the limit is 1040, so a 1200-pixel picture becomes 1040 wide.
        if (image.width() > m_MaxImageWidth)
            image = image.scaledToWidth(m_MaxImageWidth, Qt::SmoothTransformation);
        return image;
    }

  private:
    int m_MaxImageWidth;
};

} // namespace

CGuideCommands::CGuideCommands(Prompts& prompts, QWidget& window)
    : QObject(&window), m_Prompts(prompts), m_Frame(window) {}

QStringList CGuideCommands::DefaultFolders() {
    // cleanPath folds the "../" away, so the result names the share folder beside the executable's
    // folder.
    return {QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                            QLatin1String(GUIDE_DIR_FROM_EXECUTABLE))};
}

QString CGuideCommands::GuideFileFor(const QString& language) {
    if (language.isEmpty())
        return QLatin1String(GUIDE_FILE);
    return QStringLiteral("guide.%1.md").arg(language);
}

QString CGuideCommands::FindGuide() const {
    QStringList files;
    const QString language = TranslatedLanguage();
    // Every folder is searched for the language edition before any folder is searched for the
    // English file, so a translated guide in the second folder wins over an English one in the
    // first.
    if (!language.isEmpty())
        files << GuideFileFor(language);
    files << QLatin1String(GUIDE_FILE);
    for (const QString& file : files) {
        for (const QString& folder : m_Folders) {
            const QFileInfo guide(QDir(folder).filePath(file));
            if (guide.isFile() && guide.isReadable())
                return guide.absoluteFilePath();
        }
    }
    return QString();
}

void CGuideCommands::OnUserGuide() {
    if (m_Window) {
        m_Window->show();
        // Clears only the minimized bit, so a maximized state is kept.
        m_Window->setWindowState(m_Window->windowState() & ~Qt::WindowMinimized);
        m_Window->raise();
        m_Window->activateWindow();
        return;
    }
    const QString path = FindGuide();
    if (path.isEmpty()) {
        QStringList places;
        // The message lists the English file name in each folder, even when a translated edition
        // was also looked for.
        for (const QString& folder : m_Folders)
            places << QDir::toNativeSeparators(QDir(folder).filePath(QLatin1String(GUIDE_FILE)));
        m_Prompts.Message(QCoreApplication::translate(
                              "GuideCommands", "The user guide was not found. Looked for:\n%1")
                              .arg(places.join(QLatin1Char('\n'))),
                          QCoreApplication::translate("GuideCommands", "User Guide"),
                          Prompts::Buttons::Ok, Prompts::Icon::Warning);
        return;
    }
    CreateWindow(path);
    m_Window->show();
}

void CGuideCommands::CreateWindow(const QString& path) {
    // A window of its own (not modal): the technician reads the steps while using the main
    // window.
    auto* window = new QWidget(&m_Frame, Qt::Window);
    window->setWindowTitle(QCoreApplication::translate("GuideCommands", "Sovrek User Guide"));
    // Wide enough for the 1024-pixel pictures where the screen has room, never beyond it.
    const QScreen* screen = m_Frame.screen();
    // If the frame has no screen, a 1024 by 768 area is assumed.
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // A 1920 by 1080 area gives min(1100, 1728) by min(900, 972), which is 1100 by 900; a 1280 by
    // 720 area gives 1100 by 648.
    const QSize size(std::min(1100, room.width() * 9 / 10), std::min(900, room.height() * 9 / 10));
    window->resize(size);
    // The pictures fit between the page's margins and the scroll bar.
    auto* browser = new CGuideBrowser(size.width() - 60, window);
    browser->setOpenExternalLinks(true);
    // Images and links are named relative to the guide's file.
    browser->setSource(QUrl::fromLocalFile(path), QTextDocument::MarkdownResource);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);

    // Centres the window on the screen's available area, not on the main window.
    window->move(room.center() - QPoint(size.width() / 2, size.height() / 2));
    // m_Browser is set only together with m_Window; Browser() checks m_Window because the browser
    // is deleted along with it.
    m_Window = window;
    m_Browser = browser;
}
