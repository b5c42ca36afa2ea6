#pragma once

#include <QObject>

#include "services/connectivity_source.h"

// One listener on the connectivity notification: each report becomes an
// online flag, true for Wi-Fi or Ethernet and false for every other kind.
// Nothing is reported before the platform's first report; isOnline() tells
// the state known now, for whoever starts listening later.
class ConnectivityStream : public QObject
{
    Q_OBJECT
public:
    explicit ConnectivityStream(QObject *parent = nullptr);

    bool isOnline() const;
    static bool isOnline(ConnectivitySource::Kind kind);

signals:
    void reported(bool online);
};
