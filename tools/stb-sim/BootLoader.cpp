/*
 * Runs the boot-loader byte exchange as a step machine. receive() feeds bytes to take(), which
 * fills the current step and calls stepDone() once it is complete. stepDone() sends the next
 * command byte through send() and picks the next step with expect(), so the order of steps lives
 * there (and, for the late-ack order, also in checkImage()). Every failure and time-out calls
 * restart(), which drops the image and waits for a new start. A BlockCut counts 2048-byte pieces
 * of the image, and once it cuts, the loader stays mute.
 */
#include "BootLoader.h"

#include "BoxImages.h"

#include "common/Endian.h"

#include <algorithm>

namespace {

constexpr uint8_t BOOT_START = 0x05;
constexpr uint8_t BOOT_ASK_LENGTH = 0x03;
constexpr uint8_t BOOT_ASK_DATA = 0x04;
constexpr uint8_t BOOT_ASK_SUM = 0x05;
constexpr uint8_t BOOT_ASK_ACK = 0x06;
constexpr uint8_t BOOT_FLASHED = 0x01;
constexpr uint8_t BOOT_NAK = 0x15;
constexpr size_t FIELD_SIZE = 4;
// Where the four bytes the PC sends right after the start lie in the image.
constexpr size_t RESERVED_OFFSET = 84;
// The PC writes the image in pieces of this size; the block faults count them.
constexpr size_t PIECE_SIZE = 2048;

// Noise from a boot loader is its boot message: text, never one of its command bytes.
uint8_t MessageByte(uint8_t noise) {
    // Maps any noise byte into 0x20..0x7E, 95 printable values, so garbage never equals a command
    // byte; all of those lie below 0x20. Example: noise 200 gives 0x20 + 200 % 95 = 0x2A.
    return static_cast<uint8_t>(0x20 + noise % 95);
}

uint32_t ByteSum(const std::vector<uint8_t>& image) {
    // The sum wraps modulo 2^32 in the uint32_t, matching the 4-byte sum field. Example: bytes FF
    // 02 sum to 0x101.
    uint32_t sum = 0;
    for (uint8_t b : image)
        sum += b;
    return sum;
}

} // namespace

BootLoader::BootLoader(const BoxSettings& settings, EventLog& log, BoxOutput& output)
    : m_settings(settings), m_log(log), m_output(output), m_cut(settings.faults, log, output) {}

void BootLoader::receive(const uint8_t* data, size_t size, SimTime now) {
    if (size == 0)
        return;
    m_now = now;
    m_lastActivity = std::max(m_lastActivity, now);
    size_t done = 0;
    // Each take() call consumes at least one byte, so the loop ends. It stops early when a
    // finished piece cuts the box off in the middle of this buffer.
    while (done < size && !m_cut.active())
        done += take(data + done, size - done);
    // The cut never lifts, so this and every later buffer is dropped and the loader is put back to
    // Start. Since send() refuses once cut, the loader never answers again.
    if (m_cut.active()) {
        m_cut.drop(size - done);
        restart();
    }
}

size_t BootLoader::take(const uint8_t* data, size_t size) {
    switch (m_step) {
    case Step::Start:
        takeStart(data[0]);
        return 1;
    case Step::Data: {
        // Bytes still missing to the next 2048-byte boundary of the image, so one call never spans
        // two pieces. Example: with 3000 bytes held, 3000 % 2048 = 952, and 1096 more bytes
        // complete piece 2.
        const size_t toPieceEnd = PIECE_SIZE - m_image.size() % PIECE_SIZE;
        const size_t n = std::min<size_t>({size, m_length - m_image.size(), toPieceEnd});
        m_image.insert(m_image.end(), data, data + n);
        // Only a piece that reaches its 2048-byte boundary is counted as a block. When that count
        // cuts the box off, stepDone() is skipped so the exchange does not advance.
        if (n == toPieceEnd &&
            m_cut.taken(Format("boot image piece %zu", m_image.size() / PIECE_SIZE)))
            return n;
        if (m_image.size() == m_length)
            stepDone();
        return n;
    }
    case Step::Ack:
        m_log.line("boot recv ack %02X", data[0]);
        stepDone();
        return 1;
    case Step::Reserved:
    case Step::Length:
    case Step::Sum:
        break;
    }
    // Reserved, Length and Sum share this path. Up to four bytes gather in m_field across calls,
    // with m_fieldBytes saying how many are in, and the step completes on the fourth.
    const size_t n = std::min(size, FIELD_SIZE - m_fieldBytes);
    std::copy(data, data + n, m_field.begin() + static_cast<ptrdiff_t>(m_fieldBytes));
    m_fieldBytes += n;
    if (m_fieldBytes == FIELD_SIZE)
        stepDone();
    return n;
}

