#include "platform/atomic_file.h"

#include <QSaveFile>

namespace AtomicFile {

QString write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk) shows in write()'s
    // count: a buffered flush may fail unseen and the file still commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
    qint64 written = 0;
    while (written < bytes.size()) {
        // A write cut short reports no error of its own; the next one,
        // refused outright, says why.
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0) {
            // Read before cancelWriting(), which puts its own text in its place.
            const QString cause = file.errorString();
            file.cancelWriting();
            return QStringLiteral("cannot write %1: %2").arg(path, cause);
        }
        written += count;
    }
    if (!file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return QString();
}

} // namespace AtomicFile
