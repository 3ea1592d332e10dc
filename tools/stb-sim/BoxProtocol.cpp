/*
 * Runs the box's packet protocol. receive() appends bytes to m_buffer, and process() alternates
 * two steps: stepIdle() hunts for a valid command packet and dispatches it through kCommands,
 * while stepTransfer() takes the blocks and closing packet of a transfer in progress. A W command
 * walks the five tables in order through beginTable(), finishTable() and finishDownload(); an
 * image command goes through handleImage() and finishImage(); a V command answers with sizes and
 * then sends the held tables. Every reply passes sendReply(), which applies the configured faults,
 * and BlockCut counts every received block. m_start marks how much of m_buffer is consumed.
 */
#include "BoxProtocol.h"

#include "BoxIdentity.h"

#include "common/Endian.h"
#include "db/Database.h"
#include "db/TransponderIndex.h"
#include "db/UdbFile.h"
#include "link/Crc.h"

#include <algorithm>

namespace {

// The PC never looks at the first two bytes of a reply; these are the box's habit.
constexpr uint8_t HDR_REPLY0 = 0x01;
constexpr uint8_t HDR_REPLY1 = 0x22;
constexpr uint8_t REPLY_WRONG = 'x';
constexpr size_t SHORT_BLOCK_BYTES = 1000;
constexpr int SIZES_OFFSET = PACKET_PAYLOAD_OFFSET;
constexpr int IMAGE_SIZE_OFFSET = PACKET_PAYLOAD_OFFSET;
constexpr int IMAGE_CRC_OFFSET = PACKET_PAYLOAD_OFFSET;
constexpr int MAIN_IMAGE_TAG_OFFSET = 7;

// Only visible ASCII prints as itself; space, control and high bytes are shown in hex, so a log
// line never carries an unreadable byte.
std::string LetterName(uint8_t letter) {
    if (letter > 0x20 && letter < 0x7F)
        return std::string(1, static_cast<char>(letter));
    return Format("0x%02X", letter);
}

unsigned long long Ull(uint64_t value) {
    return static_cast<unsigned long long>(value);
}

} // namespace

// A handler runs only when both the letter and the second header byte match its entry.
const BoxProtocol::Command BoxProtocol::kCommands[] = {
    {CMD_CONNECT, HDR_QUERY, &BoxProtocol::handleConnect},
    {CMD_UPLOAD_UDB, HDR_QUERY, &BoxProtocol::handleUpload},
    {CMD_DOWNLOAD_UDB, HDR_ACTION, &BoxProtocol::handleDownload},
    {CMD_MAIN_IMAGE, HDR_ACTION, &BoxProtocol::handleImage},
    {CMD_CAS_KEY, HDR_ACTION, &BoxProtocol::handleImage},
    {CMD_NEOTION, HDR_ACTION, &BoxProtocol::handleImage},
    {CMD_BACKGROUND, HDR_ACTION, &BoxProtocol::handleImage},
};

BoxProtocol::BoxProtocol(const BoxSettings& settings, EventLog& log, BoxOutput& output)
    : m_settings(settings), m_log(log), m_output(output), m_cut(settings.faults, log, output) {}

void BoxProtocol::receive(const uint8_t* data, size_t size, SimTime now) {
    if (size == 0)
        return;
    // Once cut off, arriving bytes are not even buffered, and m_lastActivity stays where it was.
    if (m_cut.active()) {
        m_cut.drop(size);
        return;
    }
    m_now = now;
    m_lastActivity = std::max(m_lastActivity, now);
    m_buffer.insert(m_buffer.end(), data, data + size);
    process();
}

void BoxProtocol::tick(SimTime now) {
    m_now = now;
    // Idle never times out. Otherwise frameTimeout counts from the later of the last arrival and
    // the end of the last reply's pause.
    if (m_state == State::Idle || now - m_lastActivity < m_settings.frameTimeout)
        return;
    // The block logged is the one still awaited, hence m_blocksReceived + 1.
    if (m_state == State::Blocks)
        m_log.line("timeout %s block %u of %u", m_what.c_str(), m_blocksReceived + 1,
                   m_blocksWanted);
    else
        m_log.line("timeout %s %s", m_what.c_str(), closeName());
    // The partial frame is stale: whatever comes next starts afresh.
    m_buffer.clear();
    m_start = 0;
    backToIdle();
}