void BootLoader::takeStart(uint8_t byte) {
    if (byte != BOOT_START) {
        ++m_skipped;
        return;
    }
    if (m_skipped != 0) {
        m_log.line("boot skip %llu bytes", static_cast<unsigned long long>(m_skipped));
        m_skipped = 0;
    }
    m_log.line("boot recv start");
    // With the boot-silent fault the start is logged but the step stays Start, so each further
    // 0x05 is met with the same silence.
    if (m_settings.faults.bootSilent()) {
        m_log.line("fault boot-silent: start not answered");
        return;
    }
    send(BOOT_START, "boot send 05 start");
    expect(Step::Reserved);
}

void BootLoader::stepDone() {
    // In the late-ack order, the 0x06/0x01 exchange comes after the sum check and the store.
    // Otherwise it sits between the data and the sum request.
    const bool lateAck = m_settings.bootOrder == BootOrder::LateAck;
    switch (m_step) {
    case Step::Start:
        return;
    case Step::Reserved:
        m_reserved = m_field;
        m_log.line("boot recv bytes 84-87 %02X %02X %02X %02X", m_reserved[0], m_reserved[1],
                   m_reserved[2], m_reserved[3]);
        send(BOOT_ASK_LENGTH, "boot send 03");
        expect(Step::Length);
        return;
    case Step::Length:
        m_length = ReadU32BE(m_field.data());
        m_log.line("boot recv length %u", m_length);
        // An over-limit length restarts without any reply, so the loader never collects more than
        // MAX_IMAGE_SIZE (64 MiB).
        if (m_length > MAX_IMAGE_SIZE) {
            m_log.line("boot refuse length %u: above the limit of %u bytes", m_length,
                       MAX_IMAGE_SIZE);
            restart();
            return;
        }
        send(BOOT_ASK_DATA, "boot send 04");
        expect(Step::Data);
        // A zero length has no data bytes, so take() would never run to finish the Data step; it
        // is finished here at once, which sends the next command right after 0x04.
        if (m_length == 0)
            stepDone();
        return;
    case Step::Data:
        m_log.line("boot recv data %u bytes", m_length);
        if (lateAck) {
            askSum();
        } else {
            send(BOOT_ASK_ACK, "boot send 06");
            expect(Step::Ack);
        }
        return;
    case Step::Ack:
        if (lateAck)
            sendFlashed();
        else
            askSum();
        return;
    case Step::Sum:
        checkImage(ReadU32BE(m_field.data()));
        return;
    }
}

void BootLoader::askSum() {
    send(BOOT_ASK_SUM, "boot send 05 sum");
    expect(Step::Sum);
}

void BootLoader::checkImage(uint32_t sum) {
    // The checks run in order: sum, an image long enough to hold bytes 84-87 (at least 88 bytes),
    // those bytes equal to the four set aside after the start, the flash faults, then the store.
    // Any failure restarts without answering.
    const uint32_t actual = ByteSum(m_image);
    if (sum != actual) {
        m_log.line("boot recv sum %08X bad: the data sums to %08X", sum, actual);
        restart();
        return;
    }
    m_log.line("boot recv sum %08X ok", sum);
    if (m_image.size() < RESERVED_OFFSET + FIELD_SIZE) {
        m_log.line("boot check bytes 84-87 bad: the image has %zu bytes", m_image.size());
        restart();
        return;
    }
    const uint8_t* held = m_image.data() + RESERVED_OFFSET;
    if (!std::equal(m_reserved.begin(), m_reserved.end(), held)) {
        m_log.line("boot check bytes 84-87 bad: set aside %02X %02X %02X %02X, image %02X %02X "
                   "%02X %02X",
                   m_reserved[0], m_reserved[1], m_reserved[2], m_reserved[3], held[0], held[1],
                   held[2], held[3]);
        restart();
        return;
    }
    m_log.line("boot check bytes 84-87 ok");
    if (m_settings.faults.bootNeverFlashes()) {
        m_log.line("fault boot-no-flash: the flash write never ends");
        restart();
        return;
    }
    if (m_settings.faults.bootNaksFlash()) {
        send(BOOT_NAK, "fault boot-nak-flash: send 15, the flash write never ends");
        restart();
        return;
    }
    if (!StoreImage(m_settings, m_log, MAIN_IMAGE_FILE, m_image)) {
        restart();
        return;
    }
    // In late-ack order the image is already stored when 0x06 goes out. The 0x01 that answers it,
    // or a time-out waiting for that 0x01, ends with flashed.
    if (m_settings.bootOrder == BootOrder::LateAck) {
        send(BOOT_ASK_ACK, "boot send 06");
        expect(Step::Ack);
        return;
    }
    sendFlashed();
}

