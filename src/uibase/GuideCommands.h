#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class Prompts;
class QTextBrowser;
class QWidget;

// Help > "User Guide" (F1): the technician's guide (a Markdown file with its pictures beside
// it) in a window of its own beside the main window. Asked for again, the same window comes to
// the front.
class CGuideCommands : public QObject {
    Q_OBJECT
  public:
    // The guide's file and the folder of its pictures and links; an edition in another
    // language is "guide.<language>.md" beside it ("guide.ko.md", its pictures in guide-ko/).
    static constexpr const char* GUIDE_FILE = "guide.md";
    // Where the guide is installed, relative to the folder of the executable; the build tree
    // keeps a copy in the same place relative to its programs.
    static constexpr const char* GUIDE_DIR_FROM_EXECUTABLE = "../share/sovrek/guide";

    // A child of the main window, beside which the guide's window opens.
    CGuideCommands(Prompts& prompts, QWidget& window);

    // The folders searched for the guide, in order (tests give their own).
    void SetFolders(const QStringList& folders) { m_Folders = folders; }
    const QStringList& Folders() const { return m_Folders; }
    static QStringList DefaultFolders();

    // The guide's path in the first folder that holds it, in the window's language where that
    // edition is there (else the English one); empty when none does.
    QString FindGuide() const;
    // The edition's file name for a language ("ko" -> "guide.ko.md"; empty -> "guide.md").
    static QString GuideFileFor(const QString& language);

    // The guide's window once it has been opened (and not closed by the frame going).
    QWidget* Window() const { return m_Window; }
    QTextBrowser* Browser() const { return m_Window ? m_Browser : nullptr; }

  public slots:
    void OnUserGuide();

  private:
    void CreateWindow(const QString& path);

    Prompts& m_Prompts;
    QWidget& m_Frame;
    QStringList m_Folders = DefaultFolders();
    QPointer<QWidget> m_Window;
    QTextBrowser* m_Browser = nullptr; // a child of m_Window
};
