// Scans a 20 MB main image file three ways and prints the median of five runs each:
// our HexScanner (ReadHexBytes), a loop of fscanf("%x"), and `xxd -r -p` on the same text.

#include "prep/HexScanner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Runs `run` five times and returns the middle of the five wall times, in seconds; a run whose
// count differs from a nonzero `expect` ends the program.
double Median(std::function<uint32_t()> run, uint32_t expect, const char* name) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const uint32_t got = run();
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (expect && got != expect) {
            std::fprintf(stderr, "%s read %u bytes, expected %u\n", name, got, expect);
            std::exit(1);
        }
    }
    std::sort(times.begin(), times.end());
    // Index 2 is the median only because the loop above runs exactly five times.
    return times[2];
}

} // namespace

int main() {
    const std::string dir = std::filesystem::temp_directory_path() / "sovrek-hex-bench";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/image.hex";
    const std::string plain = dir + "/plain.hex";
    uint32_t bytes = 0;
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::FILE* p = std::fopen(plain.c_str(), "w");
        // The marker line goes only into the scanned image; plain.hex holds the same lines without
        // it, so xxd sees nothing but byte pairs.
        std::fputs("7FE00000\n", f);
        uint32_t x = 12345;
        long written = 0;
        // Each line is 16 "XX" pairs, 48 characters, so lines are added until 20,000,000
        // characters are written: 416,667 lines, 6,666,672 image bytes.
        while (written < 20L * 1000 * 1000) {
            // 64 bytes hold the 48 characters plus snprintf's terminating zero.
            char line[64];
            int n = 0;
            for (int i = 0; i < 16; ++i) {
                // A linear congruential step; bits 16 to 23 of the state become the byte.
                x = x * 1103515245u + 12345u;
                n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), "%02X%c",
                                   (x >> 16) & 0xFF, i == 15 ? '\n' : ' ');
            }
            std::fputs(line, f);
            std::fputs(line, p);
            written += n;
            bytes += 16;
        }
        std::fclose(f);
        std::fclose(p);
    }
    const double mb = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::vector<uint8_t> buffer(bytes);

    const double ours = Median(
        [&] {
            std::FILE* f = std::fopen(path.c_str(), "r");
            const uint32_t n = ReadHexBytes(buffer.data(), bytes, f);
            std::fclose(f);
            return n;
        },
        bytes, "HexScanner");
    const double scanf = Median(
        [&] {
            std::FILE* f = std::fopen(path.c_str(), "r");
            unsigned value = 0;
            uint32_t n = 0;
            while (std::fscanf(f, "%x", &value) == 1) {
                // Skips the marker 7FE00000, the one value above 0xFF, so the count matches the
                // image bytes alone.
                if (value <= 0xFF)
                    buffer[n++] = static_cast<uint8_t>(value);
            }
            std::fclose(f);
            return n;
        },
        bytes, "fscanf");
    // The paths are quoted for the shell; the decoded output goes to plain.bin.
    const std::string xxd = "xxd -r -p '" + plain + "' > '" + dir + "/plain.bin'";
    const double xxdTime =
        Median([&] { return static_cast<uint32_t>(std::system(xxd.c_str()) == 0 ? bytes : 0); },
               bytes, "xxd");

    std::printf("hex file %.1f MB, %u image bytes; median of 5 runs\n", mb, bytes);
    std::printf("HexScanner (ReadHexBytes)  %7.3f s   1.00x\n", ours);
    std::printf("fscanf(\"%%x\") loop          %7.3f s   %.2fx slower than HexScanner\n", scanf,
                scanf / ours);
    std::printf("xxd -r -p                  %7.3f s   %.2fx slower than HexScanner\n", xxdTime,
                xxdTime / ours);
    std::filesystem::remove_all(dir);
    return 0;
}
