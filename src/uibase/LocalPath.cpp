/*
 * Converts between a file name's bytes and a QString so that the round trip gives back the same
 * bytes. DecodeLocalPath walks the bytes, using Utf8Length to accept each well-formed UTF-8
 * sequence. Any other byte becomes a single character, U+DC00 plus the byte. EncodeLocalPath
 * reverses this one character at a time. DecodeLocalText applies the same decoding to a
 * std::string.
 */
#include "uibase/LocalPath.h"

namespace {

constexpr char16_t ESCAPE_BASE = 0xDC00;

// The length of the well-formed UTF-8 sequence at `p`, or 0.
int Utf8Length(const unsigned char* p, qsizetype left) {
    const unsigned char b = p[0];
    int length = 0;
    // E0, ED, F0 and F4 narrow the second byte's range, which rejects overlong forms, surrogates
    // and anything above U+10FFFF; C0, C1 and F5 to FF fail as lead bytes.
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    if (b < 0x80)
        return 1;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F; // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // Because of the length test, no byte past the end of the buffer is ever read.
    if (left < length || p[1] < low || p[1] > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

QString DecodeLocalPath(const QByteArray& name) {
    QString path;
    const auto* p = reinterpret_cast<const unsigned char*>(name.constData());
    const qsizetype size = name.size();
    for (qsizetype i = 0; i < size;) {
        const int length = Utf8Length(p + i, size - i);
        if (length == 0) {
            // Only bytes 0x80 to 0xFF reach this point, so for example byte 0xC1 becomes U+DCC1.
            path += QChar(static_cast<char16_t>(ESCAPE_BASE + p[i]));
            ++i;
            continue;
        }
        path += QString::fromUtf8(name.constData() + i, length);
        i += length;
    }
    return path;
}

QByteArray EncodeLocalPath(const QString& path) {
    QByteArray name;
    const qsizetype size = path.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = path.at(i);
        // A valid surrogate pair is encoded as one four-byte UTF-8 character.
        if (c.isHighSurrogate() && i + 1 < size && path.at(i + 1).isLowSurrogate()) {
            name += QString(path.constData() + i, 2).toUtf8();
            ++i;
            continue;
        }
        const char16_t u = c.unicode();
        // A lone U+DC80 to U+DCFF turns back into its raw byte, so U+DCC1 gives 0xC1.
        if (u >= ESCAPE_BASE + 0x80 && u <= ESCAPE_BASE + 0xFF) {
            name += static_cast<char>(u - ESCAPE_BASE);
            continue;
        }
        name += QString(c).toUtf8();
    }
    return name;
}

QString DecodeLocalText(const std::string& text) {
    return DecodeLocalPath(QByteArray::fromStdString(text));
}
