/*
 * Reads, writes and renames UTF-8 text files in a single folder, which is the per-user application
 * data location unless an override is set. localFile refuses any name that is not plain and joins
 * a valid one to the folder; read, write and rename all go through it, while exists joins the name
 * directly. Failures are thrown as IoError.
 */
#include "services/io_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/atomic_file.h"
#include "platform/log.h"
#include "services/io_error.h"

namespace {

QString &folderOverride()
{
    // One static shared by every call; empty means the standard location.
    static QString folder;
    return folder;
}

} // namespace

void IoService::setFolder(const QString &dir)
{
    folderOverride() = dir;
}

bool IoService::isPlainName(const QString &name)
{
    // Rejects names such as "a/b", "C:x" and "." alone, and also any name that contains "..", even
    // "a..b".
    return !name.isEmpty() && name != QLatin1String(".") && !name.contains(QLatin1String(".."))
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QLatin1Char(':')) && !name.contains(QChar(u'\0'));
}

QCoro::Task<QString> IoService::localPath()
{
    QString path = folderOverride();
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    co_return path;
}

QCoro::Task<QString> IoService::localFile(QString name)
{
    if (!isPlainName(name))
        throw IoError("not a plain file name: " + name.toStdString());
    const QString path = co_await localPath();
    const QString filePath = path + QLatin1Char('/') + name;
    Log::info(filePath);
    co_return filePath;
}

QCoro::Task<bool> IoService::exists(QString name)
{
    const QString path = co_await localPath();
    // This join skips isPlainName, so the name is used exactly as given.
    co_return QFileInfo::exists(path + QLatin1Char('/') + name);
}

QCoro::Task<QString> IoService::read(QString name)
{
    const QString filePath = co_await localFile(name);
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError("cannot read " + filePath.toStdString() + ": " + file.errorString().toStdString());
    // The whole file is read at once and decoded as UTF-8.
    co_return QString::fromUtf8(file.readAll());
}

// The file appears whole or not at all: the text goes to a temporary file
// that replaces the old one only once it is completely written.
QCoro::Task<void> IoService::write(QString name, QString text)
{
    const QString filePath = co_await localFile(name);
    // Creates the folder on the first write; a write failure comes back from AtomicFile as text,
    // which is empty on success.
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    const QString failure = AtomicFile::write(filePath, text.toUtf8());
    if (!failure.isEmpty())
        throw IoError(failure.toStdString());
}

QCoro::Task<void> IoService::rename(QString name, QString to)
{
    const QString from = co_await localFile(name);
    const QString target = co_await localFile(to);
    QFile file(from);
    // QFile::rename also fails when the target already exists.
    if (!file.rename(target))
        throw IoError("cannot rename " + from.toStdString() + ": " + file.errorString().toStdString());
}
