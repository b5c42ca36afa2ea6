#pragma once

#include <QMetaType>
#include <QString>
#include <QUrl>

// One release offered by the update feed.
struct UpdaterItem
{
    QString title;
    QString version;        // the version compared with the application's
    QString displayVersion; // the version shown to the user (the version when the feed gives none)
    QUrl url;               // the package to download
    QString signature;      // base64 Ed25519 detached signature of the package
    qint64 length = 0;      // package size in bytes, 0 when the feed does not say
};

Q_DECLARE_METATYPE(UpdaterItem)
