#pragma once

#include "cli/CliArgs.h"
#include "cli/CliProgress.h"
#include "link/LinkRun.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

// Options every link command takes.
extern const std::vector<std::string> kLinkOptions;
extern const std::vector<std::string> kLinkFlags;

// One command's use of the link: the port and timing from the command line, Ctrl+C as
// Cancel, progress on stderr, and the result texts the dialog would show.
class LinkSession {
  public:
    // False (after printing why) when the options are bad.
    bool Configure(const CliArgs& args);

    // Runs one operation and prints its result text (unless `quiet`: a step of a larger
    // command, which says itself what came of it); true on reported success.
    bool Run(int operation, bool quiet = false);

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
    LinkRunOptions m_Options;
    std::string m_LastPortError;
    std::FILE* m_IdentityTo = stdout;
    bool m_Json = false; // --progress json: progress, identity, result and log as events
};

// The connected box's identification (g_StbInfo) as a JSON object.
std::string StbIdentityJson();

// Parses a link command's words (the link options plus `extra` options with a value and
// `extraFlags`), checks the number of positional arguments and configures `session`; false,
// after printing why, otherwise.
bool ParseLinkCommand(const std::vector<std::string>& words, const std::vector<std::string>& extra,
                      size_t positional, const char* usage, CliArgs& args, LinkSession& session,
                      const std::vector<std::string>& extraFlags = {});
