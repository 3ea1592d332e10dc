// Times a 2 MB main image flash through the running main software, against stb-sim paced at
// 115200 baud with the real link timing, and compares it with the ideal: every byte on the
// line at 11520 bytes per second plus the pauses the protocol mandates.

#include "BenchSim.h"
#include "link/LinkRun.h"
#include "link/Packet.h"
#include "prep/HexScanner.h"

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
constexpr uint32_t kImageSize = 2u * 1024 * 1024;

} // namespace

int main() {
    const std::string dir = std::filesystem::temp_directory_path() / "sovrek-flash-bench";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/image.hex";
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fputs("7FE00000\n50", f); // marker, then an 80-byte information block
        uint32_t x = 7;
        for (uint32_t i = 1; i < kImageSize; ++i) {
            x = x * 1103515245u + 12345u;
            std::fprintf(f, "%c%02X", i % 16 == 0 ? '\n' : ' ', i < 80 ? 0 : (x >> 16) & 0xFF);
        }
        std::fputs("\n", f);
        std::fclose(f);
    }
    BenchSim sim({"--baud", "115200"});
    std::FILE* image = std::fopen(path.c_str(), "r");

    LinkRunOptions o;
    o.operation = LINK_MAIN_VIA_MAIN;
    o.port.device = sim.device;
    o.mainImage = HexImageReader(image);
    CStopFlag stop;
    const auto start = std::chrono::steady_clock::now();
    const LinkRunResult r = RunLinkOperation(o, stop);
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fclose(image);
    std::filesystem::remove_all(dir);
    if (!r.success) {
        std::fprintf(stderr, "flash failed\n");
        return 1;
    }

    const LinkTiming t;
    // S, the ready reply, the blocks, S with the CRC, the stored reply.
    const uint64_t bytes =
        4ull * PACKET_SIZE + static_cast<uint64_t>(BlockCount(kImageSize)) * BLOCK_SIZE;
    const double pauses = (t.mainCrcPauseMs + t.reportPauseMs + t.finishPauseMs) / 1000.0;
    const double ideal = static_cast<double>(bytes) / kBytesPerSecond + pauses;
    std::printf("flash via main, %u-byte image: bytes on line %llu  ideal %.3f s (line %.3f + "
                "pauses %.3f)  measured %.3f s  ratio %.4f\n",
                kImageSize, static_cast<unsigned long long>(bytes), ideal,
                static_cast<double>(bytes) / kBytesPerSecond, pauses, elapsed, elapsed / ideal);
    return 0;
}
