/*
 * Counts whole blocks over the run. At the block a configured fault names, it turns cut off for
 * good, logs the cut, and hangs up the line for the hang-up kind.
 */
#include "BlockCut.h"

BlockCut::BlockCut(const FaultSet& faults, EventLog& log, BoxOutput& output)
    : m_fault(faults.blockCut()), m_log(log), m_output(output) {}

bool BlockCut::taken(const std::string& what) {
    if (m_active)
        return true;
    ++m_blocks;
    // Example: with the fault at block 3, the third call cuts. Every later call returns at the
    // check above without counting.
    if (!m_fault || m_blocks != m_fault->first)
        return false;
    m_active = true;
    const bool hangup = m_fault->kind == FaultKind::HangupAfterBlock;
    m_log.line("fault %s after block %llu (%s): the box takes and sends nothing more",
               hangup ? "hangup" : "silence", static_cast<unsigned long long>(m_blocks),
               what.c_str());
    if (hangup)
        m_output.hangUp();
    return true;
}

void BlockCut::drop(size_t bytes) {
    if (m_dropNoted || bytes == 0)
        return;
    m_dropNoted = true;
    m_log.line("cut off: dropping what arrives");
}
