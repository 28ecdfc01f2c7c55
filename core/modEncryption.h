#pragma once

#include <QString>

#include "platform/base/PasswordCipher.h"

// The program's password cipher with the installation's key and initial
// chaining value.  The password tables of the hospital's other programs were
// enciphered with them, so they belong to the installation's settings (the
// session connection's settings), never to the code.
namespace modEncryption {

// Mode "E" enciphers `text`, mode "D" deciphers it, with the key and chaining
// value of the session's installation; any other mode gives "".  Throws
// AppError when the session has no connection.
QString PasswordCipher(const QString& mode, const QString& text);

}  // namespace modEncryption
