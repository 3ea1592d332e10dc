#include "uibase/Cp949Text.h"

#include <QStringDecoder>
#include <QtTest>

#include <string>

// Record texts between code page 949 bytes and the screen's Unicode. The converters are kept
// between calls, so each text must start afresh: nothing of one text may reach the next.
class Cp949TextTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        if (!QStringDecoder("windows-949").isValid())
            QSKIP("This Qt has no code page 949 converter.");
    }

    void textsBothWays_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("ASCII") << QByteArray("BBC World 24") << QStringLiteral("BBC World 24");
        QTest::newRow("Korean") << QByteArray("\xC7\xD1\xB1\xB9") << QStringLiteral("한국");
        QTest::newRow("mixed") << QByteArray("KBS \xC7\xD1\xB1\xB9 1")
                               << QStringLiteral("KBS 한국 1");
    }
    void textsBothWays() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // Twice: the second call uses the converters the first one left.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(FromCp949(bytes.toStdString()), text);
            QCOMPARE(QByteArray::fromStdString(ToCp949(text)), bytes);
        }
    }

    // A name cut inside a two-byte character (the box keeps 11 bytes) ends in a lead byte
    // alone; the next name starts clean.
    void aCutCharacterDoesNotReachTheNextText() {
        FromCp949(std::string("AB\xC7"));
        QCOMPARE(FromCp949("\xB1\xB9"), QStringLiteral("국"));
        FromCp949(std::string("\xC7"));
        QCOMPARE(FromCp949("A"), QStringLiteral("A"));
        // And the encoder: a lone high surrogate at the end of one text.
        ToCp949(QString(QChar(0xD800)));
        QCOMPARE(QByteArray::fromStdString(ToCp949(QStringLiteral("국"))), QByteArray("\xB1\xB9"));
    }
};

QTEST_MAIN(Cp949TextTest)
#include "Cp949TextTest.moc"
