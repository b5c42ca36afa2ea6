/*
 * instance() gives the source set for tests when there is one; otherwise it creates a
 * NetworkInformationSource once, owned by the application. The constructor links each source's own
 * reports to m_current, so subclasses only need to emit.
 */
#include "services/connectivity_source.h"

#include <QCoreApplication>
#include <QPointer>

#include "services/network_information_source.h"

namespace {

QPointer<ConnectivitySource> &replacement()
{
    // Held as a QPointer, so a replacement that is destroyed makes instance() fall back to the
    // platform's source.
    static QPointer<ConnectivitySource> source;
    return source;
}

} // namespace

ConnectivitySource::ConnectivitySource(QObject *parent)
    : QObject(parent)
{
    connect(this, &ConnectivitySource::reported, this, [this](Kind kind) { m_current = kind; });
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
