#include "services/io_service.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/log.h"
#include "services/io_error.h"

namespace {

QString &folderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

void IoService::setFolder(const QString &dir)
{
    folderOverride() = dir;
}

QCoro::Task<QString> IoService::localPath()
{
    QString path = folderOverride();
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    co_return path;
}

QCoro::Task<std::unique_ptr<QFile>> IoService::localFile(QString name)
{
    const QString path = co_await localPath();
    const QString filePath = path + QLatin1Char('/') + name;
    Log::info(filePath);
    co_return std::make_unique<QFile>(filePath);
}

QCoro::Task<bool> IoService::exists(QString name)
{
    const QString path = co_await localPath();
    co_return QFileInfo::exists(path + QLatin1Char('/') + name);
}

QCoro::Task<void> IoService::write(QString name, QString text)
{
    std::unique_ptr<QFile> file = co_await localFile(name);
    QDir().mkpath(QFileInfo(*file).absolutePath());
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw IoError("cannot open " + file->fileName().toStdString() + ": " + file->errorString().toStdString());
    const QByteArray bytes = text.toUtf8();
    if (file->write(bytes) != bytes.size() || !file->flush())
        throw IoError("cannot write " + file->fileName().toStdString() + ": " + file->errorString().toStdString());
    file->close();
}
