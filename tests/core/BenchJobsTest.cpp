/*
 * These tests check how a bench job becomes the command words it runs, and how bench ports are
 * scheduled. BenchCommandWords maps each BenchJob and its file or folder to words; only a database
 * download gains --verify, and a missing input is refused with an error. The results are fed to
 * PortCommandWords to check that a batch accepts them. The Jobs helper builds CPortJob lists from
 * one letter per port, and these feed BenchPortsToStart, BenchPortsToRetry and CountBenchJobs.
 */
#include "link/BenchJobs.h"
#include "link/BatchPlan.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;
using Indexes = std::vector<size_t>;

TEST(BenchJobs, EachJobIsItsCommandWithItsFile) {
    struct Case {
        BenchJob job;
        const char* input;
        Words words;
    };
    const Case cases[] = {
        {BenchJob::Connect, "", {"connect"}},
        {BenchJob::Connect, "ignored.UDB", {"connect"}},
        {BenchJob::Upload, "/srv/boxes", {"upload", "-o", "/srv/boxes/{stb}-{port}.UDB"}},
        {BenchJob::Upload, "/srv/boxes//", {"upload", "-o", "/srv/boxes/{stb}-{port}.UDB"}},
        {BenchJob::Upload, "/", {"upload", "-o", "/{stb}-{port}.UDB"}},
        {BenchJob::DownloadUdb, "/a b/x.UDB", {"download", "/a b/x.UDB"}},
        {BenchJob::FlashMain, "/i.hex", {"flash", "--via", "main", "/i.hex"}},
        {BenchJob::FlashBoot, "/i.hex", {"flash", "--via", "boot", "/i.hex"}},
        {BenchJob::CasKey, "/Softcam.key", {"caskey", "/Softcam.key"}},
        {BenchJob::Neotion, "/n.bin", {"neotion", "/n.bin"}},
        {BenchJob::Background, "/p.tif", {"background", "/p.tif"}},
    };
    for (const Case& c : cases) {
        std::string error;
        const Words words = BenchCommandWords(c.job, c.input, {}, error);
        EXPECT_EQ(words, c.words) << c.input;
        EXPECT_EQ(error, "");
        // Every job is one a batch may run on a port.
        std::string portError;
        // Each job's words are also run through PortCommandWords, so the bench never builds a
        // command a batch would refuse.
        EXPECT_FALSE(PortCommandWords(words, "/dev/ttyUSB0", portError).empty()) << portError;
    }
}

// "Verify After Writing" reads a database back after writing it; the other jobs have no such
// read-back and keep their words.
TEST(BenchJobs, VerifyAddsTheReadBackToTheDatabaseWriteOnly) {
    BenchWriteOptions verify;
    verify.verify = true;
    for (BenchJob job :
         {BenchJob::Connect, BenchJob::Upload, BenchJob::DownloadUdb, BenchJob::FlashMain,
          BenchJob::FlashBoot, BenchJob::CasKey, BenchJob::Neotion, BenchJob::Background}) {
        std::string error;
        Words words = BenchCommandWords(job, "/srv/x", verify, error);
        const Words plain = BenchCommandWords(job, "/srv/x", {}, error);
        // With verify, --verify goes right after "download" and before the file; the result must
        // still pass PortCommandWords.
        if (job == BenchJob::DownloadUdb) {
            EXPECT_EQ(words, (Words{"download", "--verify", "/srv/x"}));
            std::string portError;
            EXPECT_FALSE(PortCommandWords(words, "/dev/ttyUSB0", portError).empty()) << portError;
        } else {
            EXPECT_EQ(words, plain) << static_cast<int>(job);
        }
    }
}

TEST(BenchJobs, AJobWithoutItsFileOrFolderIsRefused) {
    for (BenchJob job :
         {BenchJob::Upload, BenchJob::DownloadUdb, BenchJob::FlashMain, BenchJob::FlashBoot,
          BenchJob::CasKey, BenchJob::Neotion, BenchJob::Background}) {
        std::string error;
        // An empty input is refused for every job that needs one; Upload's message names a folder,
        // and the others name a file.
        EXPECT_TRUE(BenchCommandWords(job, "", {}, error).empty());
        EXPECT_EQ(error, job == BenchJob::Upload ? "no folder to save the databases in"
                                                 : "no file to send");
    }
}