size_t BoxProtocol::bytesWanted() const {
    const size_t avail = m_buffer.size() - m_start;
    size_t frame = PACKET_SIZE;
    // During a block transfer the next frame is block-sized, unless it starts like a command
    // packet, which may abandon or close the transfer and is packet-sized.
    if (m_state == State::Blocks && !(avail > 0 && m_buffer[m_start] == HDR_COMMAND))
        frame = BLOCK_SIZE;
    // At least 1, as the interface requires, even when a whole frame is already buffered.
    return avail < frame ? frame - avail : 1;
}

std::optional<SimTime> BoxProtocol::deadline() const {
    if (m_state == State::Idle)
        return std::nullopt;
    return m_lastActivity + m_settings.frameTimeout;
}

void BoxProtocol::process() {
    // Each step returns true only after consuming bytes or changing state, so the loop ends once
    // the buffer holds less than the next frame needs, or at a cut.
    for (;;) {
        const bool progressed = m_state == State::Idle ? stepIdle() : stepTransfer();
        if (!progressed)
            break;
    }
    // After a cut, the unconsumed bytes are dropped and any transfer in progress is discarded.
    if (m_cut.active()) {
        m_cut.drop(m_buffer.size() - m_start);
        m_buffer.clear();
        m_start = 0;
        backToIdle();
        return;
    }
    // Consumed bytes are erased once per call rather than once per frame; a partial frame stays at
    // the front for the next receive().
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<ptrdiff_t>(m_start));
    m_start = 0;
}

bool BoxProtocol::stepIdle() {
    const uint8_t* begin = m_buffer.data() + m_start;
    const uint8_t* end = m_buffer.data() + m_buffer.size();
    // Only the first header byte of a command can start one: everything before the next such
    // byte goes at once, which keeps a stream of garbage cheap.
    const uint8_t* head = std::find(begin, end, HDR_COMMAND);
    // Bytes before the header byte are consumed and counted as skipped. The header byte itself
    // stays until a full packet is there to check.
    m_skipped += static_cast<uint64_t>(head - begin);
    m_start += static_cast<size_t>(head - begin);
    if (end - head < PACKET_SIZE)
        return false;
    // An invalid packet drops only its first byte, because a real packet may begin inside the
    // rejected bytes. Example: a stray header byte just before a real packet; dropping a whole
    // packet length would also drop the real packet's start.
    if (!IsValidPacket(head, PACKET_SIZE)) {
        ++m_skipped;
        ++m_start;
        return true;
    }
    Packet packet;
    std::copy(head, head + PACKET_SIZE, packet.begin());
    m_start += PACKET_SIZE;
    // The skipped count is logged once, just before the packet that ended the run of noise.
    if (m_skipped != 0) {
        m_log.line("skip %llu bytes", Ull(m_skipped));
        m_skipped = 0;
    }
    dispatch(packet.data());
    return true;
}

bool BoxProtocol::stepTransfer() {
    const size_t avail = m_buffer.size() - m_start;
    const uint8_t* frame = m_buffer.data() + m_start;
    // Blocks and end packets start with 0x11: a valid command here means the PC gave up on
    // this transfer and started something else, unless it is the one that closes it.
    if (avail > 0 && frame[0] == HDR_COMMAND) {
        if (avail < PACKET_SIZE)
            return false;
        if (IsValidPacket(frame, PACKET_SIZE) && !closesTransfer(frame)) {
            m_log.line("abandon %s: a command arrived", m_what.c_str());
            backToIdle();
            return true;
        }
    }
    // Anything that is not such a command is judged as a block or closing packet, and their header
    // checks refuse what does not fit.
    if (m_state == State::Blocks)
        return avail >= BLOCK_SIZE && takeBlock(frame);
    return avail >= PACKET_SIZE && takeClose(frame);
}

bool BoxProtocol::closesTransfer(const uint8_t* packet) const {
    // Only the main image closes with a command packet. In Close state, an action packet with the
    // image's letter is its CRC packet, not a new command.
    return m_state == State::Close && m_boxImage && m_boxImage->close == ImageClose::CrcCommand &&
           packet[1] == HDR_ACTION && packet[2] == m_kind;
}

const char* BoxProtocol::closeName() const {
    if (m_boxImage && m_boxImage->close == ImageClose::CrcCommand)
        return "crc packet";
    return "end packet";
}

std::vector<uint8_t>& BoxProtocol::receiving() {
    // Images collect in m_image; tables collect in their slot of m_images, chosen by m_table.
    return m_boxImage ? m_image : m_images[static_cast<size_t>(m_table)];
}

