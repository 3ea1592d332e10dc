/*
 * Runs the box's single loop. Each pass delivers input that is due, lets the protocol tick, writes
 * output, checks for a hang-up, and then ppoll()s until the earliest of the input, output,
 * protocol and quiet-period times. Input waits in `m_in` and is released by ByteClock counts since
 * `m_inStart`. Output waits as Chunks, whose pauses become `m_notBefore` and whose bytes leave in
 * slices that the clock allows since `m_outStart`. A poll hang-up marks the line down and drops
 * queued output; read and write errors start a short quiet period before the line is polled again.
 */
#include "LinePump.h"

#include "StopSignal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {

// Stop reading while this much is still on its way to the protocol or waiting to be sent:
// the kernel's buffer then holds the PC back, as a real line's speed would.
constexpr size_t MAX_PENDING_INPUT = 64 * 1024;
// Once this much output is queued, `canRead` stops reading, so a PC that floods the box is held
// back by the kernel.
constexpr size_t MAX_QUEUED_OUTPUT = 32 * 1024 * 1024;
constexpr size_t READ_CHUNK = 4096;
// Paced output leaves in slices of this size, so the box does not wake for every byte.
constexpr uint64_t SEND_SLICE = 64;
constexpr auto LINE_RETRY = std::chrono::milliseconds(20);
constexpr auto HANGUP_DRAIN_LIMIT = std::chrono::milliseconds(2000);

// A missing time means "no deadline", so the other one wins.
std::optional<SimTime> Earliest(std::optional<SimTime> a, std::optional<SimTime> b) {
    if (!a)
        return b;
    if (!b)
        return a;
    return std::min(*a, *b);
}

} // namespace

LinePump::LinePump(SerialLine& line, EventLog& log, uint32_t baud,
                   std::optional<uint64_t> hangupAfter)
    : m_line(line), m_log(log), m_baud(baud), m_clock(baud), m_hangupAfter(hangupAfter) {}

// A chunk with no bytes but a pause is kept, because it delays everything queued after it.
void LinePump::send(std::vector<uint8_t> bytes, std::chrono::milliseconds pause) {
    if (bytes.empty() && pause.count() == 0)
        return;
    m_outQueued += bytes.size();
    m_out.push_back(Chunk{std::move(bytes), 0, pause});
}

