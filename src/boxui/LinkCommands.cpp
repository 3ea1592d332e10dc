/*
 * Carries out the window's box commands: connecting, writing or reading the user database,
 * restoring a backup, flashing images, CAS keys, Neotion images and background pictures. Each
 * command opens a JobScope, so its nested steps share one job (stop flag, written flag, backup
 * path) that every CLinkDlg gets as its cancel context. It also opens a CTransferJobScope that
 * gathers its transfers into one log. Most commands ask first, read the port through m_ReadPort
 * and connect with ConnectBox, which fills g_StbInfo for later checks. Longer flows go through
 * Flow, which runs shared box flows' transfers in the link dialog and asks their questions in
 * message boxes.
 */
#include "boxui/LinkCommands.h"

#include "boxui/LinkDlg.h"
#include "common/FileIo.h"
#include "common/Trace.h"
#include "common/TransferJob.h"
#include "db/Database.h"
#include "db/DatabaseImage.h"
#include "db/DatabaseTables.h"
#include "db/StbInfo.h"
#include "db/UdbFile.h"
#include "document/SovrekDoc.h"
#include "link/PortFinder.h"
#include "link/TransferBuffers.h"
#include "link/UdbTransfer.h"
#include "prep/BoxFlows.h"
#include "prep/FlowQuestions.h"
#include "prep/HexScanner.h"
#include "prep/MainImageFile.h"
#include "prep/MpegConversion.h"
#include "prep/TransferChecks.h"
#include "uibase/LocalPath.h"
#include "uibase/Prompts.h"
#include "uibase/Translations.h"
#include "uibase/WorkerDialog.h"

#include <QCoreApplication>
#include <QDateTime>

#include <atomic>
#include <ctime>

// The outermost scope creates and owns the job. An inner scope (ConnectBox or RunLink called from
// a command) finds m_pJob set and reuses it, so a stop or write recorded by one step is seen by
// the next.
CLinkCommands::JobScope::JobScope(CLinkCommands& commands, bool writes) : m_Commands(commands) {
    if (!commands.m_pJob) {
        m_Own = std::make_unique<Job>();
        commands.m_pJob = m_Own.get();
    }
    // The writes flag is only raised here, never cleared, so an inner read-only scope leaves an
    // outer write command's flag standing.
    if (writes)
        commands.m_pJob->writes = true;
}

CLinkCommands::JobScope::~JobScope() {
    // Only the owning scope clears the pointer, so the job lives until the outermost command
    // returns.
    if (m_Own)
        m_Commands.m_pJob = nullptr;
}
namespace {

// A write's log ends with this when every transfer succeeded but the read-back differed.
constexpr const char* kNotAsWritten = "failure: the box does not hold what was written";

} // namespace

// A box flow of the window: its transfers run in the link dialog, one after the other, as
// steps of the command's job; its questions are message boxes, its notes go to the status bar.
class CLinkCommands::Flow : public TransferRunner, public FlowQuestions {
  public:
    Flow(CLinkCommands& commands, const LinkPort& port) : m_Commands(commands), m_Port(port) {}

    bool Run(int operation, Shown shown, DatabaseImages* database,
             MainImageReader mainImage) override {
        // All shows every result, FailureOnly shows only failures, and any other value runs quiet.
        const ResultBox box = shown == Shown::All           ? ResultBox::Shown
                              : shown == Shown::FailureOnly ? ResultBox::FailureOnly
                                                            : ResultBox::Quiet;
        // No size is passed; the flow's database images and main-image reader go to the dialog as
        // they are.
        return m_Commands.RunLink(m_Port, operation, std::move(mainImage), nullptr, box, database);
    }
    bool Stopped() const override { return m_Commands.Stopped(); }
    void NoteBackup(const std::string& path) override {
        // The backup path is kept in the job so later link dialogs can name it in their cancel
        // context; with no job it is dropped.
        if (m_Commands.m_pJob)
            m_Commands.m_pJob->backup = DecodeLocalPath(QByteArray::fromStdString(path));
    }