TEST(BenchJobs, TheUploadNamesEachFileAfterBoxAndPort) {
    std::string error;
    // The upload's words are passed through the port step: "/dev/pts/7" gives {port} = "7", so
    // words[2], the value of -o, becomes "/srv/{stb}-7.UDB".
    const Words words = PortCommandWords(BenchCommandWords(BenchJob::Upload, "/srv", {}, error),
                                         "/dev/pts/7", error);
    ASSERT_GE(words.size(), 3u);
    EXPECT_EQ(words[2], "/srv/{stb}-7.UDB");
    // {stb} is filled in only once the box is known, cleaned the same way as above ("ST 7000/B"
    // gives "ST_7000_B").
    EXPECT_EQ(ExpandPortPlaceholders(words[2], "/dev/pts/7", "ST 7000/B"), "/srv/ST_7000_B-7.UDB");
}

// Each letter makes one job on /dev/ttyUSB<i>. 'w' is never started and 'r' is started only. 'o',
// 'f' and 'c' finish with code 0, code 1, and code -1 flagged cancelled. All jobs share one time
// point.
std::vector<CPortJob> Jobs(const std::string& states) {
    // w waiting, r running, o ok, f failed, c cancelled
    std::vector<CPortJob> jobs;
    const auto now = CPortJob::Clock::now();
    for (char s : states) {
        CPortJob& job = jobs.emplace_back("/dev/ttyUSB" + std::to_string(jobs.size()));
        if (s == 'w')
            continue;
        job.Start(now);
        if (s == 'o')
            job.Finish(0, false, now);
        else if (s == 'f')
            job.Finish(1, false, now);
        else if (s == 'c')
            job.Finish(-1, true, now);
    }
    return jobs;
}

TEST(BenchJobs, AtMostTheLimitRunAtOnce) {
    struct Case {
        const char* states;
        int limit;
        Indexes start;
    };
    // A limit of 0 or below sets no limit. Running jobs use up slots: "rwww" with limit 2 starts
    // only index 1, and "orfw" starts index 3. Finished or cancelled jobs are never started again
    // ("wcwo" with limit 1 gives {0}).
    const Case cases[] = {
        {"wwww", 0, {0, 1, 2, 3}}, {"wwww", -1, {0, 1, 2, 3}},
        {"wwww", 2, {0, 1}},       {"rwww", 2, {1}},
        {"rrww", 2, {}},           {"orfw", 2, {3}},
        {"oooo", 0, {}},           {"wcwo", 1, {0}},
        {"rrrr", 0, {}},           {"", 3, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BenchPortsToStart(Jobs(c.states), c.limit), c.start)
            << c.states << " limit " << c.limit;
}

TEST(BenchJobs, RetryTakesTheFailedAndCancelledOnly) {
    // In "ofcrwo" only index 1 (failed) and index 2 (cancelled) are retried; a running, waiting or
    // succeeded job is not.
    EXPECT_EQ(BenchPortsToRetry(Jobs("ofcrwo")), (Indexes{1, 2}));
    EXPECT_EQ(BenchPortsToRetry(Jobs("oo")), Indexes{});
}

TEST(BenchJobs, TheTallyCountsEachOutcome) {
    // Unfinished counts both the waiting and the running job ('w' and 'r'), giving 2 of 7.
    const BenchTally t = CountBenchJobs(Jobs("ooofcwr"));
    EXPECT_EQ(t.total, 7);
    EXPECT_EQ(t.succeeded, 3);
    EXPECT_EQ(t.failed, 1);
    EXPECT_EQ(t.cancelled, 1);
    EXPECT_EQ(t.unfinished, 2);
}

} // namespace
