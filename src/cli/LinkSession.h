#pragma once

#include "cli/CliArgs.h"
#include "cli/CliProgress.h"
#include "link/LinkRun.h"
#include "link/StopFlag.h"
#include "prep/TransferRunner.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

// Options every link command takes.
extern const std::vector<std::string> kLinkOptions;
extern const std::vector<std::string> kLinkFlags;

// One command's use of the link: the port and timing from the command line, Ctrl+C as
// Cancel, progress on stderr, and the result texts the dialog would show.
//
// The stop belongs to the whole command: from construction to destruction SIGINT and SIGTERM
// set one stop flag, which ends the step that runs at once (its waits wake up) and keeps every
// later step from starting. A second signal ends the process at once; one that comes after
// the command is ignored.
class LinkSession : public TransferRunner {
  public:
    LinkSession();
    ~LinkSession() override;
    LinkSession(const LinkSession&) = delete;
    LinkSession& operator=(const LinkSession&) = delete;

    // False (after printing why) when the options are bad.
    bool Configure(const CliArgs& args);

    // Runs one operation and prints its result text (unless `quiet`: a step of a larger
    // command, which says itself what came of it); true on reported success. After a stop the
    // result text (when the step shows one) is followed by a line saying what the stop means
    // for the box, once per command; a step after a stop does not start. `successLater`: the
    // success text is left to the command, which says it after a later step (the read-back of
    // a write); a failure is printed as always.
    bool Run(int operation, bool quiet = false, bool successLater = false);
    // The same for a step of a box flow, with its data.
    bool Run(int operation, Shown shown, DatabaseImages* database = nullptr,
             MainImageReader mainImage = {}) override;
    bool Stopped() const override { return Cancelled(); }

    // The command writes to the box: a stop before the write says that nothing was written.
    void SetWrites(bool writes) { m_Writes = writes; }
    // The backup of the box's database made before the write, named when the write is
    // interrupted.
    void NoteBackup(const std::string& path) override { m_Backup = path; }
    // The command was stopped; the line saying so has been printed by the step it stopped.
    bool Cancelled() const { return m_Stop.IsSet(); }

    // Connects afresh, as every transfer command does first, and prints the box's
    // identification; true when connected.
    bool Connect();
    // Where Connect prints the identification: stdout unless a command's stdout is a JSON
    // document (stderr then, or nowhere with nullptr).
    void SetIdentityStream(std::FILE* to) { m_IdentityTo = to; }

    // Data for the image operations.
    void SetMainImage(MainImageReader reader) { m_Options.mainImage = std::move(reader); }
    void SetSize(const uint32_t* size) { m_Options.size = size; }
    // Bounds the boot loader's flash write (0: until Ctrl+C).
    void SetBootFlashWait(int ms) { m_Options.timing.bootFlashWaitMs = ms; }

  private:
    CStopFlag m_Stop;
    CStopFlag* m_PreviousStop = nullptr;
    struct sigaction m_PreviousAction[2]{};
    bool m_Writes = false;
    bool m_Written = false;    // a write step succeeded
    bool m_CancelSaid = false; // the stop's line was printed
    std::string m_Backup;
    LinkRunOptions m_Options;
    std::string m_LastPortError;
    std::FILE* m_IdentityTo = stdout;
    bool m_Json = false; // --progress json: progress, identity, result and log as events

    std::string CancelledLine(int operation, const LinkRunResult& r) const;
};

// The connected box's identification (g_StbInfo) as a JSON object.
std::string StbIdentityJson();

// Parses a link command's words (the link options plus `extra` options with a value and
// `extraFlags`), checks the number of positional arguments and configures `session`; false,
// after printing why, otherwise.
bool ParseLinkCommand(const std::vector<std::string>& words, const std::vector<std::string>& extra,
                      size_t positional, const char* usage, CliArgs& args, LinkSession& session,
                      const std::vector<std::string>& extraFlags = {});
