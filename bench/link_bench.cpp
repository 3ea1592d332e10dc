// Times an upload and a download of a full database through the simulated box paced at
// 115200 baud with the real link timing, against the ideal: every byte on the line at
// 11520 bytes per second plus the pauses the protocol mandates.

#include "BenchSim.h"
#include "db/Database.h"
#include "db/DatabaseImage.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"
#include "link/Command.h"
#include "link/LinkRun.h"
#include "link/Packet.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double kBytesPerSecond = 11520.0;

double TimeOperation(int operation, const std::string& device) {
    LinkRunOptions o;
    o.operation = operation;
    o.port.device = device;
    // A download sends the database in memory; an upload's images are only timed.
    DatabaseImages database = operation == LINK_DOWNLOAD_UDB ? ImagesInMemory() : DatabaseImages{};
    o.database = &database;
    CStopFlag stop;
    const auto start = std::chrono::steady_clock::now();
    const LinkRunResult r = RunLinkOperation(o, stop);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!r.success) {
        std::fprintf(stderr, "transfer failed\n");
        std::exit(1);
    }
    return seconds;
}

void Print(const char* name, double elapsed, uint64_t bytes, double pauses) {
    const double ideal = static_cast<double>(bytes) / kBytesPerSecond + pauses;
    std::printf("%-9s bytes on line %7llu  ideal %7.3f s (line %6.3f + pauses %5.3f)  "
                "measured %7.3f s  ratio %.4f\n",
                name, static_cast<unsigned long long>(bytes), ideal,
                static_cast<double>(bytes) / kBytesPerSecond, pauses, elapsed, elapsed / ideal);
}

} // namespace

int main() {
    const LinkTiming t;
    const std::string dir = std::filesystem::temp_directory_path() / "sovrek-link-bench";
    std::filesystem::create_directories(dir);
    const std::string udb = dir + "/full.UDB";
    MakeSampleDatabase(SAMPLE_FULL);
    if (!StoreUdbFile(udb).Ok())
        return 2;
    uint32_t sizes[TABLE_IMAGE_COUNT];
    DatabaseImageSizes(sizes);

    uint64_t tableBytes = 0;
    for (uint32_t s : sizes)
        tableBytes += static_cast<uint64_t>(BlockCount(s)) * BLOCK_SIZE + PACKET_SIZE;
    const double endPauses = (t.reportPauseMs + t.finishPauseMs) / 1000.0;

    BenchSim sim({"--udb", udb, "--baud", "115200"});
    ResetDatabaseState();
    // Upload: V, the size reply, then every table's blocks and end packet.
    const double up = TimeOperation(LINK_UPLOAD_UDB, sim.device);
    Print("upload", up, 2 * PACKET_SIZE + tableBytes, endPauses);

    // Download: W, per table a q reply, blocks, end packet and the table pause; the r.
    // The pause after a table starts once its last bytes are handed to the port, while up to
    // a queue's worth of them is still on the line, so it overlaps that line time; the
    // second line counts only the part of each pause the line cannot hide.
    const double down = TimeOperation(LINK_DOWNLOAD_UDB, sim.device);
    const uint64_t downBytes = PACKET_SIZE + 5 * PACKET_SIZE + tableBytes + PACKET_SIZE;
    Print("download", down, downBytes, 5 * t.tablePauseMs / 1000.0 + endPauses);
    double unhidden = 0;
    for (uint32_t s : sizes) {
        const double tail =
            std::min<double>(static_cast<double>(BlockCount(s)) * BLOCK_SIZE + PACKET_SIZE,
                             LINK_QUEUE_SIZE) /
            kBytesPerSecond;
        unhidden += std::max(0.0, t.tablePauseMs / 1000.0 - tail);
    }
    Print("download*", down, downBytes, unhidden + endPauses);
    return 0;
}
