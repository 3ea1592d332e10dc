#include "boxui/LinkCommands.h"

#include "app/MainFrame.h"
#include "boxui/LinkDlg.h"
#include "common/FileIo.h"
#include "common/Trace.h"
#include "common/TransferJob.h"
#include "db/Database.h"
#include "db/DatabaseDelta.h"
#include "db/DatabaseTables.h"
#include "db/StbInfo.h"
#include "db/UdbFile.h"
#include "document/SovrekDoc.h"
#include "link/PortFinder.h"
#include "link/TransferBuffers.h"
#include "link/UdbTransfer.h"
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
#include <QStatusBar>

#include <atomic>
#include <ctime>

CLinkCommands::JobScope::JobScope(CLinkCommands& commands, bool writes) : m_Commands(commands) {
    if (!commands.m_pJob) {
        m_Own = std::make_unique<Job>();
        commands.m_pJob = m_Own.get();
    }
    if (writes)
        commands.m_pJob->writes = true;
}

CLinkCommands::JobScope::~JobScope() {
    if (m_Own)
        m_Commands.m_pJob = nullptr;
}
namespace {

// A write's log ends with this when every transfer succeeded but the read-back differed.
constexpr const char* kNotAsWritten = "failure: the box does not hold what was written";

} // namespace

bool CLinkCommands::ConnectBox(const LinkPort& port) {
    JobScope job(*this, false);
    g_StbInfo.connected = 0;
    CLinkDlg dlg(m_Prompts, &m_Frame, &m_pJob->stop);
    dlg.SetCancelContext(m_pJob->writes, m_pJob->written, m_pJob->backup);
    dlg.SetTransfer(port, LINK_CONNECT, nullptr);
    dlg.SetTiming(m_Timing);
    dlg.DoModal();
    // A reply that came in just before a cancel does not count: the cancel wins.
    if (g_StbInfo.connected && !Stopped()) {
        m_Frame.SetStbInfo(QString::fromLatin1(g_StbInfo.hardwareVersion),
                           QString::fromLatin1(g_StbInfo.softwareVersion), true);
        m_Frame.ShowInfoString(CMainFrame::INFO_BOX);
        return true;
    }
    g_StbInfo.connected = 0;
    m_Frame.SetStbInfo(QStringLiteral("..."), QStringLiteral("..."), false);
    m_Frame.ShowInfoString(CMainFrame::INFO_NONE);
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
    if (answer != Prompts::Answer::Yes)
        return;
    const std::optional<LinkPort> port = m_ReadPort();
    if (port)
        ConnectBox(*port);
}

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
                            const uint32_t* size, ResultBox box) {
    JobScope job(*this, false);
    CLinkDlg dlg(m_Prompts, &m_Frame, &m_pJob->stop);
    dlg.SetCancelContext(m_pJob->writes, m_pJob->written, m_pJob->backup);
    dlg.SetQuiet(box == ResultBox::Quiet);
    dlg.SetSuccessQuiet(box == ResultBox::FailureOnly);
    dlg.SetMainImage(std::move(mainImage));
    dlg.SetTransfer(port, operation, size);
    dlg.SetTiming(m_Timing);
    dlg.DoModal();
    if (dlg.Succeeded() && IsWriteOperation(operation))
        m_pJob->written = true;
    return dlg.Succeeded();
}

void CLinkCommands::OnDownloadUdb() {
    JobScope job(*this, true);
    CTransferJobScope log("download", "Download UDB Data"); // one log for its transfers
    if ((g_SatCount == 0 || g_TpCount == 0) && m_Open)
        m_Open();
    if (g_SatCount == 0 || g_TpCount == 0)
        return;
    if (m_Doc)
        m_Doc->CommitEdits();
    if (m_DownloadGate && !m_DownloadGate())
        return;
    const BoxWriteOptions options = WriteOptions();
    // The described question, and under it what the write does besides.
    QString question = QCoreApplication::translate(
        "LinkCommands", "Do you really Download UserDatabase data to the STB?    ");
    question +=
        QCoreApplication::translate(
            "LinkCommands", "\n\nThe box's database is read first and kept as a backup (about "
                            "%1 s more).")
            .arg(DatabaseReadSeconds(g_SatCount, g_TpCount, g_ChCount[ID_CH_TV_SERVICE],
                                     g_ChCount[ID_CH_RADIO_SERVICE]));
    if (options.verify)
        question += QCoreApplication::translate("LinkCommands",
                                                "\nAfterwards it is read back and compared.");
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
    if (!LoaderVersionMatches(g_StbInfo)) {
        Refuse(QString::fromLatin1(DOWNLOAD_LOADER_REFUSAL));
        return;
    }
    Trace("Database : '%s' = '%s'\n", g_CurDataVer, g_StbInfo.dataVersion);
    if (!DataVersionsMatch(g_CurDataVer, g_StbInfo.dataVersion)) {
        Refuse(QString::fromLatin1(DOWNLOAD_DATA_VERSION_REFUSAL));
        return;
    }
    // The read-back is the last step: a difference fails the job, not the step.
    log.Job().End(WriteDatabase(*port, keepConfig), kNotAsWritten);
}

