/*
 * Describes the bench's jobs and schedules them over a list of CPortJob. BenchJobInput and
 * BenchJobWrites say what input each job needs and whether it writes; BenchCommandWords turns a
 * job and that input into link command words. BenchPortsToStart, BenchPortsToRetry and
 * CountBenchJobs only read each job's state to pick ports to start under a limit, ports to run
 * again, and totals.
 */
#include "link/BenchJobs.h"

BenchInput BenchJobInput(BenchJob job) {
    // Connect needs nothing and Upload a folder; every other job needs a file.
    switch (job) {
    case BenchJob::Connect:
        return BenchInput::None;
    case BenchJob::Upload:
        return BenchInput::Folder;
    default:
        return BenchInput::File;
    }
}

bool BenchJobWrites(BenchJob job) {
    // True for every job except Connect and Upload.
    return job != BenchJob::Connect && job != BenchJob::Upload;
}

std::vector<std::string> BenchCommandWords(BenchJob job, const std::string& input,
                                           const BenchWriteOptions& options, std::string& error) {
    // The input is checked before any words are built; the error names what is missing.
    if (BenchJobInput(job) != BenchInput::None && input.empty()) {
        error = BenchJobInput(job) == BenchInput::Folder ? "no folder to save the databases in"
                                                         : "no file to send";
        return {};
    }
    switch (job) {
    case BenchJob::Connect:
        return {"connect"};
    case BenchJob::Upload: {
        std::string folder = input;
        // Trailing slashes are trimmed; "/" stays and then becomes empty, so the path is "/NAME"
        // rather than "//NAME". "/tmp/out/" gives "/tmp/out/" followed by BENCH_UPLOAD_NAME.
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return {"upload", "-o", (folder == "/" ? "" : folder) + "/" + BENCH_UPLOAD_NAME};
    }
    case BenchJob::DownloadUdb:
        if (options.verify)
            return {"download", "--verify", input};
        return {"download", input};
    case BenchJob::FlashMain:
        return {"flash", "--via", "main", input};
    case BenchJob::FlashBoot:
        return {"flash", "--via", "boot", input};
    case BenchJob::CasKey:
        return {"caskey", input};
    case BenchJob::Neotion:
        return {"neotion", input};
    case BenchJob::Background:
        return {"background", input};
    }
    // Reached only for a value that matches none of the cases above.
    error = "unknown job";
    return {};
}

// Picks waiting jobs in list order. Example: limit 4 with 3 running and jobs waiting at 0, 2 and 5
// picks only 0. A limit of zero or less sets no cap.
std::vector<size_t> BenchPortsToStart(const std::vector<CPortJob>& jobs, int limit) {
    size_t running = 0;
    for (const CPortJob& job : jobs)
        running += job.GetState() == CPortJob::Running;
    std::vector<size_t> start;
    for (size_t i = 0; i < jobs.size(); ++i) {
        // Jobs already picked count with the running ones, so the picks never take the total past
        // the limit.
        if (limit > 0 && running + start.size() >= static_cast<size_t>(limit))
            break;
        if (jobs[i].GetState() == CPortJob::Waiting)
            start.push_back(i);
    }
    return start;
}

std::vector<size_t> BenchPortsToRetry(const std::vector<CPortJob>& jobs) {
    std::vector<size_t> retry;
    for (size_t i = 0; i < jobs.size(); ++i) {
        const CPortJob::State state = jobs[i].GetState();
        // Succeeded, running and waiting jobs are not retried.
        if (state == CPortJob::Failed || state == CPortJob::Cancelled)
            retry.push_back(i);
    }
    return retry;
}

BenchTally CountBenchJobs(const std::vector<CPortJob>& jobs) {
    BenchTally tally;
    for (const CPortJob& job : jobs) {
        ++tally.total;
        switch (job.GetState()) {
        case CPortJob::Succeeded:
            ++tally.succeeded;
            break;
        case CPortJob::Failed:
            ++tally.failed;
            break;
        case CPortJob::Cancelled:
            ++tally.cancelled;
            break;
        default:
            // Every state other than Succeeded, Failed and Cancelled counts here, so the four
            // counts add up to the total.
            ++tally.unfinished;
            break;
        }
    }
    return tally;
}
