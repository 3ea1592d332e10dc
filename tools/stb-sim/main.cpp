// stb-sim: a simulated set-top box on a pseudo-terminal (or a given serial device), for the
// tests, demos and training without a box on the desk.

#include "BootLoader.h"
#include "BoxIdentity.h"
#include "BoxProtocol.h"
#include "EventLog.h"
#include "LinePump.h"
#include "SerialLine.h"
#include "SimOptions.h"
#include "StopSignal.h"

#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

void Complain(const std::string& text) {
    std::fprintf(stderr, "stb-sim: %s\n", text.c_str());
}

// With no udb path, the small sample database is built. Otherwise the file must load with status
// Loaded. A failed load with an empty error is reported as "not a database".
bool LoadHeldDatabase(const SimOptions& options, std::string& error) {
    if (options.udbPath.empty()) {
        MakeSampleDatabase(SAMPLE_SMALL);
        return true;
    }
    const UdbLoadResult loaded = LoadUdbFile(options.udbPath);
    if (loaded.status == UdbLoadStatus::Loaded)
        return true;
    error = "cannot serve " + options.udbPath + ": " +
            (loaded.error.Empty() ? std::string("not a database") : loaded.error.Text());
    return false;
}

// An empty dir means no output folder and passes. Otherwise the folder is created with its
// parents, and success needs both no error and a directory at that path.
bool PrepareOutDir(const std::string& dir, std::string& error) {
    if (dir.empty())
        return true;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!ec && std::filesystem::is_directory(dir, ec))
        return true;
    error = "cannot use --out-dir " + dir + ": " + (ec ? ec.message() : "not a folder");
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // argv[0], the program name, is left out, so the parser sees only the options.
    const std::vector<std::string> words(argv + 1, argv + argc);
    SimOptions options;
    std::string error;
    if (!ParseSimOptions(words, options, error)) {
        Complain(error);
        std::fputs(SimUsage().c_str(), stderr);
        return SIM_EXIT_USAGE;
    }
    // Help is honoured only after a successful parse, so a bad option still gives a usage error
    // even when help is asked for.
    if (options.help) {
        std::fputs(SimUsage().c_str(), stdout);
        return SIM_EXIT_OK;
    }

    // A PC that went away must not kill the box through a write; the write reports it.
    std::signal(SIGPIPE, SIG_IGN);
    // The stop handlers go in before the log, the database or the line is touched, so a stop at
    // any later point is caught by the flag.
    if (!StopSignal::install()) {
        Complain("cannot install the stop signal handlers");
        return SIM_EXIT_FAILED;
    }

    EventLog log;
    if (!options.logPath.empty() && !log.open(options.logPath, error)) {
        Complain(error);
        return SIM_EXIT_USAGE;
    }
    // A database or output folder that cannot be used counts as a usage error, like a log that
    // will not open.
    if (!LoadHeldDatabase(options, error) || !PrepareOutDir(options.box.outDir, error)) {
        Complain(error);
        return SIM_EXIT_USAGE;
    }

    const BoxSettings& box = options.box;
    // A feature tag that changes the reported loader only gets a warning; the box still starts.
    if (box.featureTag) {
        const std::string loader = ReportedLoader(box);
        if (loader != box.loader)
            Complain("the feature tag \"" + *box.featureTag +
                     "\" overlaps the loader version: the box reports the loader \"" + loader +
                     "\"");
    }

    SerialLine line;
    // With no device given, the box makes its own pseudo-terminal.
    const bool opened =
        options.device.empty() ? line.openPty(error) : line.openDevice(options.device, error);
    if (!opened) {
        Complain(error);
        return SIM_EXIT_FAILED;
    }
    if (options.device.empty()) {
        // The slave path is printed and flushed at once, so a process reading stdout through a
        // buffered pipe can learn where to connect.
        std::printf("PTY %s\n", line.slavePath().c_str());
        std::fflush(stdout);
        log.line("start pty %s", line.slavePath().c_str());
    } else {
        log.line("start device %s", options.device.c_str());
    }
    log.line("hold sats %u tps %u tv %u radio %u", g_SatCount, g_TpCount,
             g_ChCount[ID_CH_TV_SERVICE], g_ChCount[ID_CH_RADIO_SERVICE]);
    for (const Fault& fault : box.faults.all())
        log.line("fault armed %s", FaultText(fault).c_str());
    // A baud of zero writes no pace line to the log.
    if (options.baud != 0)
        log.line("pace %u baud", options.baud);

    LinePump pump(line, log, options.baud, box.faults.hangupAfter());
    // The boot setting picks the boot loader or the normal protocol. Whichever runs, the value
    // pump.run returns becomes the process exit code.
    if (box.boot) {
        log.line("boot loader %s", box.bootOrder == BootOrder::LateAck ? "late-ack" : "early-ack");
        BootLoader loader(box, log, pump);
        return pump.run(loader);
    }
    BoxProtocol protocol(box, log, pump);
    return pump.run(protocol);
}
