/*
 * Holds what one transfer job shares: the port, the stop flag, the timing and the report
 * callbacks, any of which may be empty. StopCheck and Report return true, and AwaitReply returns
 * false, only after a stop was seen and Finish has run, so a caller that gets that answer simply
 * returns. Image progress is kept per image and also as a running byte count across images for the
 * overall estimate.
 */
#include "link/LinkContext.h"

#include <algorithm>

LinkContext::LinkContext(CComm& comm, const CStopFlag& stop, const LinkTiming& timing,
                         LinkReports reports, const std::atomic<int>* claimed)
    : m_Comm(comm), m_Stop(stop), m_pClaimed(claimed), m_Timing(timing),
      m_Reports(std::move(reports)) {
    // From here on, the port's reads and writes end early when this job's stop is set.
    m_Comm.SetStopFlag(&m_Stop);
}

bool LinkContext::StopCheck() {
    if (!Stopped())
        return false;
    Finish();
    return true;
}

void LinkContext::Finish() {
    Sleep(m_Timing.finishPauseMs);
    if (m_Reports.close)
        m_Reports.close();
}

bool LinkContext::Report(bool success) {
    if (m_Reports.result)
        m_Reports.result(success);
    // The report pause comes before the stop check, so a stop set during the pause is seen at
    // once.
    Sleep(m_Timing.reportPauseMs);
    return StopCheck();
}

void LinkContext::Status(const std::string& text) {
    if (m_Reports.status)
        m_Reports.status(text);
}

void LinkContext::Range(int low, int high) {
    if (m_Reports.range)
        m_Reports.range(low, high);
}

void LinkContext::Position(int position) {
    if (m_Reports.position)
        m_Reports.position(position);
}

void LinkContext::Sleep(int milliseconds) {
    m_Stop.Wait(milliseconds);
}

// After `limit` failed attempts, each further one reports failure, and the loop goes on until a
// matching reply or a stop. With limit 3, the fourth failed read is the first failure report.
bool LinkContext::AwaitReply(uint8_t code, int limit, Packet& reply) {
    for (int attempt = 1;; ++attempt) {
        if (StopCheck())
            return false;
        uint32_t received = 0;
        m_Comm.Read(reply.data(), PACKET_SIZE, received);
        if (IsValidPacket(reply.data(), received) && reply[2] == code)
            return true;
        if (attempt > limit && Report(false))
            return false;
    }
}

void LinkContext::StartImage(ImageKind kind, uint32_t size) {
    // A transfer not begun with StartTransfer begins at this image, with this image's size as its
    // total.
    if (!m_TransferStarted)
        BeginTransfer(size);
    m_ImageBase = m_NextImageBase;
    // Images lie one after another in the overall count: a 1000-byte image followed by a 500-byte
    // one gives bases 0 and 1000.
    m_NextImageBase += size;
    m_ImageKind = kind;
    m_ImageSize = size;
    m_BlockCount = BlockCount(size);
    Range(0, static_cast<int>(m_BlockCount));
    Position(0);
    Status(ProgressLine(kind, size, 0));
    TransferDone(m_ImageBase);
}

void LinkContext::BlockDone(uint32_t blocksDone) {
    Position(static_cast<int>(blocksDone));
    // Integer percent of blocks sent: 3 of 4 blocks gives 75, and an image with no blocks stays at
    // 0.
    const int percent = m_BlockCount ? static_cast<int>(blocksDone * 100 / m_BlockCount) : 0;
    Status(ProgressLine(m_ImageKind, m_ImageSize, percent));
    const uint64_t bytes = static_cast<uint64_t>(blocksDone) * BLOCK_DATA_SIZE;
    // The last block is padded, so blocks times block size can pass the image size; the clamp
    // keeps the overall count at the image's end.
    TransferDone(m_ImageBase + std::min<uint64_t>(bytes, m_ImageSize));
}

void LinkContext::BeginTransfer(uint64_t totalBytes) {
    m_TransferStarted = true;
    m_ImageBase = m_NextImageBase = 0;
    m_Estimate.Start(totalBytes);
}

// For callers that know the total over several images. It resets the base, so the images that
// follow count from 0, and reports 0 bytes done.
void LinkContext::StartTransfer(uint64_t totalBytes) {
    BeginTransfer(totalBytes);
    TransferDone(0);
}

void LinkContext::TransferDone(uint64_t bytes) {
    if (m_Reports.overall)
        m_Reports.overall(m_Estimate.Update(bytes));
}
