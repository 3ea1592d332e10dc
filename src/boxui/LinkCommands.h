#pragma once

#include "db/BoxWrite.h"
#include "link/LinkOperation.h"
#include "link/StopFlag.h"

#include <QString>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CMainFrame;
class CSovrekDoc;
struct DatabaseTables;
class Prompts;

// The commands that talk to the box from the window. The port comes from a callback (the
// stored setting, asking when there is none, or the --port of this run).
class CLinkCommands {
  public:
    using PortSource = std::function<std::optional<LinkPort>()>;

    CLinkCommands(Prompts& prompts, CMainFrame& frame, PortSource readPort)
        : m_Prompts(prompts), m_Frame(frame), m_ReadPort(std::move(readPort)) {}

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
    // "Compare With Box": connects and reads the box's database into `tables`; the database in
    // memory is as it was afterwards. False when nothing was read (the box or the user said
    // why).
    bool ReadBoxTables(DatabaseTables& tables);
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

    Job* m_pJob = nullptr;
    Prompts& m_Prompts;
    CMainFrame& m_Frame;
    PortSource m_ReadPort;
    LinkTiming m_Timing;
    CSovrekDoc* m_Doc = nullptr;
    std::function<void()> m_Open;
    std::function<bool()> m_DownloadGate;
    std::function<BoxWriteOptions()> m_WriteOptions;

    BoxWriteOptions WriteOptions() const;
    // The database in memory to the connected box with the safety steps around the download:
    // the box's database read and kept first (a failed backup asks whether to write without
    // one), the box's configuration block sent when `keepConfig`, the read-back after it when
    // the settings ask. The database in memory is as it was afterwards. True when written
    // (and verified). `restoring`: the backup being written, which the rotation spares.
    bool WriteDatabase(const LinkPort& port, bool keepConfig, const std::string& restoring = {});
    // The backup read alone (before a new main image); false when the user stopped there.
    bool BackUpBeforeFlash(const LinkPort& port);
    // Runs the backup read of `write` with the tables lent out; false when no backup was
    // made and the user chose not to go on without one.
    bool RunBackup(const LinkPort& port, CBoxWrite& write);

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
                 const uint32_t* size = nullptr, ResultBox box = ResultBox::Shown);
    // Asks for a file and reads it whole (`what` names its kind in a refusal); false (after
    // saying why, unless cancelled) otherwise.
    bool ChooseAndRead(const QString& filter, const QString& initialName, const char* what,
                       QString& path, std::vector<uint8_t>& bytes);
    // Asks for a main image file, reads and checks it whole, shows its STB info string;
    // nullptr (after saying why) when there is none to send.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> ChooseMainImage(struct MainImageSummary& s);
};
