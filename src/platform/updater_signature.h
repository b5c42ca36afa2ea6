#pragma once

#include <QByteArray>
#include <QString>

// Ed25519 detached signatures of update packages (libsodium).
class UpdaterSignature
{
public:
    // True only when signature (base64, 64 bytes) is a valid signature of data
    // under publicKey (base64, 32 bytes). Malformed texts give false.
    static bool verify(const QByteArray &data, const QString &signature, const QString &publicKey);
    // The same for the whole content of a file; an unreadable file gives false.
    static bool verifyFile(const QString &path, const QString &signature, const QString &publicKey);
};
