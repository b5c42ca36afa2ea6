#pragma once

#include "services/connectivity_source.h"

// Stands in for the platform's connectivity notification while it lives.
class FakeConnectivitySource : public ConnectivitySource
{
    Q_OBJECT
public:
    explicit FakeConnectivitySource(QObject *parent = nullptr)
        : ConnectivitySource(parent)
    {
        setInstance(this);
    }
    ~FakeConnectivitySource() override { setInstance(nullptr); }

    void report(Kind kind) { emit reported(kind); }
};
