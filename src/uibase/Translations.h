#pragma once

#include "common/Message.h"

#include <QLocale>
#include <QString>

#include <string>

// The window's texts in the user's language: Sovrek's own translations (built into the
// program) and Qt's for its standard dialogs (from the system's Qt, where installed). A
// second call replaces the first; English needs no translation and installs none.
// True when Sovrek's own texts are translated for `locale`.
bool InstallTranslations(const QLocale& locale);

// The language Sovrek's own texts are shown in ("ko"); empty for English, the texts' own.
QString TranslatedLanguage();

// The locale a `--lang` value names ("ko", "ko_KR", "en"); the system's when empty.
QLocale LocaleFromOption(const QString& value);

// A fixed message of the core layers (they know no Qt) in the user's language; a text that is
// not one of them comes back as it was.
QString TranslateMessage(const QString& text);

// How a text from outside (a CMessage::Verbatim) becomes a QString: UTF-8 unless the caller
// knows better (the tables' names are code page 949).
using VerbatimDecoder = QString (*)(const std::string&);

// A core message in the user's language: its pattern translated (context "Messages") and its
// %1 ... %9 filled in one pass, each argument translated the same way; a text from outside is
// decoded, never looked up; a list of messages is translated line by line.
QString Translate(const CMessage& message, VerbatimDecoder verbatim = nullptr);
