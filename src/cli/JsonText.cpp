/*
 * Builds JSON text by hand. JsonString walks the input one byte at a time. ASCII is escaped where
 * JSON needs it, and each well-formed UTF-8 sequence found by Utf8SequenceLength is copied whole.
 * Any other byte at or above 0x80 becomes U+FFFD, so the output is valid UTF-8 whatever the input.
 * JsonObject builds its members in m_Text, which starts as "{", and Key looks at the length of
 * that text to decide whether a comma is needed.
 */
#include "cli/JsonText.h"

#include "common/Cp949Utf8.h"
#include "common/Format.h"

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// The length of the well-formed UTF-8 sequence at `s[i]`, 0 when there is none.
size_t Utf8SequenceLength(const std::string& s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    size_t n;
    // The first byte sets the length and narrows the range of the second byte: E0 needs A0..BF, ED
    // needs 80..9F, F0 needs 90..BF and F4 needs 80..8F.
    unsigned char low = 0x80, high = 0xBF; // the bounds of the second byte
    if (c < 0x80)
        return 1;
    // C0 and C1 could only start overlong two-byte forms, and F5..FF start nothing, so they fall
    // to the final return 0.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0)
            low = 0xA0; // no overlong forms
        if (c == 0xED)
            high = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0)
            low = 0x90;
        if (c == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string counts as malformed, and the bound is checked
    // before any continuation byte is read.
    if (i + n > s.size() || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return n;
}

} // namespace

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const size_t n = Utf8SequenceLength(text, i);
            if (n == 0) {
                // Only the lead byte is replaced, and scanning resumes at the next byte: E0 41
                // gives U+FFFD, then 'A'.
                out += kReplacement;
                ++i;
            } else {
                out.append(text, i, n);
                i += n;
            }
            continue;
        }
        ++i;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F)
                out += Format("\\u%04x", c);
            else
                out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string JsonCp949String(const std::string& text) {
    return JsonString(Cp949ToUtf8(text));
}

std::string JsonArray(const std::vector<std::string>& values, bool lines) {
    std::string text = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            text += ',';
        if (lines)
            text += "\n  ";
        text += values[i];
    }
    return text + (lines && !values.empty() ? "\n]" : "]");
}

namespace {

std::string Key(const std::string& text, const char* key) {
    // text is "{" until a member is added, so a size above 1 means a member is already there and a
    // comma is needed.
    std::string part = text.size() > 1 ? ", " : "";
    part += JsonString(key);
    return part + ": ";
}

} // namespace

JsonObject& JsonObject::Text(const char* key, const std::string& value) {
    return Raw(key, JsonString(value));
}

JsonObject& JsonObject::Number(const char* key, long long value) {
    return Raw(key, std::to_string(value));
}

JsonObject& JsonObject::Bool(const char* key, bool value) {
    return Raw(key, value ? "true" : "false");
}

JsonObject& JsonObject::Null(const char* key) {
    return Raw(key, "null");
}

JsonObject& JsonObject::Raw(const char* key, const std::string& json) {
    m_Text += Key(m_Text, key) + json;
    return *this;
}
