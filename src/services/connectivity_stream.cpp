/*
 * The constructor connects to whichever source instance() returns at that moment, and a later
 * setInstance does not rewire it. isOnline() with no argument always asks the current instance.
 */
#include "services/connectivity_stream.h"

ConnectivityStream::ConnectivityStream(QObject *parent)
    : QObject(parent)
{
    connect(ConnectivitySource::instance(), &ConnectivitySource::reported, this,
            [this](ConnectivitySource::Kind kind) { emit reported(isOnline(kind)); });
}

bool ConnectivityStream::isOnline() const
{
    return isOnline(ConnectivitySource::instance()->current());
}

bool ConnectivityStream::isOnline(ConnectivitySource::Kind kind)
{
    return kind == ConnectivitySource::Kind::WiFi || kind == ConnectivitySource::Kind::Ethernet;
}
