/*
 * Tests the line protocol that reports a command's progress, and the CPortJob that follows one run
 * from those lines. ProgressJsonLine writes a ProgressEvent as one JSON line, and
 * ParseProgressLine reads it back. A line that is not a well-formed event of a known kind comes
 * back as a Message holding the line unchanged. A CPortJob is built with a device, started with a
 * time, fed lines through Take and closed by Finish with the exit code, a cancel flag and an end
 * time. Its getters then give percent, rate, time left, status, identity, log path, state and a
 * failure reason.
 */
#include "link/ProgressStream.h"
#include "link/PortJob.h"

#include <gtest/gtest.h>

namespace {

// One event of each written kind, filled to stress the encoding: quotes, a tab and a backslash in
// text, a negative position, counts beyond 32 bits, a fractional rate and a control byte.
TEST(ProgressStream, EveryEventComesBackAsWritten) {
    ProgressEvent status;
    status.kind = ProgressEvent::Status;
    status.text = "Sending \"User\" Data:\t40 % Complete\\";
    ProgressEvent range;
    range.kind = ProgressEvent::Range;
    range.low = 3;
    range.high = 250;
    ProgressEvent position;
    position.kind = ProgressEvent::Position;
    position.position = -7;
    ProgressEvent overall;
    overall.kind = ProgressEvent::Overall;
    overall.figures.percent = 12;
    overall.figures.done = 5'000'000'000ULL;
    overall.figures.total = 6'000'000'000ULL;
    overall.figures.measured = true;
    overall.figures.bytesPerSecond = 11520.5;
    overall.figures.secondsLeft = 86;
    ProgressEvent identity;
    identity.kind = ProgressEvent::Identity;
    identity.text = "ST-7000 \x01rev";
    ProgressEvent result;
    result.kind = ProgressEvent::Result;
    result.ok = true;
    result.text = "Completed successfully!";
    ProgressEvent log;
    log.kind = ProgressEvent::Log;
    log.text = "/home/u/.cache/sovrek/logs/x y.log";
    // Every field is compared, not only the ones the kind uses, so a kind's unused fields must
    // read back equal to the defaults they were built with.
    for (const ProgressEvent& e : {status, range, position, overall, identity, result, log}) {
        const std::string line = ProgressJsonLine(e);
        SCOPED_TRACE(line);
        // An event must fit on one line. The parser is then given the line with its newline to
        // show the ending is accepted.
        EXPECT_EQ(line.find('\n'), std::string::npos);
        const ProgressEvent back = ParseProgressLine(line + "\n");
        EXPECT_EQ(back.kind, e.kind);
        EXPECT_EQ(back.text, e.text);
        EXPECT_EQ(back.low, e.low);
        EXPECT_EQ(back.high, e.high);
        EXPECT_EQ(back.position, e.position);
        EXPECT_EQ(back.ok, e.ok);
        EXPECT_EQ(back.figures.percent, e.figures.percent);
        EXPECT_EQ(back.figures.done, e.figures.done);
        EXPECT_EQ(back.figures.total, e.figures.total);
        // The rate is a double, so it is compared within a few units in the last place.
        EXPECT_DOUBLE_EQ(back.figures.bytesPerSecond, e.figures.bytesPerSecond);
        EXPECT_EQ(back.figures.secondsLeft, e.figures.secondsLeft);
        EXPECT_EQ(back.figures.measured, e.figures.measured);
    }
}

// 0xff and 0xfe never occur in UTF-8. Only the readable prefix is checked, because what those
// bytes become is left open.
TEST(ProgressStream, BytesThatAreNotUtf8StillMakeOneValidLine) {
    ProgressEvent identity;
    identity.kind = ProgressEvent::Identity;
    identity.text = std::string("BOX\xff\xfe", 5);
    const ProgressEvent back = ParseProgressLine(ProgressJsonLine(identity));
    EXPECT_EQ(back.kind, ProgressEvent::Identity);
    EXPECT_EQ(back.text.substr(0, 3), "BOX");
}

// Refused inputs include: not JSON, not an object, missing fields, fields of the wrong type,
// out-of-range numbers (1e99, an oversized position, negative done or rate), an unknown event and
// trailing text after the object.
TEST(ProgressStream, AnythingElseIsAMessageHoldingTheLine) {
    const char* const lines[] = {
        "sovrek-cli: --port DEVICE is needed",
        "",
        "{",
        "{\"event\":\"status\"}",
        "{\"event\":\"status\",\"text\":5}",
        "{\"event\":\"range\",\"low\":0,\"high\":\"100\"}",
        "{\"event\":\"position\",\"value\":1e99}",
        "{\"event\":\"position\",\"value\":99999999999}",
        "{\"event\":\"overall\",\"percent\":5,\"done\":-1,\"total\":9,\"rate\":1,\"left\":3}",
        "{\"event\":\"overall\",\"percent\":5,\"done\":1,\"total\":9,\"rate\":-1,\"left\":3}",
        "{\"event\":\"result\",\"ok\":\"yes\",\"text\":\"x\"}",
        "{\"event\":\"launch\",\"text\":\"x\"}",
        "[\"event\",\"status\"]",
        "{\"event\":\"log\",\"path\":\"a\"} trailing",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const ProgressEvent e = ParseProgressLine(line);
        EXPECT_EQ(e.kind, ProgressEvent::Message);
        EXPECT_EQ(e.text, line);
    }
}

using Clock = CPortJob::Clock;

// The step's range 0..200 with position 50 gives 25 percent until overall figures arrive. After
// that, later positions no longer move Percent.
TEST(PortJob, FollowsARunFromItsLines) {
    CPortJob job("/dev/ttyUSB3");
    const Clock::time_point t0 = Clock::now();
    EXPECT_EQ(job.GetState(), CPortJob::Waiting);
    job.Start(t0);
    job.Take("{\"event\":\"identity\",\"stb\":\"BOX-7\"}");
    job.Take("{\"event\":\"range\",\"low\":0,\"high\":200}");
    job.Take("{\"event\":\"position\",\"value\":50}");
    EXPECT_EQ(job.Percent(), 25); // the step's bar until the whole transfer's figures come
    job.Take("{\"event\":\"overall\",\"percent\":10,\"done\":10,\"total\":100,\"rate\":0,"
             "\"left\":-1}");
    // The overall event's own percent replaces the step bar's 25.
    EXPECT_EQ(job.Percent(), 10);
    EXPECT_EQ(job.Rate(), 0);
    job.Take("{\"event\":\"position\",\"value\":150}");
    EXPECT_EQ(job.Percent(), 10); // the whole transfer's figures hold once known
    job.Take("{\"event\":\"overall\",\"percent\":60,\"done\":60,\"total\":100,\"rate\":11500,"
             "\"left\":4}");
    job.Take("{\"event\":\"status\",\"text\":\"Sending TV data\"}");
    EXPECT_EQ(job.Identity(), "BOX-7");
    EXPECT_EQ(job.Percent(), 60);
    EXPECT_DOUBLE_EQ(job.Rate(), 11500);
    EXPECT_EQ(job.SecondsLeft(), 4);
    EXPECT_EQ(job.Status(), "Sending TV data");
    job.Take("{\"event\":\"result\",\"ok\":true,\"text\":\"done\"}");
    job.Take("{\"event\":\"log\",\"path\":\"/tmp/l.log\"}");
    // Exit code 0, not cancelled, after a successful result makes the job Succeeded. Percent then
    // reads 100 whatever the last figures said.
    job.Finish(0, false, t0 + std::chrono::milliseconds(2500));
    EXPECT_EQ(job.GetState(), CPortJob::Succeeded);
    EXPECT_STREQ(job.StateText(), "ok");
    EXPECT_EQ(job.Percent(), 100);
    EXPECT_EQ(job.LogPath(), "/tmp/l.log");
    // Seconds is measured from Start to Finish (2.5 s here), not to the later time passed in.
    EXPECT_DOUBLE_EQ(job.Seconds(t0 + std::chrono::hours(1)), 2.5);
    EXPECT_EQ(job.Reason(), "");
}

// A download is a connect, the backup's upload and the download itself: each operation's
// figures are its own, and the end of one is not the end of the command.
TEST(PortJob, EachOperationOfACommandHasItsOwnFigures) {
    CPortJob job("/dev/ttyUSB1");
    job.Start(Clock::now());
    // A result ends one operation, not the job. With no figures yet, Percent is -1.
    job.Take("{\"event\":\"result\",\"ok\":true,\"text\":\"\"}"); // the connect
    EXPECT_EQ(job.Percent(), -1);
    job.Take("{\"event\":\"overall\",\"percent\":100,\"done\":9,\"total\":9,\"rate\":9000,"
             "\"left\":0}");
    // The next result clears the finished operation's rate and time left to 0 and -1, so the
    // following operation starts with no figures.
    job.Take("{\"event\":\"result\",\"ok\":true,\"text\":\"backup read\"}");
    EXPECT_EQ(job.Rate(), 0);
    EXPECT_EQ(job.SecondsLeft(), -1);
    // The download's step bar stands in until its own figures come.
    job.Take("{\"event\":\"range\",\"low\":0,\"high\":4}");
    job.Take("{\"event\":\"position\",\"value\":1}");
    EXPECT_EQ(job.Percent(), 25);
    job.Take("{\"event\":\"overall\",\"percent\":40,\"done\":4,\"total\":10,\"rate\":500,"
             "\"left\":12}");
    EXPECT_EQ(job.Percent(), 40);
    EXPECT_EQ(job.SecondsLeft(), 12);
    // Results with ok true never end the job. It stays Running until Finish.
    EXPECT_EQ(job.GetState(), CPortJob::Running);
}

TEST(PortJob, APortCancelledBeforeItBeganTookNoTime) {
    CPortJob job("/dev/ttyUSB2");
    const Clock::time_point t = Clock::now();
    // Finish without Start: a cancelled job with exit -1 is Cancelled and counts zero elapsed
    // time.
    job.Finish(-1, true, t);
    EXPECT_EQ(job.GetState(), CPortJob::Cancelled);
    EXPECT_DOUBLE_EQ(job.Seconds(t + std::chrono::hours(1)), 0);
}

TEST(PortJob, AFailureIsExplainedByTheCommandsOwnLines) {
    struct Case {
        std::vector<std::string> lines;
        int exitCode;
        bool cancelled;
        CPortJob::State state;
        std::string reason;
    };
    // A failure's reason joins the plain lines and the failing result texts with spaces. A text
    // that appears twice is said once, the log line is dropped, and ok results add nothing. With
    // nothing to explain, a nonzero exit gives "exit status N" and -1 gives "the command was
    // killed", unless cancelled. Success gives an empty reason.
    const Case cases[] = {
        {{"Serial Communication Device Error: No such file (/dev/x).",
          "{\"event\":\"result\",\"ok\":false,\"text\":\"The port could not be opened.\"}"},
         1,
         false,
         CPortJob::Failed,
         "Serial Communication Device Error: No such file (/dev/x). The port could not be "
         "opened."},
        // The result text printed as a line too is said once; the log's line is left out.
        {{"The User Data transfer error!", "The transfer log is /tmp/a.log.",
          "{\"event\":\"result\",\"ok\":false,\"text\":\"The User Data transfer error!\"}"},
         1,
         false,
         CPortJob::Failed,
         "The User Data transfer error!"},
        // A write read back and found different: the read itself succeeded, the command did not.
        {{"{\"event\":\"result\",\"ok\":true,\"text\":\"The UDB Data transfer successfully!\"}",
          "The UDB Data transfer error!", "The box holds another TV channel 3 than was written.",
          "{\"event\":\"result\",\"ok\":true,\"text\":\"The UDB Data transfer successfully!\"}"},
         1,
         false,
         CPortJob::Failed,
         "The UDB Data transfer error! The box holds another TV channel 3 than was written."},
        {{"{\"event\":\"result\",\"ok\":true,\"text\":\"Completed successfully!\"}"},
         1,
         false,
         CPortJob::Failed,
         "exit status 1"},
        {{}, 1, false, CPortJob::Failed, "exit status 1"},
        {{}, -1, false, CPortJob::Failed, "the command was killed"},
        {{}, -1, true, CPortJob::Cancelled, "cancelled"},
        {{"{\"event\":\"result\",\"ok\":true,\"text\":\"fine\"}"},
         0,
         false,
         CPortJob::Succeeded,
         ""},
    };
    // A fresh job per case, so no figures or lines carry over between cases.
    for (const Case& c : cases) {
        CPortJob job("/dev/ttyUSB0");
        job.Start(Clock::now());
        for (const std::string& line : c.lines)
            job.Take(line);
        job.Finish(c.exitCode, c.cancelled, Clock::now());
        EXPECT_EQ(job.GetState(), c.state);
        EXPECT_EQ(job.Reason(), c.reason);
    }
}

} // namespace
