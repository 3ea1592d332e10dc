#pragma once

#include "link/LinkContext.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Reads a main image file: hexadecimal numbers (an optional 0x or 0X prefix, digits in either
// case) separated by white space, as successive "%x" scans would, but in large chunks and
// without ever scanning the same place twice. Anything else in the file is an error that names
// its byte offset.
class HexScanner {
  public:
    enum class Token { Number, End, Broken };

    explicit HexScanner(std::FILE* stream) : m_Stream(stream) {}

    // The next number (values above 32 bits saturate to 0xFFFFFFFF).
    Token Next(uint32_t& value);
    // Where the scan stands in the file, counted from where the scanner started.
    uint64_t Offset() const { return m_Consumed + m_Pos; }
    // The sentence for a Broken token.
    std::string BrokenText() const;

  private:
    bool Fill();

    std::FILE* m_Stream;
    uint8_t m_Buffer[65536];
    size_t m_Pos = 0;
    size_t m_Len = 0;
    uint64_t m_Consumed = 0;
    bool m_Eof = false;
    uint64_t m_BrokenAt = 0;
};

// The count pass: how many numbers up to 0xFF the stream holds from its current position to
// its end. False, with a sentence in `error`, when the text is not all hexadecimal numbers.
bool CountHexBytes(std::FILE* stream, uint32_t& count, std::string& error);

// Stores every number up to 0xFF from the stream's current position as the next byte, at most
// `capacity` of them; returns how many were stored (stops at broken text).
uint32_t ReadHexBytes(uint8_t* buffer, uint32_t capacity, std::FILE* stream);

// The reader a main image transfer takes for a hex image file: from the start of `stream`,
// the count pass, then every number up to 0xFF as the next byte. Without a stream: "No main
// image file."; text that is not all hexadecimal numbers: the scanner's sentence; a file that
// shrinks between the two passes: "The image file changed while it was read." The stream
// stays the caller's and must outlive the transfer.
MainImageReader HexImageReader(std::FILE* stream);
