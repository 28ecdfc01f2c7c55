/*
 * Enciphers text into pairs of hexadecimal digits and back, and compares secrets. Each character
 * is mixed with the value written before it and with a key character, so a text is deciphered from
 * its start. The first pair carries the initial chain value, which is why deciphering ignores
 * initialChain.
 */
#include "platform/base/PasswordCipher.h"

namespace modEncryption {

namespace {

// Walks the key: the position advances before each use and goes back to the
// first character after the last.
class KeyStream {
public:
    explicit KeyStream(const QString& key) : key_(key.toLatin1()) {}
    int next() {
        if (key_.isEmpty()) return 0;
        pos_ = pos_ >= key_.size() ? 1 : pos_ + 1;
        return static_cast<unsigned char>(key_.at(pos_ - 1));
    }

private:
    QByteArray key_;
    int pos_ = 0;
};

int hexValue(const QString& pair) {
    bool ok = false;
    // The trim takes off the blank that pads a value below 16; a pair that is no hexadecimal
    // number counts as 0.
    const int v = pair.trimmed().toInt(&ok, 16);
    return ok ? v : 0;
}

}  // namespace

QString PasswordCipher(const QString& mode, const QString& key, const QString& text, int initialChain) {
    KeyStream keys(key);
    if (mode == QLatin1String("E")) {
        int chain = initialChain;
        QString out = QStringLiteral("%1").arg(chain, 2, 16, QLatin1Char('0')).toUpper();
        const QByteArray bytes = text.toLatin1();
        for (char ch : bytes) {
            int v = (static_cast<unsigned char>(ch) + chain) % 255;
            v ^= keys.next();
            // A value below 16 is written as a blank and one digit.
            out += QStringLiteral("%1").arg(v, 2, 16, QLatin1Char(' ')).toUpper();
            chain = v;
        }
        return out;
    }
    if (mode == QLatin1String("D")) {
        if (text.size() < 3) return QString();
        int chain = hexValue(text.left(2));
        QByteArray out;
        for (int i = 2; i < text.size(); i += 2) {
            const int v = hexValue(text.mid(i, 2));
            const int t = v ^ keys.next();
            // Undoes the sum modulo 255: with chain 200 and code 100 the sum 300 became 45, and
            // 255 + 45 - 200 gives 100 again.
            const int code = t <= chain ? 255 + t - chain : t - chain;
            out.append(static_cast<char>(code & 0xff));
            chain = v;
        }
        return QString::fromLatin1(out);
    }
    return QString();
}

bool SameSecret(const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // A difference in length is folded in first, so the loop need only cover the shorter text's
    // bytes.
    unsigned diff = unsigned(x.size() ^ y.size());
    const qsizetype n = qMin(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) diff |= unsigned(uchar(x[i]) ^ uchar(y[i]));
    return diff == 0;
}

}  // namespace modEncryption