    void Refused(const CMessage& why) override {
        m_Commands.Refuse(QString::fromStdString(why.Text()));
    }
    bool WriteWithoutBackup(const CMessage& why) override {
        const int choice = m_Commands.m_Prompts.Choose(
            QCoreApplication::translate(
                "LinkCommands",
                "%1\n\nWrite to the box all the same, without a backup of what it holds?")
                .arg(TranslateMessage(DecodeLocalPath(QByteArray::fromStdString(why.Text())))),
            QStringLiteral("Sovrek"),
            {QCoreApplication::translate("LinkCommands", "Write without backup"),
             QCoreApplication::translate("LinkCommands", "Cancel")},
            Prompts::Icon::Warning);
        // Choose returns the index of the pressed button, so only 0, "Write without backup",
        // allows the write; Cancel or closing the box refuses it.
        return choice == 0;
    }
    std::optional<size_t> ChooseBackup(const std::vector<BackupEntry>& backups) override;
    void BackupUnreadable(const CMessage& error) override {
        // An empty error still says something: a fixed text about a damaged backup takes its
        // place.
        m_Commands.Refuse(
            error.Empty() ? QCoreApplication::translate("LinkCommands", "The backup is damaged.")
                          : Translate(error, DecodeLocalText));
    }
    void BackupKept(const std::string& path) override {
        emit m_Commands.StatusText(
            QCoreApplication::translate("LinkCommands", "The box's database is kept in %1")
                .arg(DecodeLocalPath(QByteArray::fromStdString(path))),
            15000);
    }
    void Verified() override {
        // Reuses the Download UDB Data operation's success text and caption, adds the verified
        // line and any log problem, and repeats the verified line in the status bar for 15
        // seconds.
        const LinkOperationInfo* op = FindLinkOperation(LINK_DOWNLOAD_UDB);
        const QString verified = QCoreApplication::translate(
            "LinkCommands", "Verified: the box holds what was written.");
        m_Commands.m_Prompts.Message(
            QString::fromLatin1(op->successText) + "\n\n" + verified + LogLine(),
            QString::fromLatin1(op->caption), Prompts::Buttons::Ok, Prompts::Icon::None);
        emit m_Commands.StatusText(verified, 15000);
    }
    void NotAsWritten(const CMessage& difference) override {
        // The difference goes through TranslateMessage, so a text with a translation in the
        // Messages context is shown translated.
        m_Commands.m_Prompts.Message(
            QCoreApplication::translate("LinkCommands", "The UDB Data transfer error!\n\n%1")
                    .arg(TranslateMessage(QString::fromStdString(difference.Text()))) +
                LogLine(),
            QStringLiteral("Sovrek"), Prompts::Buttons::Ok, Prompts::Icon::Error);
    }

  private:
    CLinkCommands& m_Commands;
    LinkPort m_Port;

    // A log that could not be written is said once, under the job's result.
    static QString LogLine() {
        const QString logProblem = QString::fromStdString(TakeTransferLogProblem());
        // Empty when there is no problem, otherwise a line break then the text, so it can be
        // appended to any message.
        return logProblem.isEmpty() ? QString() : "\n" + logProblem;
    }
};

