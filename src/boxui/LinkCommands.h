#pragma once

#include "db/BoxWrite.h"
#include "link/LinkOperation.h"
#include "link/StopFlag.h"

#include <QObject>
#include <QString>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CSovrekDoc;
struct DatabaseImages;
struct DatabaseTables;
class Prompts;
class QWidget;

// The commands that talk to the box from the window, one slot a command. The port comes from a
// callback (the stored setting, asking when there is none, or the --port of this run); the box
// flows themselves are the core's (prep/BoxFlows.h), their transfers run in the link dialog.
// What the window shows besides its dialogs is announced: the box's or the image file's
// identification for the information bar, status texts.
class CLinkCommands : public QObject {
    Q_OBJECT
  public:
    using PortSource = std::function<std::optional<LinkPort>()>;

    // `parent` owns the dialogs the commands open.
    CLinkCommands(Prompts& prompts, QWidget& parent, PortSource readPort)
        : m_Prompts(prompts), m_Parent(parent), m_ReadPort(std::move(readPort)) {}

    // The document the database commands work on (its signals keep the window in step), and
    // the application's Open command (offered when there is no database to download).
    void Attach(CSovrekDoc* doc, std::function<void()> openCommand) {
        m_Doc = doc;
        m_Open = std::move(openCommand);
    }

    // Asked before a database goes to the box, once there is one and its open edit is stored,
    // ahead of the download's own question: false ends the command there.
    void SetDownloadGate(std::function<bool()> gate) { m_DownloadGate = std::move(gate); }

    // How writes to the box are made safe (the window's settings: read-back, backups kept).
    void SetWriteOptions(std::function<BoxWriteOptions()> options) {
        m_WriteOptions = std::move(options);
    }

    // Every pause and time-out of the link (tests divide them).
    void SetTiming(const LinkTiming& timing) { m_Timing = timing; }

    // The bit rate the picture commands encode with (the frame's choice).
    void SetBitRate(std::function<uint32_t()> bitRate) { m_BitRate = std::move(bitRate); }

    // "Compare With Box": connects and reads the box's database into `tables`; the database in
    // memory and the lists stay as they are. False when nothing was read (the box or the user
    // said why).
    bool ReadBoxTables(DatabaseTables& tables);

  signals:
    // The connected box's identification is to be shown (`connected`), or the disconnected
    // state ("..." for both versions).
    void BoxShown(const QString& hardware, const QString& software, bool connected);
    // The STB info string of the main image file just chosen is to be shown.
    void ImageFileShown(const QString& stbInfo);
    // A text for the status bar, shown for `milliseconds`.
    void StatusText(const QString& text, int milliseconds);

  public slots:

    // Connects afresh and shows the outcome in the information bar; true when connected.
    bool ConnectBox(const LinkPort& port);
    // "&Connection to STB": asks first (connecting puts the box in standby).
    void OnConnection();
    // "&Download UDB Data": the database in memory to the box, after the loader and data
    // version checks.
    void OnDownloadUdb();
    // "&Upload UDB Data": the box's database into memory (asks to save unsaved edits first).
    void OnUploadUdb();
    // "&Restore Box Backup...": connects, lists the backups of that box and writes the chosen
    // one (backed up and verified like any database written).
    void OnRestoreBackup();
    // "&Download s/w via Main" (connect and compatibility check first) and "Download s/w via
    // Boot" (neither): a main image file to the box.
    void OnDownloadMain();
    void OnDownloadBoot();
    // "&Download CAS Key" and "&Download Neotion Image" (the latter for a "NEOTION" box only).
    void OnDownloadCasKey();
    void OnDownloadNeotion();
    // "&MPEG Encode" and the conversion step of "Download &Picture": the encoder runs on a
    // worker while a small dialog with Cancel keeps the window responsive. True when the MPEG
    // buffer now holds the picture.
    bool EncodePictureFile(const QString& picture, uint32_t bitRate, bool showSuccess);
    void OnMpegEncode(uint32_t bitRate);
    void OnDownloadPicture(uint32_t bitRate);
    // The same with the bit rate of SetBitRate.
    void OnMpegEncode();
    void OnDownloadPicture();

  private:
    // One menu command's use of the box: its stop (Cancel in any of its dialogs stops the whole
    // command: no later step starts) and what a cancel means for the box.
    struct Job {
        CStopFlag stop;
        bool writes = false;  // the command writes to the box
        bool written = false; // its write has ended successfully
        QString backup;       // the backup made before the write
    };
    // Begins the command's job (or joins the one that runs) for the holder's lifetime.
    class JobScope {
      public:
        JobScope(CLinkCommands& commands, bool writes);
        ~JobScope();
        JobScope(const JobScope&) = delete;
        JobScope& operator=(const JobScope&) = delete;

      private:
        CLinkCommands& m_Commands;
        std::unique_ptr<Job> m_Own;
    };
    // The command was stopped (its dialog said so).
    bool Stopped() const { return m_pJob && m_pJob->stop.IsSet(); }

    class Flow;

    Job* m_pJob = nullptr;
    Prompts& m_Prompts;
    QWidget& m_Parent;
    PortSource m_ReadPort;
    LinkTiming m_Timing;
    CSovrekDoc* m_Doc = nullptr;
    std::function<void()> m_Open;
    std::function<bool()> m_DownloadGate;
    std::function<BoxWriteOptions()> m_WriteOptions;
    std::function<uint32_t()> m_BitRate;

    BoxWriteOptions WriteOptions() const;
    // The write options for the box on `port` (its station).
    BoxWriteOptions WriteOptions(const LinkPort& port) const;

    bool Confirm(const QString& text, const QString& caption);
    // The start every box command shares: the question, the port, a fresh connect. The port
    // when all went through; nothing (the user or the box said why) otherwise.
    std::optional<LinkPort> ConfirmAndConnect(const QString& text, const QString& caption);
    // The picture and CI-module commands need a box whose software reports "NEOTION".
    bool RefuseWithoutFeatureTag();
    void Refuse(const QString& text);
    // Which result boxes of a transfer its dialog shows: both, only a failure (the command
    // says the success itself, after a later step), or none (a step the command speaks for).
    enum class ResultBox { Shown, FailureOnly, Quiet };
    bool RunLink(const LinkPort& port, int operation, MainImageReader mainImage = {},
                 const uint32_t* size = nullptr, ResultBox box = ResultBox::Shown,
                 DatabaseImages* database = nullptr);
    // Asks for a file and reads it whole (`what` names its kind in a refusal); false (after
    // saying why, unless cancelled) otherwise.
    bool ChooseAndRead(const QString& filter, const QString& initialName, const char* what,
                       QString& path, std::vector<uint8_t>& bytes);
    // Asks for a main image file, reads and checks it whole, shows its STB info string;
    // nullptr (after saying why) when there is none to send.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> ChooseMainImage(struct MainImageSummary& s);
};