bool BoxProtocol::takeBlock(const uint8_t* frame) {
    // A wrong header ends the transfer without consuming the frame, so stepIdle() then scans those
    // bytes for a command.
    if (frame[0] != HDR_IMAGE || frame[1] != HDR_ACTION || frame[2] != m_kind) {
        m_log.line("refuse %s block %u header %02X %02X %02X", m_what.c_str(), m_blocksReceived + 1,
                   frame[0], frame[1], frame[2]);
        backToIdle();
        return true;
    }
    std::vector<uint8_t>& image = receiving();
    // The full BLOCK_DATA_SIZE is appended even for the last block; the finish step trims the
    // padding back to the announced size.
    image.insert(image.end(), frame + BLOCK_DATA_OFFSET,
                 frame + BLOCK_DATA_OFFSET + BLOCK_DATA_SIZE);
    m_start += BLOCK_SIZE;
    if (++m_blocksReceived == m_blocksWanted)
        m_state = State::Close;
    // The block is kept even when it triggers the cut. Returning false stops process(), which then
    // drops the rest and discards the transfer.
    return !m_cut.taken(Format("%s block %u", m_what.c_str(), m_blocksReceived));
}

bool BoxProtocol::takeClose(const uint8_t* frame) {
    if (!IsValidPacket(frame, PACKET_SIZE)) {
        m_log.line("refuse %s %s: packet crc", m_what.c_str(), closeName());
        backToIdle();
        return true;
    }
    // The closing packet's first header byte depends on how the image closes. Tables always close
    // with an end packet, since m_boxImage is null for them.
    const bool byCommand = m_boxImage && m_boxImage->close == ImageClose::CrcCommand;
    const uint8_t header0 = byCommand ? HDR_COMMAND : HDR_IMAGE;
    if (frame[0] != header0 || frame[1] != HDR_ACTION || frame[2] != m_kind) {
        m_log.line("refuse %s %s header %02X %02X %02X", m_what.c_str(), closeName(), frame[0],
                   frame[1], frame[2]);
        backToIdle();
        return true;
    }
    const uint32_t expected = ReadU32LE(frame + IMAGE_CRC_OFFSET);
    m_start += PACKET_SIZE;
    if (m_boxImage)
        finishImage(expected);
    else
        finishTable(expected);
    return true;
}

void BoxProtocol::finishTable(uint32_t expectedCrc) {
    std::vector<uint8_t>& image = m_images[static_cast<size_t>(m_table)];
    // Trims the last block's padding, so the table is exactly as long as the W command announced.
    image.resize(m_sizes[static_cast<size_t>(m_table)]);
    const uint32_t crc = CalcCrc(image.data(), image.size());
    // A bad CRC abandons the whole download without a reply; backToIdle() also discards the tables
    // already received.
    if (crc != expectedCrc) {
        m_log.line("recv table %d blocks %u crc bad image %08X end packet %08X", m_table,
                   m_blocksReceived, crc, expectedCrc);
        backToIdle();
        return;
    }
    m_log.line("recv table %d blocks %u crc ok", m_table, m_blocksReceived);
    // The system-config table ends the download; any other table moves on to the next, which may
    // skip empty ones.
    if (m_table == TABLE_SYS_CONFIG)
        finishDownload();
    else
        beginTable(m_table + 1);
}

void BoxProtocol::dispatch(const uint8_t* packet) {
    const uint8_t letter = packet[2];
    for (const Command& command : kCommands) {
        if (command.letter != letter)
            continue;
        // A known letter with the wrong second header byte is only logged; no other entry is
        // tried.
        if (packet[1] != command.header1) {
            m_log.line("recv %s header %u %u ignored", LetterName(letter).c_str(), packet[0],
                       packet[1]);
            return;
        }
        (this->*command.handle)(packet);
        return;
    }
    m_log.line("recv %s ignored", LetterName(letter).c_str());
}

void BoxProtocol::handleConnect(const uint8_t*) {
    m_log.line("recv P");
    sendReply(MakeIdentityReply(m_settings), "send reply s");
}

