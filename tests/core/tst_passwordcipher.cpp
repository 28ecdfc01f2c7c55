// The password cipher the hospital's programs share: known cipher texts
// (worked out by hand from the algorithm), the blank-padded fields, the
// lengths, the round trip of every code that survives it, and the texts that
// give nothing.

#include <QTest>

#include "platform/base/PasswordCipher.h"

using modEncryption::PasswordCipher;

namespace {
const QString E = QStringLiteral("E");
const QString D = QStringLiteral("D");
}  // namespace

class TestPasswordCipher : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void knownCipherTexts_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("seed");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("cipher");
        // The chaining value first, as two upper-case hex digits.
        QTest::newRow("empty text") << "ABCDEFGHIJKLM" << 77 << ""
                                    << "4D";
        QTest::newRow("seed 16") << "ABCDEFGHIJKLM" << 16 << ""
                                 << "10";
        QTest::newRow("seed 255") << "ABCDEFGHIJKLM" << 255 << ""
                                  << "FF";
        QTest::newRow("six letters") << "ABCDEFGHIJKLM" << 77 << "PHARMA"
                                     << "4DDC67EB7A8285";
        // Values below 16 are written as a blank and one digit.
        QTest::newRow("blank-padded fields") << "TESTCIPHERKEY" << 77 << "SUPER"
                                             << "4DF4 F C 514";
        // The key starts over after its last letter (A, B, C, A, ...).
        QTest::newRow("key wraps") << "ABC" << 16 << "ABCDEFG"
                                   << "1010101015181D25";
        // Code plus chaining value is taken modulo 255.
        QTest::newRow("modulo 255") << "ZZZZZZZZZZZZZ" << 255 << "a b"
                                    << "FF3B 139";
    }
    void knownCipherTexts() {
        QFETCH(QString, key);
        QFETCH(int, seed);
        QFETCH(QString, plain);
        QFETCH(QString, cipher);
        QCOMPARE(PasswordCipher(E, key, plain, seed), cipher);
        QCOMPARE(PasswordCipher(D, key, cipher, seed), plain);
    }

    void cipherTextIsTwoPlusTwoPerCharacter_data() {
        QTest::addColumn<QString>("plain");
        for (const char* t :
             {"", "A", "PHARMA", "FIFTEEN CHARS!!", "a much longer pass phrase than any box takes"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void cipherTextIsTwoPlusTwoPerCharacter() {
        QFETCH(QString, plain);
        const QString cipher = PasswordCipher(E, QStringLiteral("TESTCIPHERKEY"), plain, 77);
        QCOMPARE(cipher.size(), 2 + 2 * plain.size());
        QCOMPARE(PasswordCipher(D, QStringLiteral("TESTCIPHERKEY"), cipher, 77), plain);
    }

    void everyCodeFrom1To254ComesBack_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("seed");
        QTest::newRow("test key, 77") << "TESTCIPHERKEY" << 77;
        QTest::newRow("short key, 16") << "Q" << 16;
        QTest::newRow("thirteen Zs, 255") << "ZZZZZZZZZZZZZ" << 255;
        QTest::newRow("ABC, 200") << "ABC" << 200;
    }
    void everyCodeFrom1To254ComesBack() {
        QFETCH(QString, key);
        QFETCH(int, seed);
        // Each code alone (the first position of the key) ...
        QString all;
        for (int code = 1; code <= 254; ++code) {
            const QString one{QChar(ushort(code))};
            QCOMPARE(PasswordCipher(D, key, PasswordCipher(E, key, one, seed), seed), one);
            all += one;
        }
        // ... and all of them in one text, so every code meets every chaining
        // value the text runs through and every key position.
        const QString cipher = PasswordCipher(E, key, all, seed);
        QCOMPARE(cipher.size(), 2 + 2 * 254);
        QCOMPARE(PasswordCipher(D, key, cipher, seed), all);
        QCOMPARE(PasswordCipher(D, key, PasswordCipher(E, key, all + all, seed), seed), all + all);
    }

    void otherModesGiveNothing_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("lower-case e") << "e";
        QTest::newRow("lower-case d") << "d";
        QTest::newRow("empty") << "";
        QTest::newRow("X") << "X";
        QTest::newRow("EE") << "EE";
    }
    void otherModesGiveNothing() {
        QFETCH(QString, mode);
        QCOMPARE(PasswordCipher(mode, QStringLiteral("TESTCIPHERKEY"), QStringLiteral("PHARMA"), 77),
                 QString());
        QCOMPARE(PasswordCipher(mode, QStringLiteral("TESTCIPHERKEY"), QStringLiteral("4DF4 F C 514"), 77),
                 QString());
    }

    void shortCipherTextsGiveNothing_data() {
        QTest::addColumn<QString>("cipher");
        QTest::newRow("empty") << "";
        QTest::newRow("one character") << "4";
        QTest::newRow("chaining value only") << "4D";
    }
    void shortCipherTextsGiveNothing() {
        QFETCH(QString, cipher);
        QCOMPARE(PasswordCipher(D, QStringLiteral("TESTCIPHERKEY"), cipher, 77), QString());
    }

    void aLastSingleCharacterCountsAsAPair() {
        // 0xD xor 'A' (65) is 76, not above the chaining value 77: 255 + 76 - 77.
        QCOMPARE(PasswordCipher(D, QStringLiteral("ABC"), QStringLiteral("4DD"), 77),
                 QString(QChar(ushort(254))));
        // The same value written as its blank-padded field.
        QCOMPARE(PasswordCipher(D, QStringLiteral("ABC"), QStringLiteral("4D D"), 77),
                 QString(QChar(ushort(254))));
    }
};

QTEST_APPLESS_MAIN(TestPasswordCipher)
#include "tst_passwordcipher.moc"