int LinePump::run(BoxInput& protocol) {
    for (;;) {
        if (StopSignal::requested()) {
            m_log.line("stop signal");
            return 0;
        }
        SimTime now = SimClock::now();
        deliverArrived(protocol, now);
        protocol.tick(now);
        writeLine(now);
        // Checked after `writeLine`, so bytes up to the hang-up limit leave before the line is
        // closed.
        if (hangupDue()) {
            if (m_hangupNow)
                m_log.line("hang up after %llu bytes", static_cast<unsigned long long>(m_sent));
            else
                m_log.line("fault hangup after %llu bytes",
                           static_cast<unsigned long long>(m_sent));
            m_line.hangUp(HANGUP_DRAIN_LIMIT);
            return 0;
        }

        std::optional<SimTime> wake = Earliest(nextInputTime(protocol), nextOutputTime());
        wake = Earliest(wake, protocol.deadline());
        // During a quiet period the fd is set to -1, which ppoll ignores, so the call only sleeps
        // until `wake`.
        const bool quiet = now < m_quietUntil;
        if (quiet)
            wake = Earliest(wake, m_quietUntil);

        pollfd pfd = {};
        pfd.fd = quiet ? -1 : m_line.fd();
        if (canRead())
            pfd.events |= POLLIN;
        if (m_waitWritable)
            pfd.events |= POLLOUT;
        timespec timeout = {};
        if (wake) {
            // A wake time already past is clamped to a zero timeout, so ppoll returns at once
            // instead of getting a negative span.
            const auto wait = std::max(std::chrono::nanoseconds(0), *wake - now);
            timeout.tv_sec = static_cast<time_t>(wait.count() / 1'000'000'000);
            timeout.tv_nsec = static_cast<long>(wait.count() % 1'000'000'000);
        }
        // An EINTR restarts the loop, whose first step checks for a stop request.
        const int ready = ppoll(&pfd, 1, wake ? &timeout : nullptr, &StopSignal::waitMask());
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            m_log.line("line error: %s", std::strerror(errno));
            return 1;
        }
        // Nothing was polled, so only the timeout ended the wait.
        if (pfd.fd < 0)
            continue;
        now = SimClock::now();
        if (ready > 0 && (pfd.revents & POLLHUP)) {
            // What the PC sent before it closed the port is still there to read.
            if (pfd.revents & POLLIN)
                readLine(protocol, now);
            else
                m_quietUntil = now + LINE_RETRY;
            lineDown(now);
            continue;
        }
        // Any poll result without POLLHUP on the real fd, a timeout included, means a PC has the
        // port open.
        if (!m_lineUp) {
            m_lineUp = true;
            m_log.line("line up");
        }
        if (ready == 0)
            continue;
        // Clearing this lets `writeLine` try the blocked write again on the next pass.
        if (pfd.revents & POLLOUT)
            m_waitWritable = false;
        if (pfd.revents & POLLIN)
            readLine(protocol, now);
        else if (pfd.revents & (POLLERR | POLLNVAL))
            m_quietUntil = now + LINE_RETRY;
    }
}

void LinePump::lineDown(SimTime) {
    if (m_lineUp)
        m_log.line("line down");
    m_lineUp = false;
    m_waitWritable = false;
    dropOutput();
}

void LinePump::dropOutput() {
    if (m_out.empty())
        return;
    m_log.line("line down: dropped %zu bytes", m_outQueued);
    m_out.clear();
    m_outQueued = 0;
    m_outActive = false;
}

// Both limits leave POLLIN out of the poll, so unread bytes stay in the kernel.
bool LinePump::canRead() const {
    return m_in.size() < MAX_PENDING_INPUT && m_outQueued < MAX_QUEUED_OUTPUT;
}

void LinePump::readLine(BoxInput& protocol, SimTime now) {
    uint8_t buffer[READ_CHUNK];
    // The room left under MAX_PENDING_INPUT, capped at READ_CHUNK. For example, with 63000 bytes
    // pending the room is 2536. At least one byte is always read so that a hang-up can still be
    // seen.
    const size_t room =
        std::min(READ_CHUNK, MAX_PENDING_INPUT - std::min(MAX_PENDING_INPUT, m_in.size()));
    const ssize_t n = ::read(m_line.fd(), buffer, std::max<size_t>(room, 1));
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    // End of file, or an error other than EAGAIN and EINTR, backs off for LINE_RETRY.
    if (n <= 0) {
        m_quietUntil = now + LINE_RETRY;
        return;
    }
    const size_t count = static_cast<size_t>(n);
    // Without pacing, bytes reach the protocol as soon as they are read.
    if (m_baud == 0) {
        protocol.receive(buffer, count, now);
        return;
    }
    // Bytes already on their way keep their places; new ones queue behind them, or start a
    // fresh schedule when the line has gone quiet.
    deliverArrived(protocol, now);
    if (m_in.empty()) {
        m_inStart = now;
        m_inDelivered = 0;
    }
    m_in.insert(m_in.end(), buffer, buffer + count);
    deliverArrived(protocol, now);
}

void LinePump::deliverArrived(BoxInput& protocol, SimTime now) {
    if (m_in.empty())
        return;
    // Counts the bytes the line would have carried since the schedule began. For example, if 10
    // have arrived and 7 were delivered, 3 go now.
    const uint64_t arrived = m_clock.bytesIn(now - m_inStart);
    if (arrived <= m_inDelivered)
        return;
    const size_t count =
        static_cast<size_t>(std::min<uint64_t>(arrived - m_inDelivered, m_in.size()));
    const std::vector<uint8_t> bytes(m_in.begin(), m_in.begin() + static_cast<ptrdiff_t>(count));
    m_in.erase(m_in.begin(), m_in.begin() + static_cast<ptrdiff_t>(count));
    m_inDelivered += count;
    protocol.receive(bytes.data(), bytes.size(), now);
}

// Wakes when the protocol's wanted count has arrived, at least one byte, rather than once per
// byte. For example, with 7 delivered and 5 wanted, it wakes at `m_inStart` + duration(12).
std::optional<SimTime> LinePump::nextInputTime(const BoxInput& protocol) const {
    if (m_in.empty())
        return std::nullopt;
    const uint64_t wanted = std::min<uint64_t>(protocol.bytesWanted(), m_in.size());
    return m_inStart + m_clock.duration(m_inDelivered + std::max<uint64_t>(wanted, 1));
}

// The time the last byte written in the current schedule finishes on the line.
SimTime LinePump::lineFreeAt() const {
    return m_outStart + m_clock.duration(m_outIndex);
}

// Returns no time while waiting for POLLOUT, because poll wakes the loop then. A pending pause
// returns now so that `writeLine` turns it into `m_notBefore`. Otherwise it wakes when a full
// slice fits, or the whole queue if that is smaller.
std::optional<SimTime> LinePump::nextOutputTime() const {
    if (m_out.empty() || m_waitWritable)
        return std::nullopt;
    const Chunk& head = m_out.front();
    if (head.pause.count() > 0)
        return SimClock::now();
    if (SimClock::now() < m_notBefore)
        return m_notBefore;
    if (m_baud == 0 || !m_outActive)
        return SimClock::now();
    const uint64_t slice = std::min<uint64_t>(SEND_SLICE, m_outQueued);
    return m_outStart + m_clock.duration(m_outIndex + std::max<uint64_t>(slice, 1));
}

void LinePump::writeLine(SimTime now) {
    if (!m_lineUp)
        dropOutput();
    while (!m_out.empty() && !m_waitWritable && !hangupDue()) {
        Chunk& head = m_out.front();
        // A pause starts only after the current time, any earlier pause, and the last byte of the
        // running schedule. It is used once, then the schedule ends, so the next bytes start a
        // fresh one.
        if (head.pause.count() > 0) {
            SimTime free = std::max(now, m_notBefore);
            if (m_baud != 0 && m_outActive)
                free = std::max(free, lineFreeAt());
            m_notBefore = free + head.pause;
            head.pause = std::chrono::milliseconds(0);
            m_outActive = false;
        }
        if (now < m_notBefore)
            return;
        // Pause-only or fully written chunks are removed here.
        if (head.offset == head.bytes.size()) {
            m_out.pop_front();
            continue;
        }
        // A new schedule starts when the pause ends, or now if that is later.
        if (m_baud != 0 && !m_outActive) {
            m_outStart = std::max(now, m_notBefore);
            m_outIndex = 0;
            m_outActive = true;
        }

        uint64_t allowed = head.bytes.size() - head.offset;
        if (m_baud != 0) {
            // The loop waits until the clock allows a whole slice. For example, with 100 bytes
            // queued it waits for 64; with 10 queued it waits for 10.
            const uint64_t onLine = m_clock.bytesIn(now - m_outStart);
            const uint64_t may = onLine > m_outIndex ? onLine - m_outIndex : 0;
            if (may < std::min<uint64_t>(SEND_SLICE, m_outQueued))
                return;
            allowed = std::min(allowed, may);
        }
        // The loop condition guarantees `m_sent` is below the limit, so this cannot underflow, and
        // writing stops exactly at the hang-up point.
        if (m_hangupAfter)
            allowed = std::min(allowed, *m_hangupAfter - m_sent);

        const ssize_t n =
            ::write(m_line.fd(), head.bytes.data() + head.offset, static_cast<size_t>(allowed));
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                // EAGAIN waits for POLLOUT. EINTR leaves the flag clear, so the next pass retries.
                m_waitWritable = errno == EAGAIN;
                return;
            }
            // The far end is gone: what is on the line now is lost, as on a real cable.
            m_log.line("line error: %s", std::strerror(errno));
            m_lineUp = false;
            m_quietUntil = now + LINE_RETRY;
            dropOutput();
            return;
        }
        const size_t written = static_cast<size_t>(n);
        head.offset += written;
        m_outQueued -= written;
        m_outIndex += written;
        m_sent += written;
        if (head.offset == head.bytes.size())
            m_out.pop_front();
    }
    if (m_out.empty() && m_baud != 0 && m_outActive) {
        // Keep the schedule's end: the next send cannot start before the last byte left.
        m_notBefore = std::max(m_notBefore, lineFreeAt());
        m_outActive = false;
    }
}
