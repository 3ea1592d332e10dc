/*
 * Replays a fuzz script as the box's side of the serial port: StartArrival reads the length of
 * each arrival, Read hands out its bytes and records every read, and Write only counts. CountCall
 * runs on every port call and aborts a procedure that makes too many calls, or too many after the
 * stop flag is set. RunAgainstScript wires the box into a link context with zero timings, runs the
 * procedure and gathers what happened.
 */
#include "ScriptedBox.h"

#include "FuzzCheck.h"

#include "db/DatabaseImage.h"
#include "link/LinkContext.h"
#include "link/UdbTransfer.h"
#include "prep/HexScanner.h"

#include <algorithm>
#include <cstring>
#include <utility>

ScriptedBox::ScriptedBox(const uint8_t* script, size_t size, CStopFlag& stop)
    : m_Script(script), m_Size(size), m_Stop(stop) {}

void ScriptedBox::CountCall() {
    FUZZ_CHECK(++m_Calls <= MAX_CALLS);
    if (m_Stop.IsSet())
        FUZZ_CHECK(++m_CallsAfterStop <= CALLS_AFTER_STOP);
}

bool ScriptedBox::StartArrival() {
    // Fewer than three bytes cannot hold a length, so the script ends here; m_Pos stays at the
    // end, so every later read is silent.
    if (m_Size - m_Pos < LENGTH_BYTES) {
        m_Pos = m_Size;
        return false;
    }
    const uint8_t* p = m_Script + m_Pos;
    // The length is little-endian: bytes 2C 01 00 give 300, which is then cut to what remains of
    // the script.
    const size_t length =
        p[0] | (static_cast<size_t>(p[1]) << 8) | (static_cast<size_t>(p[2]) << 16);
    m_Pos += LENGTH_BYTES;
    m_Left = std::min(length, m_Size - m_Pos);
    m_InArrival = true;
    return true;
}

int ScriptedBox::Read(uint8_t* buffer, uint32_t length, uint32_t& received) {
    received = 0;
    CountCall();
    if (length == 0)
        return 1;
    if (!m_InArrival && !StartArrival()) {
        m_Reads.push_back({length, {}});
        // Cancellation is recorded only when Set returns true.
        if (++m_SilentReads >= SILENT_READS_BEFORE_CANCEL && m_Stop.Set())
            m_Cancelled = true;
        return 0;
    }
    const size_t n = std::min<size_t>(length, m_Left);
    if (n)
        std::memcpy(buffer, m_Script + m_Pos, n);
    m_Reads.push_back({length, std::vector<uint8_t>(m_Script + m_Pos, m_Script + m_Pos + n)});
    m_Pos += n;
    m_Left -= n;
    received = static_cast<uint32_t>(n);
    // A short read, including one on an empty arrival, ends the arrival, so the next read starts
    // on the next one.
    if (n < length) {
        m_InArrival = false;
        return 0;
    }
    return 1;
}

int ScriptedBox::Write(const uint8_t*, uint32_t length, uint32_t& written) {
    CountCall();
    written = length;
    m_BytesWritten += length;
    return 1;
}

std::vector<uint8_t> ScriptedBox::Encode(const std::vector<std::vector<uint8_t>>& arrivals) {
    std::vector<uint8_t> script;
    for (const auto& a : arrivals) {
        // A longer arrival cannot be written as one, and as two it would end a read early.
        FUZZ_CHECK(a.size() <= MAX_ARRIVAL);
        for (int i = 0; i < LENGTH_BYTES; ++i)
            script.push_back(static_cast<uint8_t>(a.size() >> (8 * i)));
        script.insert(script.end(), a.begin(), a.end());
    }
    return script;
}

ScriptedRun RunAgainstScript(LinkProcedure procedure, const uint8_t* script, size_t size,
                             const ScriptedRunOptions& options) {
    CStopFlag stop;
    ScriptedBox box(script, size, stop);
    ScriptedRun run;
    LinkReports reports;
    // Every report is recorded in order, so run.results shows reports that repeat or never come.
    reports.result = [&](bool success) {
        run.results.push_back(success);
        // Setting stop on the report makes CountCall start counting the calls that follow.
        if (!options.slowReceiver)
            stop.Set();
    };
    reports.close = [&] { ++run.closes; };
    LinkTiming timing;
    for (int* ms : {&timing.ioTimeoutMs, &timing.connectIoTimeoutMs, &timing.connectPauseMs,
                    &timing.reportPauseMs, &timing.finishPauseMs, &timing.tablePauseMs,
                    &timing.mainCrcPauseMs})
        *ms = 0;
    LinkContext ctx(box, stop, timing, reports);
    ctx.mainImage = HexImageReader(options.imageFile);
    ctx.size = options.size;
    // A database transfer works on the database in memory, as the commands give it: a download
    // sends its images, an upload's images go into memory once the procedure has ended.
    const bool upload = procedure == UploadUdbThread;
    DatabaseImages database = upload ? DatabaseImages{} : ImagesInMemory();
    ctx.database = &database;
    procedure(ctx);
    if (upload)
        StoreUploadedImages(database);
    run.cancelled = box.cancelled();
    run.reads = std::move(box.reads());
    run.bytesWritten = box.bytesWritten();
    return run;
}
