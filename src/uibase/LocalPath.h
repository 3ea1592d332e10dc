#pragma once

#include <QByteArray>
#include <QString>

#include <string>

// A file name as the system stores it (bytes) and as the window carries it (a QString). Qt's own
// conversion replaces bytes that are not UTF-8 (a name in code page 949, say) and so loses the
// file; here each such byte travels as one of U+DC80 to U+DCFF and comes back unchanged, so the
// window opens exactly the file the command line tool opens. UTF-8 names convert as
// QFile::decodeName and QFile::encodeName convert them.
QString DecodeLocalPath(const QByteArray& name);
QByteArray EncodeLocalPath(const QString& path);
// The same for a text of the core that names such files (a message's file name).
QString DecodeLocalText(const std::string& text);
