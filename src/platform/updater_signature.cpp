/*
 * Checks an Ed25519 detached signature over a byte buffer or a whole file with libsodium.
 * Signature and key arrive as base64 text and are decoded to their exact libsodium sizes before
 * verification. A decoding error, a wrong size, an init failure or a file that cannot be opened
 * gives false.
 */
#include "platform/updater_signature.h"

#include <QFile>
#include <optional>
#include <sodium.h>

namespace {

std::optional<QByteArray> decodeBase64(const QString &text, qsizetype expectedSize)
{
    // Aborting on decoding errors rejects stray characters instead of skipping them. The size
    // check then rejects a truncated or overlong value before libsodium reads a fixed number of
    // bytes.
    const auto result = QByteArray::fromBase64Encoding(text.trimmed().toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.size() != expectedSize)
        return std::nullopt;
    return result.decoded;
}

} // namespace

bool UpdaterSignature::verify(const QByteArray &data, const QString &signature, const QString &publicKey)
{
    // sodium_init may be called on every verification; only a negative result means the library is
    // unusable.
    if (sodium_init() < 0)
        return false;
    const auto sig = decodeBase64(signature, crypto_sign_BYTES);
    const auto key = decodeBase64(publicKey, crypto_sign_PUBLICKEYBYTES);
    if (!sig || !key)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(sig->constData()),
                                       reinterpret_cast<const unsigned char *>(data.constData()),
                                       static_cast<unsigned long long>(data.size()),
                                       reinterpret_cast<const unsigned char *>(key->constData()))
        == 0;
}

bool UpdaterSignature::verifyFile(const QString &path, const QString &signature, const QString &publicKey)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The whole file is read into memory and verified as one buffer.
    return verify(file.readAll(), signature, publicKey);
}
