/*
 * Helper for the connect tests that counts closes and collects statuses, results and port errors.
 * A mutex guards the vectors in case the callbacks come from a thread other than the test's, and
 * SawStatus reads them under the same lock.
 */
#pragma once

#include "MemoryDatabase.h"
#include "link/LinkRun.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

// Runs one operation against a device the way the command line does and records every
// report, for tests.
struct LinkRunRecorder {
    std::vector<std::string> statuses;
    std::vector<bool> results;
    std::vector<std::string> portErrors;
    int closes = 0;
    std::mutex mutex;

    // timingScale goes to LinkTiming::Scaled; without a caller's stop flag a local one is used,
    // which nothing sets, so the run ends on its own.
    LinkRunResult Run(int operation, const std::string& device, double timingScale,
                      CStopFlag* stop = nullptr) {
        LinkRunOptions o;
        o.operation = operation;
        o.port.device = device;
        o.timing = LinkTiming{}.Scaled(timingScale);
        o.reports.status = [this](const std::string& t) {
            std::lock_guard<std::mutex> lock(mutex);
            statuses.push_back(t);
        };
        o.reports.result = [this](bool ok) {
            std::lock_guard<std::mutex> lock(mutex);
            results.push_back(ok);
        };
        o.reports.close = [this] { ++closes; };
        // The caption is dropped; only the text is kept.
        o.portError = [this](const std::string& text, const std::string&) {
            std::lock_guard<std::mutex> lock(mutex);
            portErrors.push_back(text);
        };
        CStopFlag ownStop;
        return RunWithMemoryDatabase(o, stop ? *stop : ownStop);
    }

    bool SawStatus(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& s : statuses)
            if (s == text)
                return true;
        return false;
    }
};
