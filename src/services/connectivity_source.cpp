#include "services/connectivity_source.h"

#include <QCoreApplication>
#include <QPointer>

#include "services/network_information_source.h"

namespace {

QPointer<ConnectivitySource> &replacement()
{
    static QPointer<ConnectivitySource> source;
    return source;
}

} // namespace

ConnectivitySource::ConnectivitySource(QObject *parent)
    : QObject(parent)
{
}

ConnectivitySource::~ConnectivitySource() = default;

ConnectivitySource *ConnectivitySource::instance()
{
    if (replacement())
        return replacement();
    static QPointer<ConnectivitySource> platform;
    if (!platform)
        platform = new NetworkInformationSource(QCoreApplication::instance());
    return platform;
}

void ConnectivitySource::setInstance(ConnectivitySource *source)
{
    replacement() = source;
}
