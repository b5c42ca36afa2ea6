/*
 * Sends each message to Qt's info, warning or critical stream, without quotes.
 */
#include "platform/log.h"

#include <QDebug>

namespace Log {

void info(const QString &message)
{
    qInfo().noquote() << message;
}

void warning(const QString &message)
{
    qWarning().noquote() << message;
}

void error(const QString &message)
{
    qCritical().noquote() << message;
}

} // namespace Log