void BoxProtocol::handleUpload(const uint8_t*) {
    m_log.line("recv V");
    const FaultSet& faults = m_settings.faults;
    std::array<std::vector<uint8_t>, TABLE_COUNT> images;
    Packet reply = MakePacket(HDR_REPLY0, HDR_REPLY1, REPLY_SIZES);
    for (int t = 0; t < TABLE_COUNT; ++t) {
        std::vector<uint8_t>& image = images[static_cast<size_t>(t)];
        image = HeldTableImage(t);
        // A faulted size resizes the image: a larger size pads with zero bytes, a smaller one
        // truncates, and the PC is told the faulted size. Table t's size goes at SIZES_OFFSET +
        // 4t, so table 2's starts 8 bytes in.
        if (const std::optional<uint32_t> size = faults.announcedSize(t)) {
            m_log.line("fault size table %d bytes %u", t, *size);
            image.resize(*size, 0);
        }
        PutU32(reply, SIZES_OFFSET + 4 * t, static_cast<uint32_t>(image.size()));
    }
    const std::string what =
        Format("send V sizes %zu %zu %zu %zu %zu", images[0].size(), images[1].size(),
               images[2].size(), images[3].size(), images[4].size());
    // When the sizes reply is not sent (silence fault or cut), no table follows.
    if (!sendReply(reply, what))
        return;

    for (int t = 0; t < TABLE_COUNT; ++t) {
        const std::vector<uint8_t>& image = images[static_cast<size_t>(t)];
        // An empty table sends nothing at all, not even an end packet.
        if (image.empty())
            continue;
        const uint32_t size = static_cast<uint32_t>(image.size());
        const uint32_t blocks = BlockCount(size);
        std::vector<uint8_t> frames;
        frames.reserve(static_cast<size_t>(blocks) * BLOCK_SIZE + PACKET_SIZE);
        for (uint32_t k = 0; k < blocks; ++k) {
            const DataBlock block = MakeDataBlock(static_cast<uint8_t>(t), image.data(), size, k);
            // The short-block fault sends the blocks so far plus the first 1000 bytes of the last
            // block, then ends the whole upload, so later tables never go out.
            if (k + 1 == blocks && faults.cutsTable(t)) {
                frames.insert(frames.end(), block.begin(), block.begin() + SHORT_BLOCK_BYTES);
                m_log.line("fault short-block table %d block %u cut to %zu bytes", t, k + 1,
                           SHORT_BLOCK_BYTES);
                m_output.send(std::move(frames), std::chrono::milliseconds(0));
                return;
            }
            frames.insert(frames.end(), block.begin(), block.end());
        }
        uint32_t crc = CalcCrc(image.data(), size);
        // Flipping the lowest bit of the CRC in the end packet leaves the data intact but makes
        // the PC's check fail.
        if (faults.damagesTableCrc(t)) {
            crc ^= 0x00000001u;
            m_log.line("fault table-crc table %d", t);
        }
        const Packet end = MakeEndPacket(static_cast<uint8_t>(t), crc);
        frames.insert(frames.end(), end.begin(), end.end());
        m_log.line("send table %d size %u blocks %u crc %08X", t, size, blocks, crc);
        // A table's blocks and end packet go out as one send with no pause and bypass sendReply(),
        // so the reply faults and the reply count apply only to the sizes packet.
        m_output.send(std::move(frames), std::chrono::milliseconds(0));
    }
}

void BoxProtocol::handleDownload(const uint8_t* packet) {
    for (int t = 0; t < TABLE_COUNT; ++t)
        m_sizes[static_cast<size_t>(t)] = GetU32(packet, SIZES_OFFSET + 4 * t);
    m_log.line("recv W sizes %u %u %u %u %u", m_sizes[0], m_sizes[1], m_sizes[2], m_sizes[3],
               m_sizes[4]);
    beginTable(0);
}

