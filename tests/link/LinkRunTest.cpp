/*
 * Checks CLinkRun's rule that one outcome decides a run. Claim answers true only for the first
 * result claimed, from this thread or another, and setting the stop flag before any claim makes
 * the run a cancellation that no later claim undoes. The table cases replay events in order and
 * compare each Claim's answer and the final LinkRunResult, and a race of four threads checks that
 * exactly one claim wins. Two more tests show that Open refuses a missing device or an unknown
 * operation, and that Execute after a refused Open reports nothing.
 */
#include "link/LinkRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// What reaches a run, in order: a result claimed on this thread, one claimed on another
// thread, or the stop flag set from outside (the command line tool's Ctrl+C, a test's cancel).
enum class Event { Success, Failure, SuccessFromThread, FailureFromThread, Stop };

struct ClaimCase {
    const char* name;
    std::vector<Event> events;
    std::vector<bool> wins; // what each Claim answered, in order (Stop claims nothing)
    bool reported;
    bool success;
    bool cancelled;
};

class LinkRunClaimTest : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(LinkRunClaimTest, TheFirstResultOrCancelWins) {
    const ClaimCase& c = GetParam();
    CStopFlag stop;
    CLinkRun run(stop);
    std::vector<bool> wins;
    for (const Event e : c.events) {
        switch (e) {
        case Event::Success:
        case Event::Failure:
            wins.push_back(run.Claim(e == Event::Success));
            break;
        case Event::SuccessFromThread:
        case Event::FailureFromThread: {
            bool won = false;
            // Joined at once, so the claim comes from another thread but still in the order the
            // case lists.
            std::thread worker([&] { won = run.Claim(e == Event::SuccessFromThread); });
            worker.join();
            wins.push_back(won);
            break;
        }
        case Event::Stop:
            stop.Set();
            break;
        }
    }
    EXPECT_EQ(wins, c.wins);
    // True in every case, so a claim leaves the run stopped just as a stop does.
    EXPECT_TRUE(run.Stopped());
    const LinkRunResult r = run.Result();
    // No case opens a port, so opened stays false.
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(r.reported, c.reported);
    EXPECT_EQ(r.success, c.success);
    EXPECT_EQ(r.cancelled, c.cancelled);
}

using E = Event;
// Each row holds the name, the events, the Claim answers, then reported, success and cancelled; a
// stop after a claimed result changes nothing.
const ClaimCase kClaimCases[] = {
    {"ResultThenCancel", {E::Success, E::Stop}, {true}, true, true, false},
    {"CancelThenResult", {E::Stop, E::Success}, {false}, false, false, true},
    {"CancelThenTwoResults", {E::Stop, E::Failure, E::Success}, {false, false}, false, false, true},
    {"TwoResults", {E::Failure, E::Success}, {true, false}, true, false, false},
    // The dialog's Cancel claims a failure; the worker's later success shows nothing.
    {"CancelClaimThenWorkerSuccess",
     {E::Failure, E::SuccessFromThread},
     {true, false},
     true,
     false,
     false},
    {"ResultFromAnotherThread",
     {E::SuccessFromThread, E::Failure},
     {true, false},
     true,
     true,
     false},
    {"StopAfterAThreadsResult",
     {E::FailureFromThread, E::Stop, E::Success},
     {true, false},
     true,
     false,
     false},
};

INSTANTIATE_TEST_SUITE_P(Claims, LinkRunClaimTest, ::testing::ValuesIn(kClaimCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LinkRunTest, ExactlyOneOfManyRacingResultsWins) {
    // 20 rounds give the four threads repeated chances to race.
    for (int round = 0; round < 20; ++round) {
        CStopFlag stop;
        CLinkRun run(stop);
        std::atomic<int> winners{0};
        std::atomic<int> winner{-1};
        std::vector<std::thread> threads;
        // Even-numbered threads claim success and odd ones failure, so the result's success must
        // match the winner's parity.
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([&, i] {
                if (run.Claim(i % 2 == 0)) {
                    ++winners;
                    winner = i;
                }
            });
        for (auto& t : threads)
            t.join();
        ASSERT_EQ(winners.load(), 1);
        const LinkRunResult r = run.Result();
        EXPECT_TRUE(r.reported);
        EXPECT_EQ(r.success, winner.load() % 2 == 0);
        EXPECT_FALSE(r.cancelled);
    }
}

TEST(LinkRunTest, AFailedOpenSetsTheStopFlagAndRunsNothing) {
    CStopFlag stop;
    CLinkRun run(stop);
    std::vector<std::string> portErrors;
    int reports = 0;
    LinkRunOptions o;
    o.port.device = "/dev/sovrek-no-such-port";
    o.timing = LinkTiming{}.Scaled(10);
    o.portError = [&](const std::string& text, const std::string&) { portErrors.push_back(text); };
    o.reports.status = [&](const std::string&) { ++reports; };
    o.reports.result = [&](bool) { ++reports; };
    o.reports.close = [&] { ++reports; };
    // Open fails on the missing device and sets the stop flag itself.
    EXPECT_FALSE(run.Open(o));
    EXPECT_TRUE(run.Stopped());
    // Opening reports the error on the caller's thread, once: a port that cannot be opened is
    // refused before the transfer's own opens.
    EXPECT_EQ(portErrors.size(), 1u);
    // Execute after a refused Open calls none of the report callbacks.
    run.Execute();
    EXPECT_EQ(reports, 0);
    const LinkRunResult r = run.Result();
    EXPECT_FALSE(r.opened);
    EXPECT_FALSE(r.reported);
    EXPECT_FALSE(r.cancelled);
}

TEST(LinkRunTest, AnUnknownOperationDoesNotOpen) {
    CStopFlag stop;
    CLinkRun run(stop);
    LinkRunOptions o;
    o.operation = '?';
    o.port.device = "/dev/null";
    // '?' names no operation, so the run is not opened even though /dev/null exists.
    EXPECT_FALSE(run.Open(o));
    EXPECT_FALSE(run.Result().opened);
}

} // namespace
