#pragma once

#include <QString>

// The password cipher that the hospital's programs share: the password tables
// hold passwords enciphered by it.  The key (upper-case letters) and the
// initial chaining value (16 to 255) belong to the installation and come from
// its settings.
namespace modEncryption {

// mode "E" enciphers `text`, mode "D" deciphers it; any other mode (the
// letters are case-sensitive) gives "".  Characters are taken by their
// single-byte (Latin-1) codes.
QString PasswordCipher(const QString& mode, const QString& key, const QString& text, int initialChain);

}  // namespace modEncryption
