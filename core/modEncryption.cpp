/*
 * Reads key and seed from the session connection on each call, keeping no copy.
 */
#include "core/modEncryption.h"

#include "core/mdlMain.h"

namespace modEncryption {

QString PasswordCipher(const QString& mode, const QString& text) {
    const db::ConnectionSettings& s = mdlMain::Db().settings();
    return PasswordCipher(mode, s.cipherKey, text, s.cipherSeed);
}

}  // namespace modEncryption
