#pragma once

#include "link/PortJob.h"

#include <string>
#include <vector>

// The jobs the service bench runs on many boxes at once, each one sovrek-cli command per port
// (the batch's way: a process of its own per port, followed through its progress stream).

enum class BenchJob {
    Connect,
    Upload,
    DownloadUdb,
    FlashMain,
    FlashBoot,
    CasKey,
    Neotion,
    Background,
};

// What a job needs besides the ports: nothing, a folder to save into, or a file to send.
enum class BenchInput { None, Folder, File };

BenchInput BenchJobInput(BenchJob job);

// The name an upload gives each box's database in the chosen folder.
constexpr const char* BENCH_UPLOAD_NAME = "{stb}-{port}.UDB";

// Whether a job writes to the boxes (and so is confirmed first).
bool BenchJobWrites(BenchJob job);

// How the bench's writes are made safe (the main window's settings).
struct BenchWriteOptions {
    bool verify = false; // read a database back after writing it and compare
};

// The command of `job` with its file or folder `input`, before each port's own words are
// added (PortCommandWords). Empty, with `error` set, when the job needs a file or folder and
// `input` is empty.
std::vector<std::string> BenchCommandWords(BenchJob job, const std::string& input,
                                           const BenchWriteOptions& options, std::string& error);

// The waiting ports to start now, in order, so that at most `limit` run at once (0 or less:
// every port at once).
std::vector<size_t> BenchPortsToStart(const std::vector<CPortJob>& jobs, int limit);

// The ports that failed or were cancelled: the ones to run again.
std::vector<size_t> BenchPortsToRetry(const std::vector<CPortJob>& jobs);

struct BenchTally {
    int total = 0, succeeded = 0, failed = 0, cancelled = 0, unfinished = 0;
};
BenchTally CountBenchJobs(const std::vector<CPortJob>& jobs);
