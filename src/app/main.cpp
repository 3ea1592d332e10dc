// sovrek: the desktop application.

#include "app/DemoBox.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "app/StopSignals.h"
#include "common/Trace.h"
#include "common/Version.h"
#include "uibase/LocalPath.h"
#include "uibase/QtPrompts.h"
#include "uibase/Translations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QSettings>
#include <QtDebug>

#include <cstdio>
#include <cstring>

namespace {

void DescribeOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Services a satellite set-top box: channel database and serial link."));
    parser.addHelpOption();
    // Listed in the help; the version itself is printed above, before any window system.
    parser.addVersionOption();
    parser.addOption({QStringLiteral("port"),
                      QStringLiteral("Serial port device for this run (e.g. /dev/ttyUSB0)."),
                      QStringLiteral("DEVICE")});
    parser.addOption({QStringLiteral("demo"),
                      QStringLiteral("Start a simulated box on a pseudo-terminal with a sample "
                                     "database and use it as the port.")});
    parser.addOption({QStringLiteral("lang"),
                      QStringLiteral("Language of the window, e.g. ko or en (default: the "
                                     "system's)."),
                      QStringLiteral("LOCALE")});
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A .UDB database to open."),
                                 QStringLiteral("[FILE.UDB]"));
}

} // namespace

int main(int argc, char** argv) {
    // Answered before any window system is needed.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0) {
            std::printf("%s %s\n", SOVREK_PRODUCT_VERSION, SOVREK_EDITION);
            return 0;
        }
        // The help too, so it reads on a terminal without a display (Qt's own options,
        // --help-all, need the window system's application).
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0 ||
            std::strcmp(argv[i], "-?") == 0) {
            QCoreApplication core(argc, argv);
            QCoreApplication::setApplicationName(QStringLiteral("Sovrek"));
            QCommandLineParser parser;
            DescribeOptions(parser);
            parser.process(core); // prints the help and ends the program
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sovrek"));
    QApplication::setApplicationVersion(QStringLiteral("%1 %2").arg(
        QLatin1String(SOVREK_PRODUCT_VERSION), QLatin1String(SOVREK_EDITION)));
    QApplication::setWindowIcon(QIcon(":/icons/sovrek.svg"));
    QuitOnStopSignals(app);
    // What a killed demo left behind.
    DemoBox::RemoveStaleFolders(QDir::tempPath());

    QCommandLineParser parser;
    DescribeOptions(parser);
    parser.process(app);
    InstallTranslations(LocaleFromOption(parser.value(QStringLiteral("lang"))));

    SetTraceSink([](std::string_view line) {
        qDebug().noquote() << QString::fromUtf8(line.data(), static_cast<int>(line.size()));
    });

    QSettings settings(QStringLiteral("Sovrek 02.2i"), QStringLiteral("Sovrek"));
    QtPrompts prompts;
    CSovrekApp sovrek(prompts, settings);
    if (parser.isSet(QStringLiteral("port")))
        sovrek.SetPortOverride(parser.value(QStringLiteral("port")));
    QStringList files = parser.positionalArguments();
    // Qt's conversion of the arguments loses the bytes of a name that are not UTF-8; the name
    // opened is the one in argv, as the command line tool opens it.
    for (QString& file : files) {
        for (int i = 1; i < argc; ++i) {
            if (QString::fromLocal8Bit(argv[i]) == file) {
                file = DecodeLocalPath(QByteArray(argv[i]));
                break;
            }
        }
    }
    DemoBox demo;
    if (parser.isSet(QStringLiteral("demo"))) {
        QString error;
        if (!demo.Start(&error)) {
            std::fprintf(stderr, "sovrek: --demo: %s\n", qPrintable(error));
            return 1;
        }
        sovrek.UseDemoBox(demo);
        if (files.isEmpty())
            files << demo.SampleDatabase();
    }
    if (!sovrek.InitInstance(files.value(0)))
        return 1;
    prompts.SetParent(sovrek.Frame());
    if (StopSignalTaken() != 0)
        return 128 + StopSignalTaken();
    return QApplication::exec();
}
