#pragma once

#include <QFile>
#include <QString>
#include <QCoroTask>
#include <memory>

// Writes text files into the per-user application-support folder.
class IoService
{
public:
    IoService() = delete;

    // Creates or empties the file and writes text as UTF-8; raises IoError
    // when the file cannot be written.
    static QCoro::Task<void> write(QString name, QString text);

    // Whether a file of that name has been written.
    static QCoro::Task<bool> exists(QString name);

    // Tests point the files elsewhere; an empty folder restores the default.
    static void setFolder(const QString &dir);

private:
    static QCoro::Task<std::unique_ptr<QFile>> localFile(QString name);
    static QCoro::Task<QString> localPath();
};
