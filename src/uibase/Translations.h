#pragma once

#include <QLocale>
#include <QString>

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