BoxWriteOptions CLinkCommands::WriteOptions() const {
    return m_WriteOptions ? m_WriteOptions() : BoxWriteOptions{};
}

bool CLinkCommands::RunBackup(const LinkPort& port, CBoxWrite& write) {
    if (m_Doc)
        m_Doc->LendTables();
    write.BeforeBackup();
    const bool uploaded = RunLink(port, LINK_UPLOAD_UDB, {}, nullptr, ResultBox::Quiet);
    AdoptUploadedDatabase();
    if (Stopped()) {
        // Cancelled: the dialog has said that nothing was written; no question, no write.
        if (m_Doc)
            m_Doc->ReturnTables();
        return false;
    }
    std::string path, error;
    const bool kept =
        write.AfterBackup(uploaded, g_StbInfo.identity, std::time(nullptr), path, error);
    if (m_Doc)
        m_Doc->ReturnTables();
    if (kept) {
        if (m_pJob)
            m_pJob->backup = DecodeLocalPath(QByteArray::fromStdString(path));
        m_Frame.statusBar()->showMessage(
            QCoreApplication::translate("LinkCommands", "The box's database is kept in %1")
                .arg(DecodeLocalPath(QByteArray::fromStdString(path))),
            15000);
        return true;
    }
    const int choice = m_Prompts.Choose(
        QCoreApplication::translate(
            "LinkCommands",
            "%1\n\nWrite to the box all the same, without a backup of what it holds?")
            .arg(TranslateMessage(DecodeLocalPath(QByteArray::fromStdString(error)))),
        QStringLiteral("Sovrek"),
        {QCoreApplication::translate("LinkCommands", "Write without backup"),
         QCoreApplication::translate("LinkCommands", "Cancel")},
        Prompts::Icon::Warning);
    return choice == 0;
}

bool CLinkCommands::WriteDatabase(const LinkPort& port, bool keepConfig,
                                  const std::string& restoring) {
    BoxWriteOptions options = WriteOptions();
    options.keepConfig = keepConfig;
    options.station = StationOfPort(port);
    if (!restoring.empty())
        options.spared.push_back(restoring);
    CBoxWrite write(options);
    write.Begin();
    if (!RunBackup(port, write)) {
        write.End();
        return false;
    }
    // With a read-back, the write's result box waits for it and says what it found: a success
    // said before the check would stand even when the box turns out to hold something else.
    bool written = RunLink(port, LINK_DOWNLOAD_UDB, {}, nullptr,
                           options.verify ? ResultBox::FailureOnly : ResultBox::Shown);
    if (written && options.verify) {
        if (m_Doc)
            m_Doc->LendTables();
        write.BeforeVerify();
        const bool uploaded = RunLink(port, LINK_UPLOAD_UDB, {}, nullptr, ResultBox::Quiet);
        AdoptUploadedDatabase();
        const TableDifference d = write.AfterVerify(uploaded);
        write.End();
        if (m_Doc)
            m_Doc->ReturnTables();
        // A log that could not be written is said once, under the job's result.
        const QString logProblem = QString::fromStdString(TakeTransferLogProblem());
        const QString logLine = logProblem.isEmpty() ? QString() : "\n" + logProblem;
        if (Stopped()) {
            written = false; // the dialog has said what the cancel means
        } else if (!d.same) {
            m_Prompts.Message(
                QCoreApplication::translate("LinkCommands", "The UDB Data transfer error!\n\n%1")
                        .arg(TranslateMessage(QString::fromStdString(d.text))) +
                    logLine,
                QStringLiteral("Sovrek"), Prompts::Buttons::Ok, Prompts::Icon::Error);
            written = false;
        } else {
            const LinkOperationInfo* op = FindLinkOperation(LINK_DOWNLOAD_UDB);
            const QString verified = QCoreApplication::translate(
                "LinkCommands", "Verified: the box holds what was written.");
            m_Prompts.Message(QString::fromLatin1(op->successText) + "\n\n" + verified + logLine,
                              QString::fromLatin1(op->caption), Prompts::Buttons::Ok,
                              Prompts::Icon::None);
            m_Frame.statusBar()->showMessage(verified, 15000);
        }
    }
    write.End();
    return written;
}

