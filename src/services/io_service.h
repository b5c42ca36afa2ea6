#pragma once

#include <QString>
#include <QCoroTask>

// Writes text files into the per-user application-support folder.
class IoService
{
public:
    IoService() = delete;

    // Writes text as UTF-8 into the file of that name, replacing it at once
    // (never a partly written file); raises IoError when the name is not a
    // plain file name (a path separator, "..", ":") or the file cannot be written.
    static QCoro::Task<void> write(QString name, QString text);

    static bool isPlainName(const QString &name);
    // Whether a file of that name has been written.
    static QCoro::Task<bool> exists(QString name);
    // The text of the file of that name, read as UTF-8; raises IoError when
    // the name is not a plain file name or the file cannot be read.
    static QCoro::Task<QString> read(QString name);
    // Gives the file of that name the name to, which must not exist yet;
    // raises IoError when either is not a plain file name or the file
    // cannot be renamed.
    static QCoro::Task<void> rename(QString name, QString to);

    // Tests point the files elsewhere; an empty folder restores the default.
    static void setFolder(const QString &dir);

private:
    static QCoro::Task<QString> localFile(QString name);
    static QCoro::Task<QString> localPath();
};
