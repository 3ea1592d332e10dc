#include "uibase/Cp949Text.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

// Opening a converter costs far more than converting a name, and lists convert thousands of
// names at a time: each thread keeps one of each, set back to its start for every text.

QString FromCp949(const std::string& bytes) {
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    thread_local QStringDecoder decoder("windows-949");
    if (ascii || !decoder.isValid())
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    decoder.resetState();
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string ToCp949(const QString& text) {
    thread_local QStringEncoder encoder("windows-949");
    if (!encoder.isValid())
        return text.toStdString();
    encoder.resetState();
    const QByteArray bytes = encoder.encode(text);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}
