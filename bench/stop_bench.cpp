// The stop latency in every wait of every transfer procedure against the simulated box: the
// time from a stop to the end of the run, median and worst of several runs per wait. Each run
// waits until the box's log shows that the procedure has entered the wait (plus a short settle
// time), then stops. The baseline stops the same way the earlier link did, through a flag that
// no wait looks at until its time is up (the run's own result flag); the new stop wakes the
// wait. Times of the link divided by 4 (port time-out 3 s) to keep the baseline short.

#include "BenchSim.h"
#include "db/Database.h"
#include "db/DatabaseImage.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"
#include "link/LinkRun.h"
#include "link/TransferBuffers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Wait {
    const char* procedure;
    const char* wait;
    std::vector<std::string> box;
    int operation;
    const char* event; // the box's log line after which the PC is in the wait
};

const std::vector<Wait> kWaits = {
    {"connect", "reply read", {"--fault", "silence"}, LINK_CONNECT, "recv P"},
    {"connect", "report pause", {}, LINK_CONNECT, "send reply s"},
    {"upload", "size reply read", {"--fault", "silence"}, LINK_UPLOAD_UDB, "recv V"},
    {"upload",
     "block read (cut table)",
     {"--fault", "short-block:0"},
     LINK_UPLOAD_UDB,
     "fault short-block"},
    {"download", "ready read", {"--fault", "silence"}, LINK_DOWNLOAD_UDB, "recv W"},
    {"download", "table pause", {}, LINK_DOWNLOAD_UDB, "recv table 0 blocks"},
    {"flash via main",
     "ready read",
     {"--fault", "no-ready:S"},
     LINK_MAIN_VIA_MAIN,
     "fault no-ready"},
    {"flash via main", "CRC pause", {}, LINK_MAIN_VIA_MAIN, "send q S"},
    {"flash via main",
     "stored read",
     {"--fault", "no-stored:S"},
     LINK_MAIN_VIA_MAIN,
     "fault no-stored"},
    {"flash via boot",
     "start read",
     {"--boot", "--fault", "boot-silent"},
     LINK_MAIN_VIA_BOOT,
     "boot-silent"},
    {"flash via boot",
     "flash wait",
     {"--boot", "--fault", "boot-no-flash"},
     LINK_MAIN_VIA_BOOT,
     "boot recv sum"},
    {"CAS key", "ready read", {"--fault", "no-ready:U"}, LINK_CAS_KEY, "fault no-ready"},
    {"CAS key", "stored read", {"--fault", "no-stored:U"}, LINK_CAS_KEY, "fault no-stored"},
    {"Neotion", "ready read", {"--fault", "no-ready:^"}, LINK_NEOTION, "fault no-ready"},
    {"Neotion", "stored read", {"--fault", "no-stored:^"}, LINK_NEOTION, "fault no-stored"},
    {"background", "ready read", {"--fault", "no-ready:_"}, LINK_BACKGROUND, "fault no-ready"},
    {"background", "stored read", {"--fault", "no-stored:_"}, LINK_BACKGROUND, "fault no-stored"},
};

bool LogHas(const std::string& path, const char* text) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str().find(text) != std::string::npos;
}

// One run: the seconds from the stop to the end of the run.
double StopLatency(const Wait& w, bool wakeUp, const std::string& dir) {
    const std::string log = dir + "/sim.log";
    std::filesystem::remove(log);
    std::vector<std::string> args = w.box;
    args.insert(args.end(), {"--log", log, "--out-dir", dir});
    BenchSim sim(args);
    MakeSampleDatabase(SAMPLE_SMALL);
    static std::vector<uint8_t> image(64 * 1024, 0x3C);
    static uint32_t size = 4096;
    TakeCasKey("softcam.key", std::vector<uint8_t>(size, 0x5A));
    g_NeotionBuffer.assign(size, 0x4E);

    LinkRunOptions o;
    o.operation = w.operation;
    o.port.device = sim.device;
    o.timing = LinkTiming{}.Scaled(4);
    o.size = &size;
    DatabaseImages database =
        w.operation == LINK_DOWNLOAD_UDB ? ImagesInMemory() : DatabaseImages{};
    o.database = &database;
    o.mainImage = [](std::vector<uint8_t>& bytes, std::string&) {
        bytes = image;
        return true;
    };
    CStopFlag stop;
    CLinkRun run(stop);
    o.reports.result = [&run](bool success) { run.Claim(success); };
    if (!run.Open(o)) {
        std::fprintf(stderr, "%s: the port did not open\n", w.procedure);
        std::exit(1);
    }
    std::thread worker([&run] { run.Execute(); });
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(30);
    while (!LogHas(log, w.event) && Clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Into the wait: past the bytes still on their way and the procedure's next steps.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const Clock::time_point stopped = Clock::now();
    if (wakeUp)
        stop.Set();
    else
        run.Claim(false); // seen only at the next stop check, as the earlier flag was
    worker.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - stopped).count();
    run.Close();
    ReleaseTransferBuffers();
    return seconds;
}

struct Figures {
    double median, worst;
};

Figures Measure(const Wait& w, bool wakeUp, int runs, const std::string& dir) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i)
        t.push_back(StopLatency(w, wakeUp, dir));
    std::sort(t.begin(), t.end());
    return {t[t.size() / 2], t.back()};
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string dir = std::filesystem::temp_directory_path() / "sovrek-stop-bench";
    std::filesystem::create_directories(dir);
    std::printf("stop latency, %d runs per wait, link times / 4 (port time-out 3 s)\n", runs);
    std::printf("%-16s %-24s %12s %12s %12s %12s %9s\n", "procedure", "wait", "median ms",
                "worst ms", "base median", "base worst", "ratio");
    for (const Wait& w : kWaits) {
        const Figures now = Measure(w, true, runs, dir);
        const Figures base = Measure(w, false, runs, dir);
        std::printf("%-16s %-24s %12.1f %12.1f %12.1f %12.1f %9.4f\n", w.procedure, w.wait,
                    now.median * 1000, now.worst * 1000, base.median * 1000, base.worst * 1000,
                    now.median / base.median);
        std::fflush(stdout);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
