#include "uibase/Translations.h"

#include "uibase/CoreMessages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QList>
#include <QRegularExpression>
#include <QTranslator>

// Outside any namespace, as Qt's macro wants.
static void RegisterTranslationResources() {
    Q_INIT_RESOURCE(sovrek_translations);
}

namespace {

// Kept for the next call, which takes them away again.
QList<QTranslator*>& Installed() {
    static QList<QTranslator*> translators;
    return translators;
}

// The language of Sovrek's own installed translation.
QString& OwnLanguage() {
    static QString language;
    return language;
}

} // namespace

bool InstallTranslations(const QLocale& locale) {
    for (QTranslator* t : Installed()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    Installed().clear();
    OwnLanguage().clear();
    // The languages the user reads (for the system's locale LC_MESSAGES counts, not only the
    // locale of numbers); English, the texts' own, needs nothing.
    const QStringList languages = locale.uiLanguages();
    if (languages.isEmpty() || languages.first() == QLatin1String("C") ||
        languages.first().startsWith(QLatin1String("en")))
        return false;
    RegisterTranslationResources();
    bool own = false;
    auto add = [&](const QString& name, const QString& folder) {
        auto* t = new QTranslator;
        if (!t->load(locale, name, QStringLiteral("_"), folder)) {
            delete t;
            return false;
        }
        QCoreApplication::installTranslator(t);
        Installed().append(t);
        return true;
    };
    // Qt's texts first: a text both know is Sovrek's (the last one installed is asked first).
    add(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    own = add(QStringLiteral("sovrek"), QStringLiteral(":/i18n"));
    if (own)
        OwnLanguage() =
            QLocale(Installed().last()->language()).name().section(QLatin1Char('_'), 0, 0);
    return own;
}

QString TranslatedLanguage() {
    return OwnLanguage();
}

QLocale LocaleFromOption(const QString& value) {
    return value.isEmpty() ? QLocale::system() : QLocale(value);
}

namespace {

// A pattern of CorePatterns as an expression that takes a message apart: its %1, %2, ...
// become the values.
const QList<QPair<const char*, QRegularExpression>>& PatternExpressions() {
    static const QList<QPair<const char*, QRegularExpression>> expressions = [] {
        QList<QPair<const char*, QRegularExpression>> list;
        static const QRegularExpression placeholder(QStringLiteral("\\\\%(\\d)"));
        for (const char* pattern : CorePatterns()) {
            QString expression = QRegularExpression::escape(QString::fromUtf8(pattern));
            expression.replace(placeholder, QStringLiteral("(.+?)"));
            // A value stays on its line: a list of messages is taken line by line.
            list.append(
                {pattern, QRegularExpression(QRegularExpression::anchoredPattern(expression))});
        }
        return list;
    }();
    return expressions;
}

QString FillPattern(const QString& translated, const QRegularExpressionMatch& match) {
    // The values all in one pass: one that holds "%1" stays as it is.
    static const QRegularExpression placeholder(QStringLiteral("%(\\d)"));
    QString out;
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(translated); it.hasNext();) {
        const QRegularExpressionMatch p = it.next();
        const int n = p.captured(1).toInt();
        if (n < 1 || n > match.lastCapturedIndex())
            continue;
        out += translated.mid(from, p.capturedStart() - from);
        out += TranslateMessage(match.captured(n));
        from = p.capturedEnd();
    }
    return out + translated.mid(from);
}

} // namespace

QString TranslateMessage(const QString& text) {
    // English needs no look-up: the core's text as it is.
    if (text.isEmpty() || Installed().isEmpty())
        return text;
    const QByteArray source = text.toUtf8();
    const QString whole = QCoreApplication::translate("Messages", source.constData());
    if (whole != text)
        return whole;
    for (const auto& [pattern, expression] : PatternExpressions()) {
        const QRegularExpressionMatch match = expression.match(text);
        if (!match.hasMatch())
            continue;
        return FillPattern(QCoreApplication::translate("Messages", pattern), match);
    }
    // A list of messages, one a line.
    if (text.contains(QLatin1Char('\n'))) {
        QStringList lines = text.split(QLatin1Char('\n'));
        for (QString& line : lines)
            line = TranslateMessage(line);
        return lines.join(QLatin1Char('\n'));
    }
    return text;
}

QString Translate(const CMessage& message, VerbatimDecoder verbatim) {
    switch (message.kind()) {
    case CMessage::Kind::Empty:
        return {};
    case CMessage::Kind::Verbatim:
        return verbatim ? verbatim(message.Pattern()) : QString::fromStdString(message.Pattern());
    case CMessage::Kind::Lines: {
        QStringList lines;
        for (const CMessage& line : message.Args())
            lines << Translate(line, verbatim);
        return lines.join(QLatin1Char('\n'));
    }
    case CMessage::Kind::Pattern:
        break;
    }
    const QString pattern = QCoreApplication::translate("Messages", message.Pattern().c_str());
    const std::vector<CMessage>& args = message.Args();
    QString out;
    out.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('%') && i + 1 < pattern.size() && pattern[i + 1] >= QLatin1Char('1') &&
            pattern[i + 1] <= QLatin1Char('9')) {
            const size_t n = static_cast<size_t>(pattern[i + 1].unicode() - '1');
            if (n < args.size()) {
                out += Translate(args[n], verbatim);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