void BootLoader::sendFlashed() {
    send(BOOT_FLASHED, "boot send flashed");
    restart();
}

void BootLoader::send(uint8_t byte, const char* what) {
    if (m_cut.active())
        return;
    const FaultSet& faults = m_settings.faults;
    if (faults.silent()) {
        m_log.line("fault silence boot byte %02X not sent", byte);
        return;
    }
    std::vector<uint8_t> bytes;
    if (const uint32_t garbage = faults.garbageBytes()) {
        m_log.line("fault garbage %u bytes before boot byte %02X", garbage, byte);
        bytes.reserve(garbage + 1);
        for (uint32_t i = 0; i < garbage; ++i)
            bytes.push_back(MessageByte(m_noise.next()));
    }
    bytes.push_back(byte);
    const std::chrono::milliseconds pause(faults.delayMs());
    if (pause.count() > 0)
        m_log.line("fault delay %lld ms before boot byte %02X",
                   static_cast<long long>(pause.count()), byte);
    m_log.line("%s", what);
    m_output.send(std::move(bytes), pause);
    // The PC's time to answer starts when the byte leaves, not when it was queued.
    m_lastActivity = std::max(m_lastActivity, m_now + pause);
}

void BootLoader::expect(Step step) {
    m_step = step;
    m_fieldBytes = 0;
}

void BootLoader::restart() {
    expect(Step::Start);
    // shrink_to_fit gives back the memory of an image of up to 64 MiB, not only its contents.
    m_image.clear();
    m_image.shrink_to_fit();
}

void BootLoader::tick(SimTime now) {
    m_now = now;
    // There is no time-out while waiting for a start. Any other step gives up once frameTimeout
    // has passed since the later of the last arrival and the end of the pause before the last sent
    // byte.
    if (m_step == Step::Start || now - m_lastActivity < m_settings.frameTimeout)
        return;
    switch (m_step) {
    case Step::Start:
        return;
    case Step::Reserved:
        m_log.line("boot timeout bytes 84-87 (%zu of 4)", m_fieldBytes);
        break;
    case Step::Length:
        m_log.line("boot timeout length (%zu of 4)", m_fieldBytes);
        break;
    case Step::Data:
        m_log.line("boot timeout data (%zu of %u bytes)", m_image.size(), m_length);
        break;
    case Step::Sum:
        m_log.line("boot timeout sum (%zu of 4)", m_fieldBytes);
        break;
    case Step::Ack:
        m_log.line("boot timeout ack");
        // Late in the exchange the answer only confirms: the flash is written either way.
        if (m_settings.bootOrder == BootOrder::LateAck) {
            sendFlashed();
            return;
        }
        break;
    }
    restart();
}

size_t BootLoader::bytesWanted() const {
    switch (m_step) {
    case Step::Start:
    case Step::Ack:
        return 1;
    case Step::Data:
        return std::max<size_t>(m_length - m_image.size(), 1);
    case Step::Reserved:
    case Step::Length:
    case Step::Sum:
        break;
    }
    return FIELD_SIZE - m_fieldBytes;
}

std::optional<SimTime> BootLoader::deadline() const {
    if (m_step == Step::Start)
        return std::nullopt;
    return m_lastActivity + m_settings.frameTimeout;
}
