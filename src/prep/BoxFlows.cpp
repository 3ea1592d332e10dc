#include "prep/BoxFlows.h"

#include "common/Trace.h"
#include "db/DatabaseTables.h"
#include "db/StbInfo.h"
#include "db/TableCompare.h"
#include "db/UdbFile.h"
#include "link/LinkOperation.h"
#include "prep/FlowQuestions.h"
#include "prep/TransferChecks.h"

#include <ctime>

bool UploadAllowed(FlowQuestions& questions) {
    if (LoaderVersionMatches(g_StbInfo))
        return true;
    questions.Refused(CMessage::Verbatim(UploadLoaderRefusal()));
    return false;
}

bool DownloadAllowed(FlowQuestions& questions, const char* dataVersion) {
    if (!LoaderVersionMatches(g_StbInfo)) {
        questions.Refused(CMessage::Verbatim(DOWNLOAD_LOADER_REFUSAL));
        return false;
    }
    Trace("Database : '%s' = '%s'\n", dataVersion, g_StbInfo.dataVersion);
    if (!DataVersionsMatch(dataVersion, g_StbInfo.dataVersion)) {
        questions.Refused(CMessage::Verbatim(DOWNLOAD_DATA_VERSION_REFUSAL));
        return false;
    }
    return true;
}

bool ReadBoxDatabase(TransferRunner& runner, DatabaseImages& into, TransferRunner::Shown shown) {
    into = DatabaseImages{};
    return runner.Run(LINK_UPLOAD_UDB, shown, &into);
}

bool BackUpBox(TransferRunner& runner, FlowQuestions& questions, const BoxWriteOptions& options,
               int seconds, DatabaseImages* box) {
    if (!options.backup)
        return true;
    questions.BackupStarting(seconds);
    DatabaseImages read;
    const bool uploaded = ReadBoxDatabase(runner, read, TransferRunner::Shown::None);
    if (runner.Stopped())
        return false; // the runner has said that nothing was written
    std::string path, error;
    if (KeepBackup(options, uploaded, read, g_StbInfo.identity, std::time(nullptr), path, error)) {
        runner.NoteBackup(path);
        questions.BackupKept(path);
        if (box)
            *box = std::move(read);
        return true;
    }
    return questions.WriteWithoutBackup(CMessage::Verbatim(error));
}

bool WriteDatabase(TransferRunner& runner, FlowQuestions& questions, DatabaseImages database,
                   const BoxWriteOptions& options) {
    const DatabaseTables tables = TablesOfImages(database);
    const int seconds = DatabaseReadSeconds(
        static_cast<int>(tables.sats.size()), static_cast<int>(tables.tps.size()),
        static_cast<int>(tables.channels[0].size()), static_cast<int>(tables.channels[1].size()));
    DatabaseImages box;
    if (!BackUpBox(runner, questions, options, seconds, &box))
        return false;
    // The box's own block, as it arrived, goes out instead of the file's; nothing of a read
    // that did not complete goes out.
    if (options.keepConfig && box.complete)
        database[TableImage::SystemConfig] = box[TableImage::SystemConfig];
    // With a read-back, the write's success is said after it: a success said before the check
    // would stand even when the box turns out to hold something else.
    const bool written =
        runner.Run(LINK_DOWNLOAD_UDB,
                   options.verify ? TransferRunner::Shown::FailureOnly : TransferRunner::Shown::All,
                   &database);
    if (!written || !options.verify)
        return written;
    questions.ReadBackStarting();
    DatabaseImages readBack;
    const bool uploaded = ReadBoxDatabase(runner, readBack, TransferRunner::Shown::None);
    if (runner.Stopped())
        return false; // the runner has said what the stop means
    if (!uploaded) {
        questions.NotAsWritten(
            CMessage(SOVREK_TEXT("Messages", "The database could not be read back from the box.")));
        return false;
    }
    const TableDifference d = CompareImages(database, readBack);
    if (!d.same) {
        questions.NotAsWritten(CMessage::Verbatim(d.text));
        return false;
    }
    questions.Verified();
    return true;
}

std::optional<bool> RestoreBackup(TransferRunner& runner, FlowQuestions& questions,
                                  BoxWriteOptions options) {
    const std::vector<BackupEntry> backups =
        ListBackups(options.folder, g_StbInfo.identity, options.station);
    const std::optional<size_t> chosen = questions.ChooseBackup(backups);
    if (!chosen || *chosen >= backups.size())
        return std::nullopt;
    const std::string& path = backups[*chosen].path;
    const CResult<std::vector<uint8_t>> bytes = ReadUdbFile(path);
    if (!bytes) {
        questions.BackupUnreadable(bytes.Error());
        return std::nullopt;
    }
    const CResult<DatabaseTables> tables = TablesFromUdbImage(*bytes);
    if (!tables) {
        questions.BackupUnreadable({});
        return std::nullopt;
    }
    // The rotation of the write's own backup spares the one being written back.
    options.spared.push_back(path);
    options.keepConfig = false;
    return WriteDatabase(runner, questions, ImagesOfTables(*tables), options);
}

bool FlashViaMain(TransferRunner& runner, FlowQuestions& questions, const BoxWriteOptions& options,
                  MainImageReader image) {
    // A new main image may not keep the box's database: a copy of it is kept first.
    if (!BackUpBox(runner, questions, options, DatabaseReadSeconds()))
        return false;
    return runner.Run(LINK_MAIN_VIA_MAIN, TransferRunner::Shown::All, nullptr, std::move(image));
}