bool CLinkCommands::BackUpBeforeFlash(const LinkPort& port) {
    BoxWriteOptions options = WriteOptions();
    options.station = StationOfPort(port);
    CBoxWrite write(options);
    write.Begin();
    const bool goOn = RunBackup(port, write);
    write.End();
    return goOn;
}

void CLinkCommands::OnRestoreBackup() {
    JobScope job(*this, true);
    CTransferJobScope log("restore", "Restore Box Backup"); // one log for its transfers
    const std::optional<LinkPort> port = m_ReadPort();
    if (!port || !ConnectBox(*port))
        return;
    const BoxWriteOptions options = WriteOptions();
    const BackupStation station = StationOfPort(*port);
    const QString stationText = DecodeLocalPath(QByteArray::fromStdString(station.Text()));
    const std::vector<BackupEntry> backups =
        ListBackups(options.folder, g_StbInfo.identity, station);
    if (backups.empty()) {
        m_Prompts.Message(QCoreApplication::translate(
                              "LinkCommands", "There is no backup of this box (%1) on %2 in %3.")
                              .arg(QString::fromLatin1(g_StbInfo.identity).trimmed(), stationText,
                                   DecodeLocalPath(QByteArray::fromStdString(options.folder))),
                          QCoreApplication::translate("LinkCommands", "Restore Box Backup"),
                          Prompts::Buttons::Ok, Prompts::Icon::Information);
        return;
    }
    QStringList items;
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
    const std::optional<int> chosen = m_Prompts.AskItem(
        QCoreApplication::translate("LinkCommands", "Backups of %1 on %2, newest first. The "
                                                    "chosen one is written to the box:")
            .arg(QString::fromLatin1(g_StbInfo.identity).trimmed(), stationText),
        QCoreApplication::translate("LinkCommands", "Restore Box Backup"), items, 0);
    if (!chosen)
        return;
    const std::string& chosenPath = backups[static_cast<size_t>(*chosen)].path;
    const CResult<std::vector<uint8_t>> read = ReadUdbFile(chosenPath);
    if (!read) {
        Refuse(Translate(read.Error(), DecodeLocalText));
        return;
    }
    const std::vector<uint8_t>& bytes = *read;
    if (CheckUdbImage(bytes).status != UdbLoadStatus::Loaded) {
        Refuse(QCoreApplication::translate("LinkCommands", "The backup is damaged."));
        return;
    }
    // The backup is written in place of the database in memory, which comes back afterwards.
    if (m_Doc)
        m_Doc->CommitEdits();
    const CDatabaseSnapshot own;
    if (m_Doc)
        m_Doc->LendTables();
    LoadUdbImage(bytes);
    if (m_Doc)
        m_Doc->ReturnTables();
    log.Job().End(WriteDatabase(*port, false, chosenPath), kNotAsWritten);
    if (m_Doc)
        m_Doc->LendTables();
    own.Restore();
    if (m_Doc)
        m_Doc->ReturnTables();
}

