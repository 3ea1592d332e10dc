#include "editor/Cp949Text.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

QString FromCp949(const std::string& bytes) {
    // ASCII reads the same in the code page; most names are ASCII, and a converter is costly
    // to open for each of thousands of rows.
    if (std::all_of(bytes.begin(), bytes.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QStringDecoder decoder("windows-949");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string ToCp949(const QString& text) {
    QStringEncoder encoder("windows-949");
    if (!encoder.isValid())
        return text.toStdString();
    const QByteArray bytes = encoder.encode(text);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}
