#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QList>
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

} // namespace

bool InstallTranslations(const QLocale& locale) {
    for (QTranslator* t : Installed()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    Installed().clear();
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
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
    add(QStringLiteral("qtserialport"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    own = add(QStringLiteral("sovrek"), QStringLiteral(":/i18n"));
    return own;
}

QLocale LocaleFromOption(const QString& value) {
    return value.isEmpty() ? QLocale::system() : QLocale(value);
}

QString TranslateMessage(const QString& text) {
    if (text.isEmpty())
        return text;
    const QByteArray source = text.toUtf8();
    return QCoreApplication::translate("Messages", source.constData());
}