bool CLinkCommands::ReadBoxTables(DatabaseTables& tables) {
    JobScope job(*this, false);
    CTransferJobScope log("compare", "Compare With Box"); // one log for its transfers
    const std::optional<LinkPort> port = m_ReadPort();
    if (!port || !ConnectBox(*port))
        return false;
    if (!LoaderVersionMatches(g_StbInfo)) {
        Refuse(QString::fromStdString(UploadLoaderRefusal()));
        return false;
    }
    if (m_Doc) {
        m_Doc->CommitEdits();
        m_Doc->LendTables();
    }
    const CDatabaseSnapshot original;
    ClearDatabase();
    const bool uploaded = RunLink(*port, LINK_UPLOAD_UDB);
    AdoptUploadedDatabase();
    if (uploaded)
        tables = TablesInMemory();
    original.Restore();
    if (m_Doc)
        m_Doc->ReturnTables();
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
    if (!LoaderVersionMatches(g_StbInfo)) {
        Refuse(QString::fromStdString(UploadLoaderRefusal()));
        return;
    }
    if (!m_Doc)
        return;
    // Unsaved edits would be replaced by the box's database: offer to save them first.
    if (!m_Doc->SaveModified())
        return;
    m_Doc->ClearDatabaseForUpload();
    const bool complete = RunLink(*port, LINK_UPLOAD_UDB);
    // Whatever arrived is the database now, also after a failure; the window says when it is
    // only part of the box's.
    m_Doc->AdoptUpload(complete);
}

std::unique_ptr<std::FILE, int (*)(std::FILE*)>
CLinkCommands::ChooseMainImage(MainImageSummary& summary) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> none(nullptr, std::fclose);
    const auto path = m_Prompts.OpenFile(
        QCoreApplication::translate("LinkCommands",
                                    "FLASH-ROM Image Files (*.hex)|*.hex|All files (*.*)|*.*||"),
        QString(), QStringLiteral("*.hex"));
    if (!path)
        return none;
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
    if (!summary.ok) {
        Refuse(QString::fromStdString(summary.error));
        return none;
    }
    g_ImageInfo = summary.info;
    m_Frame.SetFileStbInfo(QString::fromLatin1(summary.info.fileStbInfo));
    m_Frame.ShowInfoString(CMainFrame::INFO_FILE);
    return file;
}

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
    // A new main image may not keep the box's database: a copy of it is kept first.
    if (!BackUpBeforeFlash(*port))
        return;
    RunLink(*port, LINK_MAIN_VIA_MAIN, HexImageReader(file.get()));
}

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
    if (!RefuseWithoutFeatureTag())
        return;
    QString path;
    std::vector<uint8_t> bytes;
    if (!ChooseAndRead(
            QCoreApplication::translate("LinkCommands", "Neotion Image Files (*.bin)|*.bin||"),
            QStringLiteral("NeotionImage.bin"), NEOTION_IMAGE_KIND, path, bytes))
        return;
    g_NeotionBuffer = std::move(bytes);
    const uint32_t size = static_cast<uint32_t>(g_NeotionBuffer.size());
    RunLink(*port, LINK_NEOTION, {}, &size);
    ReleaseTransferBuffers();
}

namespace {
constexpr const char* PICTURE_FILTER =
    QT_TRANSLATE_NOOP("LinkCommands", "Tagged Image File Format (*.tif;*.tiff)|*.tif; "
                                      "*.tiff|Truevision Targa (*.tga)|*.tga||");

void Show(Prompts& prompts, const MpegMessage& m) {
    if (!m.present())
        return;
    prompts.Message(QString::fromStdString(m.text), QString::fromStdString(m.caption),
                    m.buttons == MpegButtons::OkCancel ? Prompts::Buttons::OkCancel
                                                       : Prompts::Buttons::Ok,
                    Prompts::Icon::None);
}
} // namespace

bool CLinkCommands::EncodePictureFile(const QString& picture, uint32_t bitRate, bool showSuccess) {
    std::atomic<bool> cancel{false};
    MpegRequest request = MpegRequestFor(EncodeLocalPath(picture).toStdString(), bitRate);
    request.wait.cancel = &cancel;
    MpegConversionResult result;

    // Cancel, Escape and closing the window all stop the encoder; the worker then ends as
    // soon as it has been killed and reaped.
    CWorkerDialog wait(
        QCoreApplication::translate("LinkCommands", "MPEG Encode"),
        QCoreApplication::translate("LinkCommands", "Converting the picture to MPEG..."), &m_Frame);
    if (!wait.Run([&] { result = EncodePicture(request); }, [&cancel] { cancel = true; }))
        return false; // cannot happen: the worker has finished

    if (result.cancelled)
        return false;
    if (!result.ok) {
        Show(m_Prompts, result.failure);
        return false;
    }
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
    if (!picture || !EncodePictureFile(*picture, bitRate, false))
        return;
    const uint32_t size = g_MpegLength;
    RunLink(*port, LINK_BACKGROUND, {}, &size);
}
