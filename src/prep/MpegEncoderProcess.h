#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

// Finding and running the encoder program. It is always started by its full path with an
// argument list, never through a shell and never from the current folder, so neither a
// picture's name nor a stray program in the picture's folder can change what runs.

constexpr const char* MPEG_ENCODER_NAME = "menc";

// Where an installation keeps its helper programs, relative to the folder of the program.
constexpr const char* HELPER_DIR_FROM_EXECUTABLE = "../libexec/sovrek";

constexpr const char* MPEG_TEXT_ENCODER_MISSING = "Error!! Cannot found file 'MENC.EXE' ";
constexpr const char* MPEG_CAPTION_ENCODER_MISSING = "Error";
constexpr const char* MPEG_TEXT_EXIT_UNKNOWN = "Fail process exit";
constexpr const char* MPEG_TEXT_STILL_ACTIVE = "Process still Active";
constexpr const char* MPEG_TEXT_NO_OUTPUT = "Fail!! create MPG Encode file";
constexpr const char* MPEG_CAPTION_FAILED = "Fail!! File Create";

// The folder of the running program (from /proc/self/exe); empty when it cannot be told.
std::string RunningExecutableDir();

// Looks for an executable `menc` in `executableDir`, then in the installation's helper folder
// beside it (HELPER_DIR_FROM_EXECUTABLE), then in each folder of `searchPath`
// (a PATH value). Empty and relative entries are skipped: they would mean the current
// folder. True with the full path in `found`.
bool FindMpegEncoder(const std::string& executableDir, const std::string& searchPath,
                     std::string& found);

// How long to wait for the encoder and how to stop it early.
struct EncoderWait {
    // Set from another thread to stop the encoder; it is killed and reaped.
    const std::atomic<bool>* cancel = nullptr;
    // The encoder is killed when it has run this long. A still takes well under a second.
    std::chrono::milliseconds timeLimit{60000};
    // How often the encoder's end and the cancel flag are looked at.
    std::chrono::milliseconds pollInterval{5};
    // How long a killed encoder may take to be reaped before it counts as still active.
    std::chrono::milliseconds reapLimit{2000};
};

struct EncoderRunResult {
    bool started = false;
    bool exited = false;    // ended by itself and was reaped; exitStatus holds its status
    int exitStatus = -1;    // exit code, or 128 + signal for an encoder that died of one
    bool cancelled = false; // stopped through the cancel flag
    bool timedOut = false;  // stopped at the time limit
    // What to show when the run failed; both empty when it succeeded or was cancelled (the
    // user asked for that and needs no message).
    std::string failureText;
    std::string failureCaption;
};

// Starts `program` with `args` (argv[0] is the program's path), stdin from /dev/null,
// stdout/stderr inherited, in a process group of its own (a kill reaches whatever it
// started), and waits for it as `wait` says. The encoder is killed by the kernel when the
// calling thread ends without reaping it (the program killed by a signal or crashing). An encoder
// that exits with a nonzero status, or dies of a signal, wrote nothing usable: that is a failure
// too.
EncoderRunResult RunMpegEncoder(const std::string& program, const std::vector<std::string>& args,
                                const EncoderWait& wait);
