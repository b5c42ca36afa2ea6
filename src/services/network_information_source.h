#pragma once

#include "services/connectivity_source.h"

// The platform's connectivity notification (QNetworkInformation). A backend
// that cannot tell the medium reports a reachable network as Ethernet, so
// that such desktops are not taken as offline for good.
class NetworkInformationSource : public ConnectivitySource
{
    Q_OBJECT
public:
    explicit NetworkInformationSource(QObject *parent = nullptr);

    // What the platform tells now; Ethernet when it has no notification at all.
    Kind current() const override;

private:
    void check();

    bool m_loaded = false;
    bool m_knowsMedium = false;
    Kind m_last = Kind::None;
    bool m_reportedOnce = false;
};
