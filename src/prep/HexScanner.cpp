#include "prep/HexScanner.h"

#include "common/Format.h"

namespace {

// Digit values, 0xFF for bytes that are not hexadecimal digits.
struct DigitTable {
    uint8_t value[256];
    constexpr DigitTable() : value() {
        for (int i = 0; i < 256; ++i)
            value[i] = 0xFF;
        for (int i = 0; i < 10; ++i)
            value['0' + i] = static_cast<uint8_t>(i);
        for (int i = 0; i < 6; ++i) {
            value['a' + i] = static_cast<uint8_t>(10 + i);
            value['A' + i] = static_cast<uint8_t>(10 + i);
        }
    }
};
constexpr DigitTable kDigits;

bool IsSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

bool HexScanner::Fill() {
    if (m_Pos < m_Len)
        return true;
    if (m_Eof)
        return false;
    m_Consumed += m_Len;
    m_Pos = 0;
    m_Len = std::fread(m_Buffer, 1, sizeof m_Buffer, m_Stream);
    if (m_Len == 0)
        m_Eof = true;
    return m_Len > 0;
}

int HexScanner::Peek() {
    return Fill() ? m_Buffer[m_Pos] : -1;
}

HexScanner::Token HexScanner::Next(uint32_t& value) {
    for (;;) {
        if (!Fill())
            return Token::End;
        while (m_Pos < m_Len && IsSpace(m_Buffer[m_Pos]))
            ++m_Pos;
        if (m_Pos < m_Len)
            break;
    }
    const uint64_t start = Offset();
    uint64_t v = 0;
    int digits = 0;
    if (m_Buffer[m_Pos] == '0') {
        ++m_Pos;
        digits = 1;
        const int c = Peek();
        if (c == 'x' || c == 'X') {
            ++m_Pos;
            digits = 0;
        }
    }
    for (;;) {
        if (m_Pos >= m_Len && !Fill())
            break;
        const uint8_t d = kDigits.value[m_Buffer[m_Pos]];
        if (d == 0xFF)
            break;
        v = v > 0xFFFFFFFFull ? v : (v << 4) | d;
        ++digits;
        ++m_Pos;
    }
    const int next = Peek();
    if (digits == 0 || (next >= 0 && !IsSpace(next))) {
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
    while (stored < capacity && scanner.Next(value) == HexScanner::Token::Number) {
        if (value <= 0xFF)
            buffer[stored++] = static_cast<uint8_t>(value);
    }
    return stored;
}
