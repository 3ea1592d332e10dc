/*
 * Splits a main image file into hexadecimal numbers separated by white space, reading the stream
 * through a 64 KiB buffer. Fill slides the unread tail to the front and tops the buffer up; Next
 * skips white space, makes sure a window of bytes lies ahead, parses one number and checks what
 * follows it. CountHexBytes and ReadHexBytes each run a fresh scanner from the stream's current
 * position and keep only values up to 0xFF. HexImageReader rewinds before each pass, so the read
 * pass sees the same numbers that the count pass sized the image for.
 */
#include "prep/HexScanner.h"

#include "common/Format.h"

#include <cstring>

namespace {

// Digit values (0xFF for bytes that are not hexadecimal digits) and white space.
struct CharClass {
    // Both tables are built at compile time, so classifying a byte is one index into each table.
    uint8_t digit[256];
    bool space[256];
    constexpr CharClass() : digit(), space() {
        for (int i = 0; i < 256; ++i) {
            digit[i] = 0xFF;
            space[i] = false;
        }
        for (int i = 0; i < 10; ++i)
            digit['0' + i] = static_cast<uint8_t>(i);
        for (int i = 0; i < 6; ++i) {
            digit['a' + i] = static_cast<uint8_t>(10 + i);
            digit['A' + i] = static_cast<uint8_t>(10 + i);
        }
        for (char c : {' ', '\t', '\n', '\r', '\v', '\f'})
            space[static_cast<uint8_t>(c)] = true;
    }
};
constexpr CharClass kClass;

// Bytes kept ahead of a number, so the common number is parsed without a refill.
constexpr size_t kWindow = 64;

} // namespace

bool HexScanner::Fill() {
    // Keep what is left at the front, so a number never straddles two reads.
    if (m_Eof)
        return m_Pos < m_Len;
    // The unread tail moves to offset 0 and m_Consumed takes in the bytes dropped, so Offset()
    // still counts from where the scanner started.
    const size_t left = m_Len - m_Pos;
    std::memmove(m_Buffer, m_Buffer + m_Pos, left);
    m_Consumed += m_Pos;
    m_Pos = 0;
    const size_t got = std::fread(m_Buffer + left, 1, sizeof m_Buffer - left, m_Stream);
    m_Len = left + got;
    // A read that returns nothing sets m_Eof; from then on Fill only reports whether unread bytes
    // remain.
    if (got == 0)
        m_Eof = true;
    return m_Len > 0;
}

HexScanner::Token HexScanner::Next(uint32_t& value) {
    for (;;) {
        while (m_Pos < m_Len && kClass.space[m_Buffer[m_Pos]])
            ++m_Pos;
        if (m_Pos < m_Len)
            break;
        if (!Fill() || m_Pos >= m_Len)
            return Token::End;
    }
    // With fewer than kWindow bytes left, refill now, so a number of up to 64 characters lies
    // whole in the buffer.
    if (m_Len - m_Pos < kWindow)
        Fill();
    const uint64_t start = Offset();
    const uint8_t* p = m_Buffer + m_Pos;
    const uint8_t* end = m_Buffer + m_Len;
    uint64_t v = 0;
    int digits = 0;
    // A leading 0 is itself a digit, so a lone "0" is a number; after "0x" the count starts again,
    // so "0x" with nothing after it is Broken at its start.
    if (*p == '0') {
        ++p;
        digits = 1;
        if (p < end && (*p == 'x' || *p == 'X')) {
            ++p;
            digits = 0;
        }
    }
    for (;;) {
        while (p < end) {
            const uint8_t d = kClass.digit[*p];
            if (d == 0xFF)
                break;
            // Once v passes 0xFFFFFFFF it stops shifting, so it cannot overflow 64 bits:
            // "100000000" gives 0x100000000, which stays as it is and comes out as 0xFFFFFFFF.
            v = v > 0xFFFFFFFFull ? v : (v << 4) | d;
            ++digits;
            ++p;
        }
        // Stopping at a non-digit or at the file's end ends the number; otherwise the buffer ran
        // out inside the number.
        if (p < end || m_Eof)
            break;
        // A number longer than the window: make room and go on.
        m_Pos = static_cast<size_t>(p - m_Buffer);
        Fill();
        p = m_Buffer + m_Pos;
        end = m_Buffer + m_Len;
        if (p >= end)
            break;
    }
    m_Pos = static_cast<size_t>(p - m_Buffer);
    // A token must be digits ended by white space or by the end of the file: "12g" is Broken at
    // the offset of the g, and a lone "0x" is Broken at its own start.
    if (digits == 0 || (p < end && !kClass.space[*p])) {
        m_BrokenAt = digits == 0 ? start : Offset();
        return Token::Broken;
    }
    value = v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
    return Token::Number;
}

std::string HexScanner::BrokenText() const {
    return Format("The image file is damaged: byte %llu is not part of a hexadecimal number.",
                  static_cast<unsigned long long>(m_BrokenAt));
}

bool CountHexBytes(std::FILE* stream, uint32_t& count, std::string& error) {
    count = 0;
    HexScanner scanner(stream);
    uint32_t value = 0;
    for (;;) {
        switch (scanner.Next(value)) {
        case HexScanner::Token::Number:
            // Larger values still pass as tokens but are not counted, just as ReadHexBytes skips
            // them.
            if (value <= 0xFF)
                ++count;
            break;
        case HexScanner::Token::End:
            return true;
        case HexScanner::Token::Broken:
            error = scanner.BrokenText();
            return false;
        }
    }
}

uint32_t ReadHexBytes(uint8_t* buffer, uint32_t capacity, std::FILE* stream) {
    HexScanner scanner(stream);
    uint32_t stored = 0;
    uint32_t value = 0;
    // End and Broken both stop the loop; the caller only sees a smaller count.
    while (stored < capacity && scanner.Next(value) == HexScanner::Token::Number) {
        if (value <= 0xFF)
            buffer[stored++] = static_cast<uint8_t>(value);
    }
    return stored;
}

MainImageReader HexImageReader(std::FILE* stream) {
    return [stream](std::vector<uint8_t>& image, std::string& error) {
        if (!stream) {
            error = "No main image file.";
            return false;
        }
        // Each pass begins at the file's start, and each scanner counts its offsets from there.
        std::rewind(stream);
        uint32_t n = 0;
        if (!CountHexBytes(stream, n, error))
            return false;
        std::rewind(stream);
        image.assign(n, 0);
        // Fewer bytes than counted means the second pass met End or broken text earlier than the
        // first pass did.
        if (ReadHexBytes(image.data(), n, stream) != n) {
            error = "The image file changed while it was read.";
            return false;
        }
        return true;
    };
}
