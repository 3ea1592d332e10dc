/*
 * Escapes C0 control bytes and DEL as \xHH for terminal output.
 */
#include "common/TerminalText.h"

std::string EscapeControlBytes(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f) {
            out += "\\x";
            // Byte 0x1b becomes "\x1b": high nibble 1, low nibble b.
            out += HEX[b >> 4];
            out += HEX[b & 0x0f];
        } else {
            out += c;
        }
    }
    return out;
}
