#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class CBenchCommands;
class CCompareCommands;
class CExchangeCommands;
class CGuideCommands;
class CLinkCommands;
class CPrintCommands;
class CTransferLogCommands;
class DemoBox;
class CMainFrame;
class CPortChooser;
class CSovrekDoc;
class CSovrekView;
class Prompts;
class QSettings;

// The application: settings with the recent-file list, the document, the frame and the view
// tied together, and the New, Open, Save, About and Exit commands.
class CSovrekApp : public QObject {
    Q_OBJECT
  public:
    // `prompts` answers every box and file dialog (the real dialogs, or a test script).
    explicit CSovrekApp(Prompts& prompts, QSettings& settings);
    ~CSovrekApp() override;

    // Creates the window; `file` (may be empty) is opened once the view is set up.
    bool InitInstance(const QString& file);
    // Ties a window to the document: the frame's bars and the view follow the document's
    // signals, the filter bar follows the view's tabs and drives its lists, and the lists'
    // edits count as the document's.
    static void ConnectWindow(CSovrekDoc& doc, CMainFrame& frame, CSovrekView& view);
    // Ties the link commands' announcements to the frame: the information bar shows the box
    // or the image file, the status bar their texts.
    static void ConnectLinkCommands(CLinkCommands& link, CMainFrame& frame);

    CMainFrame* Frame() const { return m_Frame; }
    CSovrekDoc* Document() const { return m_Doc.get(); }
    CSovrekView* View() const { return m_View; }
    class CEditCommands* EditCommands() const {
        return m_EditCommands;
    }
    CPrintCommands* PrintCommands() const { return m_PrintCommands; }
    CExchangeCommands* ExchangeCommands() const { return m_ExchangeCommands; }
    CCompareCommands* CompareCommands() const { return m_CompareCommands; }
    CGuideCommands* GuideCommands() const { return m_GuideCommands; }
    CBenchCommands* BenchCommands() const { return m_BenchCommands; }
    QStringList RecentFiles() const { return m_Recent; }
    CLinkCommands* LinkCommands() const { return m_LinkCommands.get(); }
    CPortChooser* PortChooser() const { return m_PortChooser.get(); }
    // `sovrek --port DEVICE`: the port of this run, whatever is stored.
    void SetPortOverride(const QString& device) { m_PortOverride = device; }
    // `sovrek --demo`: the simulated box is the port, and the files in its temporary folder
    // (its sample database) never enter the recent-file list, since they vanish with it.
    void UseDemoBox(const DemoBox& demo);

    void OnFileNew();
    void OnFileOpen();
    // Opens `path` as the document (after asking to save a modified one).
    bool OpenDocumentFile(const QString& path);
    void OnFileSave();
    void OnFileSaveAs();
    void OnAppAbout();
    // "&Create FDB Binary": the database as C source text.
    void OnCreateFdb();
    // "Check Database": the findings into the dock, or "No findings" in the status bar.
    void OnCheckDatabase();
    // True when the window may close (nothing unsaved, or the user chose).
    bool CanClose();

  private:
    // The command sets of the menus, their actions and announcements tied to the frame.
    void CreateCommandSets();
    void AddRecentFile(const QString& path);
    void RemoveRecentFile(const QString& path);
    void StoreRecentFiles();
    void RefreshTitle();
    // Before "Download UDB Data": true when the database has no findings or the user chose to
    // send it all the same.
    bool ConfirmDownloadDespiteFindings();
    bool eventFilter(QObject* watched, QEvent* event) override;

    Prompts& m_Prompts;
    QSettings& m_Settings;
    std::unique_ptr<CSovrekDoc> m_Doc;
    CMainFrame* m_Frame = nullptr;
    CSovrekView* m_View = nullptr;
    class CEditCommands* m_EditCommands = nullptr;
    // The command sets, children of the frame.
    CPrintCommands* m_PrintCommands = nullptr;
    CExchangeCommands* m_ExchangeCommands = nullptr;
    CCompareCommands* m_CompareCommands = nullptr;
    CGuideCommands* m_GuideCommands = nullptr;
    CBenchCommands* m_BenchCommands = nullptr;
    CTransferLogCommands* m_TransferLogCommands = nullptr;
    QStringList m_Recent;
    QString m_PortOverride;
    QString m_TemporaryFolder;
    std::unique_ptr<QSettings> m_PortSettings;
    std::unique_ptr<CPortChooser> m_PortChooser;
    std::unique_ptr<CLinkCommands> m_LinkCommands;
};
