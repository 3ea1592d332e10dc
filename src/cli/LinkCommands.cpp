#include "cli/LinkCommands.h"

#include "cli/BackupCommands.h"
#include "cli/CliArgs.h"
#include "cli/LinkSession.h"
#include "common/OutputFile.h"
#include "db/Database.h"
#include "db/StbInfo.h"
#include "db/UdbFile.h"
#include "link/BatchPlan.h"
#include "link/UdbTransfer.h"
#include "prep/BoxFlows.h"

#include <cstdio>

int RunConnect(const std::vector<std::string>& words) {
    CliArgs args;
    LinkSession session;
    if (!ParseLinkCommand(words, {}, 0, "sovrek-cli connect --port DEVICE [--json]", args, session,
                          {"json"}))
        return EXIT_USAGE;
    const bool json = args.has("json");
    if (json)
        session.SetIdentityStream(nullptr);
    if (!session.Connect())
        return EXIT_FAILED;
    if (json)
        std::printf("%s\n", StbIdentityJson().c_str());
    return EXIT_OK;
}

namespace {

// The upload's file can be written and is not the port itself; said (false) otherwise.
bool OutputUsable(const std::string& path, const std::string& port) {
    CResult<> usable = CheckOutputWritable(path);
    if (usable)
        usable = CheckOutputIsNotInput(path, port);
    if (!usable)
        CliError(usable.Error());
    return usable.Ok();
}

} // namespace

int RunUpload(const std::vector<std::string>& words) {
    CliArgs args;
    LinkSession session;
    if (!ParseLinkCommand(words, {"o"}, 0, "sovrek-cli upload --port DEVICE -o OUT.UDB", args,
                          session))
        return EXIT_USAGE;
    const auto given = args.get("o");
    if (!given || given->empty()) {
        CliError("usage: sovrek-cli upload --port DEVICE -o OUT.UDB");
        return EXIT_USAGE;
    }
    // "{port}" and "{stb}" in the name become the port's and the box's names (one file per box
    // when many are read at once); the box's is known once it has answered.
    const std::string port = args.get("port").value_or("");
    std::optional<std::string> out = ExpandPortPlaceholders(*given, port, {});
    const bool namedByBox = out->find("{stb}") != std::string::npos;
    // A whole upload takes minutes: a file that cannot be written is said before the box is
    // asked for anything, and the port itself is no place for the database.
    const std::string probe = namedByBox ? ExpandPortPlaceholders(*out, port, "box") : *out;
    if (!OutputUsable(probe, port))
        return EXIT_FAILED;
    if (!session.Connect())
        return EXIT_FAILED;
    if (namedByBox) {
        out =
            ExpandPortPlaceholders(*out, port, g_StbInfo.identity[0] ? g_StbInfo.identity : "box");
        if (!OutputUsable(*out, port))
            return EXIT_FAILED;
    }
    CliFlowQuestions questions;
    if (!UploadAllowed(questions))
        return EXIT_FAILED;
    ClearDatabase();
    DatabaseImages images;
    const bool ok = ReadBoxDatabase(session, images);
    AdoptUploadedDatabase(images);
    if (!ok) {
        std::fprintf(stderr, "Nothing was saved.\n");
        return EXIT_FAILED;
    }
    const CResult<UdbStored> saved = StoreUdbFile(*out);
    if (!saved) {
        CliError(saved.Error());
        return EXIT_FAILED;
    }
    std::printf("Saved %s: %d satellites, %d transponders, %d TV and %d radio channels, data "
                "version %s.\n",
                out->c_str(), g_SatCount, g_TpCount, g_ChCount[ID_CH_TV_SERVICE],
                g_ChCount[ID_CH_RADIO_SERVICE], g_FileDataVer);
    return EXIT_OK;
}

int RunDownload(const std::vector<std::string>& words) {
    CliArgs args;
    LinkSession session;
    const char* usage = "sovrek-cli download --port DEVICE [--verify] [--keep-config] "
                        "[--no-backup] [--keep-backups N] FILE.UDB";
    std::vector<std::string> flags = kBackupFlags;
    flags.insert(flags.end(), {"verify", "keep-config"});
    if (!ParseLinkCommand(words, kBackupOptions, 1, usage, args, session, flags))
        return EXIT_USAGE;
    session.SetWrites(true);
    BoxWriteOptions options;
    if (!ParseBackupOptions(args, options))
        return EXIT_USAGE;
    options.verify = args.has("verify");
    options.keepConfig = args.has("keep-config");
    if (options.keepConfig && !options.backup) {
        CliError("--keep-config takes the box's configuration from the backup read, which "
                 "--no-backup leaves out");
        return EXIT_USAGE;
    }
    const std::string& path = args.positional[0];
    const UdbLoadResult loaded = LoadUdbFile(path);
    if (loaded.status != UdbLoadStatus::Loaded) {
        CliError(path + ": " + loaded.error.Text());
        return EXIT_USAGE;
    }
    WarnUnreadBytes(path, loaded.unreadBytes);
    if (g_SatCount == 0 || g_TpCount == 0) {
        CliError(path + ": no satellites or no transponders, nothing to download.");
        return EXIT_USAGE;
    }
    if (!session.Connect())
        return EXIT_FAILED;
    CliFlowQuestions questions;
    if (!DownloadAllowed(questions, g_CurDataVer))
        return EXIT_FAILED;
    // With --verify the write's result follows the read-back, as in the window: its success
    // line, then what the read-back found.
    return WriteDatabase(session, questions, ImagesInMemory(), options) ? EXIT_OK : EXIT_FAILED;
}