void BoxProtocol::handleImage(const uint8_t* packet) {
    const uint8_t letter = packet[2];
    const BoxImage* kind = FindBoxImage(letter);
    if (!kind)
        return;
    const std::string name = LetterName(letter);
    // For the CAS key, bytes 7-26 hold its file name. For the main image, bytes 7-8 hold a
    // little-endian tag instead.
    const uint32_t size = GetU32(packet, IMAGE_SIZE_OFFSET);
    std::string file;
    if (kind->fileName) {
        file = kind->fileName;
        m_log.line("recv %s size %u", name.c_str(), size);
    } else {
        file = CasKeyFileName(packet + CAS_NAME_OFFSET);
        m_log.line("recv %s size %u name \"%s\"", name.c_str(), size,
                   CasKeyNameText(packet + CAS_NAME_OFFSET).c_str());
    }
    // Every refusal here, and the no-ready fault, leaves the state untouched: the box stays idle
    // and sends no q.
    if (kind->close == ImageClose::CrcCommand) {
        const uint16_t tag = ReadU16LE(packet + MAIN_IMAGE_TAG_OFFSET);
        if (tag != MAIN_IMAGE_TAG) {
            m_log.line("refuse %s tag %04X: not %04X", name.c_str(), tag, MAIN_IMAGE_TAG);
            return;
        }
    }
    if (size > MAX_IMAGE_SIZE) {
        m_log.line("refuse %s size %u: above the limit of %u bytes", name.c_str(), size,
                   MAX_IMAGE_SIZE);
        return;
    }
    if (m_settings.faults.withholdsReady(letter)) {
        m_log.line("fault no-ready %s: q not sent", name.c_str());
        return;
    }

    m_boxImage = kind;
    m_kind = letter;
    m_what = name;
    m_imageSize = size;
    m_imageFile = file;
    m_image.clear();
    m_blocksWanted = BlockCount(size);
    m_blocksReceived = 0;
    // A size of 0 means no blocks, so the transfer goes straight to waiting for its closing
    // packet.
    m_state = m_blocksWanted ? State::Blocks : State::Close;
    sendReply(MakePacket(HDR_REPLY0, HDR_REPLY1, REPLY_READY), "send q " + name);
}

void BoxProtocol::finishImage(uint32_t expectedCrc) {
    const uint8_t letter = m_kind;
    const FaultSet& faults = m_settings.faults;
    // Resizing trims the last block's padding to the size the command announced.
    m_image.resize(m_imageSize);
    uint32_t crc = CalcCrc(m_image.data(), m_image.size());
    // Flipping the lowest bit of the computed CRC makes a correct image fail the comparison.
    if (faults.damagesImageCrc(letter)) {
        m_log.line("fault bad-image-crc %s", m_what.c_str());
        crc ^= 0x00000001u;
    }
    if (crc != expectedCrc) {
        m_log.line("recv %s blocks %u crc bad image %08X %s %08X", m_what.c_str(), m_blocksReceived,
                   crc, closeName(), expectedCrc);
        backToIdle();
        return;
    }
    m_log.line("recv %s blocks %u crc ok", m_what.c_str(), m_blocksReceived);
    // Name, file and data are taken out before backToIdle(), which clears m_image and gives back
    // its memory.
    const std::string name = m_what;
    const std::string file = m_imageFile;
    const std::vector<uint8_t> image = std::move(m_image);
    backToIdle();

    // With other-final, the image is dropped and x is sent instead of r.
    if (faults.endsWithOtherCode(letter)) {
        m_log.line("fault other-final %s: not stored", name.c_str());
        sendReply(MakePacket(HDR_REPLY0, HDR_REPLY1, REPLY_WRONG), "send x");
        return;
    }
    // A box that cannot write its flash does not claim it did.
    if (!StoreImage(m_settings, m_log, file, image))
        return;
    if (faults.withholdsStored(letter)) {
        m_log.line("fault no-stored %s: r not sent", name.c_str());
        return;
    }
    sendReply(MakePacket(HDR_REPLY0, HDR_REPLY1, REPLY_STORED), "send r");
}

void BoxProtocol::beginTable(int table) {
    m_boxImage = nullptr;
    // Each table gets its q before its blocks. Empty tables 2 and 3 get their q and are skipped
    // within the same call. Example: with tables 2 and 3 at size 0, beginTable(2) sends q for
    // tables 2, 3 and 4, then waits for table 4's blocks.
    for (int t = table; t < TABLE_COUNT; ++t) {
        const uint32_t size = m_sizes[static_cast<size_t>(t)];
        m_table = t;
        m_kind = static_cast<uint8_t>(t);
        m_what = Format("table %d", t);
        const std::string problem = CheckTableSize(t, size);
        // A size that CheckTableSize objects to ends the download without a reply.
        if (!problem.empty()) {
            m_log.line("refuse table %d size %u: %s", t, size, problem.c_str());
            backToIdle();
            return;
        }
        sendReply(MakePacket(HDR_REPLY0, HDR_REPLY1, REPLY_READY), Format("send q table %d", t));
        std::vector<uint8_t>& image = m_images[static_cast<size_t>(t)];
        image.clear();
        // The PC sends nothing at all for an empty channel list; an empty satellite or
        // transponder table still comes as its end packet.
        if ((t == 2 || t == 3) && size == 0) {
            m_log.line("skip table %d empty", t);
            continue;
        }
        m_blocksWanted = BlockCount(size);
        m_blocksReceived = 0;
        image.reserve(static_cast<size_t>(m_blocksWanted) * BLOCK_DATA_SIZE);
        // A zero size for any other table still expects its end packet, reached at once through
        // Close.
        m_state = m_blocksWanted ? State::Blocks : State::Close;
        return;
    }
    finishDownload();
}