std::optional<size_t> CLinkCommands::Flow::ChooseBackup(const std::vector<BackupEntry>& backups) {
    Prompts& prompts = m_Commands.m_Prompts;
    // The options carry this port's station; its text names it both in the empty-list message and
    // in the list's prompt.
    const BoxWriteOptions options = m_Commands.WriteOptions(m_Port);
    const QString stationText = DecodeLocalPath(QByteArray::fromStdString(options.station.Text()));
    // With no backup there is nothing to choose: the user is told which box, station and folder
    // were searched, and nullopt means nothing is written.
    if (backups.empty()) {
        prompts.Message(QCoreApplication::translate(
                            "LinkCommands", "There is no backup of this box (%1) on %2 in %3.")
                            .arg(QString::fromLatin1(g_StbInfo.identity).trimmed(), stationText,
                                 DecodeLocalPath(QByteArray::fromStdString(options.folder))),
                        QCoreApplication::translate("LinkCommands", "Restore Box Backup"),
                        Prompts::Buttons::Ok, Prompts::Icon::Information);
        return std::nullopt;
    }
    QStringList items;
    // Each row shows the backup's local time as yyyy-MM-dd HH:mm:ss, its counts, and its data
    // version, or "none" when the version is empty.
    for (const BackupEntry& b : backups) {
        items << QCoreApplication::translate(
                     "LinkCommands", "%1   %2 satellites, %3 transponders, %4 TV, %5 radio   data "
                                     "version %6")
                     .arg(QDateTime::fromSecsSinceEpoch(b.time).toString(
                         QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                     .arg(b.satellites)
                     .arg(b.transponders)
                     .arg(b.tvChannels)
                     .arg(b.radioChannels)
                     .arg(b.dataVersion.empty()
                              ? QCoreApplication::translate("LinkCommands", "none")
                              : QString::fromLatin1(b.dataVersion.c_str()));
        // Made before backups recorded their port: it may be another station's.
        if (b.stationKey.empty())
            items.last() += QCoreApplication::translate("LinkCommands", "   (port not recorded)");
    }
    // Row 0 is preselected, and the returned index is the chosen row's position in backups.
    const std::optional<int> chosen = prompts.AskItem(
        QCoreApplication::translate("LinkCommands", "Backups of %1 on %2, newest first. The "
                                                    "chosen one is written to the box:")
            .arg(QString::fromLatin1(g_StbInfo.identity).trimmed(), stationText),
        QCoreApplication::translate("LinkCommands", "Restore Box Backup"), items, 0);
    // A dismissed list (nullopt) or a negative index chooses nothing.
    if (!chosen || *chosen < 0)
        return std::nullopt;
    return static_cast<size_t>(*chosen);
}

bool CLinkCommands::ConnectBox(const LinkPort& port) {
    JobScope job(*this, false);
    // The flag is cleared before the dialog, so only a reply during this dialog can set it; a
    // value left from an earlier connection does not count.
    g_StbInfo.connected = 0;
    // The dialog shares the job's stop flag, which is what Stopped reports afterwards.
    CLinkDlg dlg(m_Prompts, &m_Parent, &m_pJob->stop);
    dlg.SetCancelContext(m_pJob->writes, m_pJob->written, m_pJob->backup);
    dlg.SetTransfer(port, LINK_CONNECT, nullptr);
    dlg.SetTiming(m_Timing);
    dlg.DoModal();
    // A reply that came in just before a cancel does not count: the cancel wins.
    if (g_StbInfo.connected && !Stopped()) {
        emit BoxShown(QString::fromLatin1(g_StbInfo.hardwareVersion),
                      QString::fromLatin1(g_StbInfo.softwareVersion), true);
        return true;
    }
    // On failure the flag is cleared again, and the versions show as "..." with the box marked not
    // connected.
    g_StbInfo.connected = 0;
    emit BoxShown(QStringLiteral("..."), QStringLiteral("..."), false);
    return false;
}

void CLinkCommands::OnConnection() {
    JobScope job(*this, false);
    CTransferJobScope log("connect", "Connection to STB"); // one log for its transfers
    const Prompts::Answer answer = m_Prompts.Message(
        QCoreApplication::translate(
            "LinkCommands",
            "While connect the STB, we will set standby-mode the STB!    \n\nDo you "
            "really connect?"),
        QCoreApplication::translate("LinkCommands", "Connection..."), Prompts::Buttons::YesNo,
        Prompts::Icon::Question);
    // Only Yes goes on; a missing port from m_ReadPort ends the command without a message.
    if (answer != Prompts::Answer::Yes)
        return;
    const std::optional<LinkPort> port = m_ReadPort();
    if (port)
        ConnectBox(*port);
}

// Returns nullopt when the user cancels, no port is read or the box does not answer; otherwise it
// returns the connected port.
std::optional<LinkPort> CLinkCommands::ConfirmAndConnect(const QString& text,
                                                         const QString& caption) {
    if (!Confirm(text, caption))
        return std::nullopt;
    const std::optional<LinkPort> port = m_ReadPort();
    if (!port || !ConnectBox(*port))
        return std::nullopt;
    return port;
}

bool CLinkCommands::RefuseWithoutFeatureTag() {
    // Reads g_StbInfo, so callers call it only after ConnectBox has filled it.
    if (FeatureTagAllowsImages(g_StbInfo))
        return true;
    Refuse(QString::fromLatin1(FEATURE_TAG_REFUSAL));
    return false;
}

bool CLinkCommands::Confirm(const QString& text, const QString& caption) {
    return m_Prompts.Message(text, caption, Prompts::Buttons::OkCancel, Prompts::Icon::Question) ==
           Prompts::Answer::Ok;
}

void CLinkCommands::Refuse(const QString& text) {
    m_Prompts.Message(text, QStringLiteral("Sovrek"), Prompts::Buttons::Ok, Prompts::Icon::Warning);
}

bool CLinkCommands::RunLink(const LinkPort& port, int operation, MainImageReader mainImage,
                            const uint32_t* size, ResultBox box, DatabaseImages* database) {
    JobScope job(*this, false);
    CLinkDlg dlg(m_Prompts, &m_Parent, &m_pJob->stop);
    dlg.SetCancelContext(m_pJob->writes, m_pJob->written, m_pJob->backup);
    // Quiet silences the dialog, and FailureOnly silences only its success box.
    dlg.SetQuiet(box == ResultBox::Quiet);
    dlg.SetSuccessQuiet(box == ResultBox::FailureOnly);
    dlg.SetMainImage(std::move(mainImage));
    dlg.SetDatabase(database);
    dlg.SetTransfer(port, operation, size);
    dlg.SetTiming(m_Timing);
    dlg.DoModal();
    // Only a successful write operation marks the job written, which later dialogs in the same job
    // report in their cancel context.
    if (dlg.Succeeded() && IsWriteOperation(operation))
        m_pJob->written = true;
    return dlg.Succeeded();
}

void CLinkCommands::OnDownloadUdb() {
    JobScope job(*this, true);
    CTransferJobScope log("download", "Download UDB Data"); // one log for its transfers
    // An empty database (no satellites or no transponders) first gets a chance to be opened
    // through m_Open; if it is still empty, nothing is sent.
    if ((g_SatCount == 0 || g_TpCount == 0) && m_Open)
        m_Open();
    if (g_SatCount == 0 || g_TpCount == 0)
        return;
    // Pending list edits are committed before the download gate and the time estimate, so both see
    // what the user sees.
    if (m_Doc)
        m_Doc->CommitEdits();
    if (m_DownloadGate && !m_DownloadGate())
        return;
    const BoxWriteOptions options = WriteOptions();
    // The described question, and under it what the write does besides.
    QString question = QCoreApplication::translate(
        "LinkCommands", "Do you really Download UserDatabase data to the STB?    ");
    // The extra seconds are estimated from the satellite, transponder, TV and radio counts, for
    // the backup read that comes before the write.
    question +=
        QCoreApplication::translate(
            "LinkCommands", "\n\nThe box's database is read first and kept as a backup (about "
                            "%1 s more).")
            .arg(DatabaseReadSeconds(g_SatCount, g_TpCount, g_ChCount[ID_CH_TV_SERVICE],
                                     g_ChCount[ID_CH_RADIO_SERVICE]));
    if (options.verify)
        question += QCoreApplication::translate("LinkCommands",
                                                "\nAfterwards it is read back and compared.");
    // The checkbox starts from the stored option. MessageWithOption leaves its final state in
    // keepConfig, which overrides only this write's options.
    bool keepConfig = options.keepConfig;
    if (m_Prompts.MessageWithOption(
            question,
            QCoreApplication::translate("LinkCommands", "Confirm Download UserDatabase the STB"),
            Prompts::Buttons::OkCancel, Prompts::Icon::Question,
            QCoreApplication::translate("LinkCommands", "Keep the box's system configuration"),
            keepConfig) != Prompts::Answer::Ok)
        return;
    const std::optional<LinkPort> port = m_ReadPort();
    if (!port || !ConnectBox(*port))
        return;
    Flow flow(*this, *port);
    // Checked only after the box has answered, against the database's current data version; a
    // refusal ends the command.
    if (!DownloadAllowed(flow, g_CurDataVer))
        return;
    // The options are taken again with the port's station, then the dialog's keepConfig answer
    // replaces the stored one.
    BoxWriteOptions write = WriteOptions(*port);
    write.keepConfig = keepConfig;
    // The read-back is the last step: a difference fails the job, not the step.
    log.Job().End(WriteDatabase(flow, flow, ImagesInMemory(), write), kNotAsWritten);
}

BoxWriteOptions CLinkCommands::WriteOptions() const {
    // Without a provider, default options are used.
    return m_WriteOptions ? m_WriteOptions() : BoxWriteOptions{};
}

BoxWriteOptions CLinkCommands::WriteOptions(const LinkPort& port) const {
    BoxWriteOptions options = WriteOptions();
    options.station = StationOfPort(port);
    return options;
}

void CLinkCommands::OnRestoreBackup() {
    JobScope job(*this, true);
    CTransferJobScope log("restore", "Restore Box Backup"); // one log for its transfers
    const std::optional<LinkPort> port = m_ReadPort();
    if (!port || !ConnectBox(*port))
        return;
    Flow flow(*this, *port);
    // The backup is written as it is; the database in memory stays what it is.
    if (const std::optional<bool> written = RestoreBackup(flow, flow, WriteOptions(*port)))
        log.Job().End(*written, kNotAsWritten);
}

// Fills tables only when the box's whole database was read; on failure tables stays as it was and
// false is returned.
bool CLinkCommands::ReadBoxTables(DatabaseTables& tables) {
    JobScope job(*this, false);
    CTransferJobScope log("compare", "Compare With Box"); // one log for its transfers
    const std::optional<LinkPort> port = m_ReadPort();
    if (!port || !ConnectBox(*port))
        return false;
    Flow flow(*this, *port);
    if (!UploadAllowed(flow))
        return false;
    if (m_Doc)
        m_Doc->CommitEdits();
    // The box's database arrives apart: the lists keep showing the open one meanwhile.
    DatabaseImages box;
    const bool uploaded = ReadBoxDatabase(flow, box);
    if (uploaded)
        tables = TablesOfImages(box);
    return uploaded;
}

void CLinkCommands::OnUploadUdb() {
    JobScope job(*this, false);
    CTransferJobScope log("upload", "Upload UDB Data"); // one log for its transfers
    const std::optional<LinkPort> port = ConfirmAndConnect(
        QCoreApplication::translate("LinkCommands",
                                    "Do you really Upload UserDatabase to the STB?    "),
        QCoreApplication::translate("LinkCommands", "Confirm Upload UserDatabase the STB"));
    if (!port)
        return;
    Flow flow(*this, *port);
    if (!UploadAllowed(flow))
        return;
    // Without a document there is nowhere to put the box's database, so nothing is read.
    if (!m_Doc)
        return;
    // Unsaved edits would be replaced by the box's database: offer to save them first.
    if (!m_Doc->SaveModified())
        return;
    // The open database is cleared before the read; SaveModified above has already offered to keep
    // unsaved edits.
    m_Doc->ClearDatabaseForUpload();
    DatabaseImages box;
    const bool complete = ReadBoxDatabase(flow, box);
    // Whatever arrived is the database now, also after a failure; the window says when it is
    // only part of the box's.
    m_Doc->AdoptUpload(box, complete);
}

std::unique_ptr<std::FILE, int (*)(std::FILE*)>
CLinkCommands::ChooseMainImage(MainImageSummary& summary) {
    // none holds no file, so its fclose deleter never runs.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> none(nullptr, std::fclose);
    const auto path = m_Prompts.OpenFile(
        QCoreApplication::translate("LinkCommands",
                                    "FLASH-ROM Image Files (*.hex)|*.hex|All files (*.*)|*.*||"),
        QString(), QStringLiteral("*.hex"));
    if (!path)
        return none;
    // The chosen name goes back to local 8-bit bytes for the C file calls.
    const std::string local = EncodeLocalPath(*path).toStdString();
    const CResult<std::FILE*> opened = OpenMainImageFile(local);
    if (!opened) {
        Trace("The file '%s' was not opened\n", local.c_str());
        Refuse(Translate(opened.Error(), DecodeLocalText));
        return none;
    }
    // Closed exactly once, on every path, when this holder goes.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(*opened, std::fclose);
    summary = InspectMainImage(file.get());
    // Returning none here destroys file, which closes it.
    if (!summary.ok) {
        Refuse(QString::fromStdString(summary.error));
        return none;
    }
    // Only an image that passed inspection updates g_ImageInfo and the shown image text.
    g_ImageInfo = summary.info;
    emit ImageFileShown(QString::fromLatin1(summary.info.fileStbInfo));
    return file;
}

// Connecting comes before choosing the file, because the compatibility check compares the image
// with the g_StbInfo that the connection filled in.
void CLinkCommands::OnDownloadMain() {
    JobScope job(*this, true);
    CTransferJobScope log("flash-main", "Download s/w via Main"); // one log for its transfers
    const std::optional<LinkPort> port = ConfirmAndConnect(
        QCoreApplication::translate("LinkCommands",
                                    "Do you really Download Main Image to the STB?    "),
        QCoreApplication::translate("LinkCommands", "Confirm Download Main Image to the STB"));
    if (!port)
        return;
    MainImageSummary summary;
    auto file = ChooseMainImage(summary);
    if (!file)
        return;
    if (!CheckImageCompatibility(summary.info, g_StbInfo)) {
        Refuse(QString::fromLatin1(IMAGE_INCOMPATIBLE_REFUSAL));
        return;
    }
    Flow flow(*this, *port);
    FlashViaMain(flow, flow, WriteOptions(*port), HexImageReader(file.get()));
}

// Unlike the path via Main, nothing is confirmed or connected first and there is no compatibility
// check. The file is chosen before the port, and the boot transfer takes the hex reader directly.
void CLinkCommands::OnDownloadBoot() {
    JobScope job(*this, true);
    CTransferJobScope log("flash-boot", "Download s/w via Boot"); // one log for its transfers
    MainImageSummary summary;
    auto file = ChooseMainImage(summary);
    if (!file)
        return;
    const std::optional<LinkPort> port = m_ReadPort();
    if (!port)
        return;
    RunLink(*port, LINK_MAIN_VIA_BOOT, HexImageReader(file.get()));
}

// On success, path holds the chosen name and bytes the file's contents; what names the kind of
// file in a read error.
bool CLinkCommands::ChooseAndRead(const QString& filter, const QString& initialName,
                                  const char* what, QString& path, std::vector<uint8_t>& bytes) {
    const auto chosen = m_Prompts.OpenFile(filter, QString(), initialName);
    if (!chosen)
        return false;
    path = *chosen;
    CResult<std::vector<uint8_t>> read =
        ReadBoxImageFile(EncodeLocalPath(path).toStdString(), CMessage(what));
    if (!read) {
        Refuse(Translate(read.Error(), DecodeLocalText));
        return false;
    }
    bytes = std::move(*read);
    return true;
}

void CLinkCommands::OnDownloadCasKey() {
    JobScope job(*this, true);
    CTransferJobScope log("caskey", "Download CAS Key"); // one log for its transfers
    const std::optional<LinkPort> port = ConfirmAndConnect(
        QCoreApplication::translate("LinkCommands",
                                    "Do you really Download CAS Key values to the STB?    "),
        QCoreApplication::translate("LinkCommands", "Confirm Download CAS Key values the STB"));
    if (!port)
        return;
    QString path;
    std::vector<uint8_t> bytes;
    if (!ChooseAndRead(
            QCoreApplication::translate("LinkCommands",
                                        "CAS Key Image Files (*.key)|*.key|All files (*.*)|*.*||"),
            QStringLiteral("Softcam.key"), CAS_KEY_FILE_KIND, path, bytes))
        return;
    // The key is handed over with its path, and the transfer buffers are released after RunLink
    // whatever its result.
    TakeCasKey(EncodeLocalPath(path).toStdString(), std::move(bytes));
    RunLink(*port, LINK_CAS_KEY);
    ReleaseTransferBuffers();
}

void CLinkCommands::OnDownloadNeotion() {
    JobScope job(*this, true);
    CTransferJobScope log("neotion", "Download Neotion Image"); // one log for its transfers
    const std::optional<LinkPort> port = ConfirmAndConnect(
        QCoreApplication::translate("LinkCommands",
                                    "Do you really Download NEOTION image to the STB?    "),
        QCoreApplication::translate("LinkCommands", "Confirm Download NEOTION image the STB"));
    if (!port)
        return;
    // The feature tag reads g_StbInfo, so it is checked only after the box has answered.
    if (!RefuseWithoutFeatureTag())
        return;
    QString path;
    std::vector<uint8_t> bytes;
    if (!ChooseAndRead(
            QCoreApplication::translate("LinkCommands", "Neotion Image Files (*.bin)|*.bin||"),
            QStringLiteral("NeotionImage.bin"), NEOTION_IMAGE_KIND, path, bytes))
        return;
    g_NeotionBuffer = std::move(bytes);
    // The buffer's size goes to the transfer by pointer, cast to 32 bits.
    const uint32_t size = static_cast<uint32_t>(g_NeotionBuffer.size());
    RunLink(*port, LINK_NEOTION, {}, &size);
    ReleaseTransferBuffers();
}

namespace {
// QT_TRANSLATE_NOOP only marks the filter for the translation tools; it is translated at each use
// under the same LinkCommands context.
constexpr const char* PICTURE_FILTER =
    QT_TRANSLATE_NOOP("LinkCommands", "Tagged Image File Format (*.tif;*.tiff)|*.tif; "
                                      "*.tiff|Truevision Targa (*.tga)|*.tga||");

void Show(Prompts& prompts, const MpegMessage& m) {
    // A message with nothing to say is skipped; OkCancel keeps both buttons, and any other kind
    // shows only Ok.
    if (!m.present())
        return;
    prompts.Message(QString::fromStdString(m.text), QString::fromStdString(m.caption),
                    m.buttons == MpegButtons::OkCancel ? Prompts::Buttons::OkCancel
                                                       : Prompts::Buttons::Ok,
                    Prompts::Icon::None);
}
} // namespace

bool CLinkCommands::EncodePictureFile(const QString& picture, uint32_t bitRate, bool showSuccess) {
    // The encoder reads this flag through request.wait.cancel; it stays valid because Run returns
    // only after the worker has finished.
    std::atomic<bool> cancel{false};
    MpegRequest request = MpegRequestFor(EncodeLocalPath(picture).toStdString(), bitRate);
    request.wait.cancel = &cancel;
    MpegConversionResult result;

    // Cancel, Escape and closing the window all stop the encoder; the worker then ends as
    // soon as it has been killed and reaped.
    CWorkerDialog wait(
        QCoreApplication::translate("LinkCommands", "MPEG Encode"),
        QCoreApplication::translate("LinkCommands", "Converting the picture to MPEG..."),
        &m_Parent);
    if (!wait.Run([&] { result = EncodePicture(request); }, [&cancel] { cancel = true; }))
        return false; // cannot happen: the worker has finished

    // A cancelled encode ends without any message.
    if (result.cancelled)
        return false;
    if (!result.ok) {
        Show(m_Prompts, result.failure);
        return false;
    }
    // A problem with the C file is shown even when the encode succeeded; the success message is
    // shown only when asked for and the C file was written.
    Show(m_Prompts, result.cFileError);
    if (showSuccess && result.cFileWritten)
        Show(m_Prompts, result.success);
    return true;
}

void CLinkCommands::OnMpegEncode(uint32_t bitRate) {
    const auto picture = m_Prompts.OpenFile(
        QCoreApplication::translate("LinkCommands", PICTURE_FILTER), QString(), QString());
    if (picture)
        EncodePictureFile(*picture, bitRate, true);
}

void CLinkCommands::OnDownloadPicture(uint32_t bitRate) {
    JobScope job(*this, true);
    CTransferJobScope log("background", "Download Picture"); // one log for its transfers
    const std::optional<LinkPort> port = ConfirmAndConnect(
        QCoreApplication::translate("LinkCommands",
                                    "Do you really Download user background image(720x576) to the "
                                    "STB?    "),
        QCoreApplication::translate("LinkCommands",
                                    "Confirm Download user background image the STB"));
    if (!port)
        return;
    if (!RefuseWithoutFeatureTag())
        return;
    const auto picture = m_Prompts.OpenFile(
        QCoreApplication::translate("LinkCommands", PICTURE_FILTER), QString(), QString());
    // showSuccess is false here, so a successful encode shows no box before the transfer starts.
    if (!picture || !EncodePictureFile(*picture, bitRate, false))
        return;
    // The transfer's size is read from g_MpegLength after the encode.
    const uint32_t size = g_MpegLength;
    RunLink(*port, LINK_BACKGROUND, {}, &size);
}

void CLinkCommands::OnMpegEncode() {
    // Without a bit-rate provider, 0 is passed.
    OnMpegEncode(m_BitRate ? m_BitRate() : 0);
}

void CLinkCommands::OnDownloadPicture() {
    OnDownloadPicture(m_BitRate ? m_BitRate() : 0);
}
