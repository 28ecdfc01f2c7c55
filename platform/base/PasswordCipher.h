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

// Whether two secrets (passwords, enciphered passwords) are the same text.
// Compares without stopping at the first difference, so the time taken does
// not tell how much of a guess was right.  Passwords are compared here, in
// the program, never in a statement (where a server's log would keep them).
bool SameSecret(const QString& a, const QString& b);

}  // namespace modEncryption