void BoxProtocol::finishDownload() {
    for (int t = 0; t < TABLE_COUNT; ++t) {
        std::vector<uint8_t>& image = m_images[static_cast<size_t>(t)];
        // The middle byte of the table, so a record in the middle is the one that differs.
        if (m_settings.faults.flipsStoredTable(t) && !image.empty()) {
            image[image.size() / 2] ^= 0x5A;
            m_log.line("fault store-flip: table %d byte %zu changed", t, image.size() / 2);
        }
        // All five tables are handed over, empty ones included, before the transponder index is
        // rebuilt from the new satellite count.
        HoldTableImage(t, image);
    }
    RebuildTransponderIndex(g_SatCount);
    SetFixedText(g_FileDataVer, m_settings.dataVersion);
    SetFixedText(g_CurDataVer, m_settings.dataVersion);
    g_DataVerSource = 1;
    m_log.line("hold sats %u tps %u tv %u radio %u", g_SatCount, g_TpCount,
               g_ChCount[ID_CH_TV_SERVICE], g_ChCount[ID_CH_RADIO_SERVICE]);
    if (!m_settings.outDir.empty()) {
        const CResult<UdbStored> stored = StoreUdbFile(m_settings.outDir + "/downloaded.UDB");
        if (stored)
            m_log.line("stored downloaded.UDB");
        else
            m_log.line("store failed downloaded.UDB: %s", stored.Error().Text().c_str());
    }
    // The box is idle before the reply goes out, so the PC's next command is parsed from scratch.
    backToIdle();
    sendReply(MakePacket(HDR_REPLY0, HDR_REPLY1, REPLY_STORED), "send r");
}

void BoxProtocol::backToIdle() {
    // Only the transfer state and its buffers are reset; m_buffer and m_start are left to the
    // caller.
    m_state = State::Idle;
    for (std::vector<uint8_t>& image : m_images) {
        image.clear();
        image.shrink_to_fit();
    }
    m_boxImage = nullptr;
    m_image.clear();
    m_image.shrink_to_fit();
}

bool BoxProtocol::sendReply(Packet packet, const std::string& what) {
    if (m_cut.active())
        return false;
    // Replies are numbered from 1 in the order they are attempted while not cut off, silenced ones
    // included; the reply faults pick replies by this number.
    const uint64_t n = ++m_replies;
    const FaultSet& faults = m_settings.faults;
    // The changed code goes in before sealing, so the packet still passes its CRC check. The CRC
    // fault is applied after sealing, so only the CRC is wrong.
    if (faults.changesCodeOfReply(n)) {
        m_log.line("fault wrong-code reply %llu", Ull(n));
        packet[2] = REPLY_WRONG;
    }
    SealPacket(packet);
    if (faults.damagesCrcOfReply(n)) {
        m_log.line("fault bad-crc reply %llu", Ull(n));
        packet[PACKET_CRC_OFFSET] ^= 0x01;
    }
    if (faults.silent()) {
        m_log.line("fault silence reply %llu not sent", Ull(n));
        return false;
    }

    std::vector<uint8_t> bytes;
    if (const uint32_t garbage = faults.garbageBytes()) {
        m_log.line("fault garbage %u bytes reply %llu", garbage, Ull(n));
        bytes.reserve(garbage + PACKET_SIZE);
        // These noise bytes are not limited to printable text as the boot loader's are, so they
        // may look like packet bytes.
        for (uint32_t i = 0; i < garbage; ++i)
            bytes.push_back(m_noise.next());
    }
    bytes.insert(bytes.end(), packet.begin(), packet.end());
    const std::chrono::milliseconds pause(faults.delayMs());
    if (pause.count() > 0)
        m_log.line("fault delay %lld ms reply %llu", static_cast<long long>(pause.count()), Ull(n));
    m_log.line("%s", what.c_str());
    m_output.send(std::move(bytes), pause);
    // A late reply must not eat into the time the PC has to send the next frame.
    m_lastActivity = std::max(m_lastActivity, m_now + pause);
    return true;
}
