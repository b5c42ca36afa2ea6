/*
 * Reports the platform's connectivity through QNetworkInformation. The constructor loads a
 * backend, preferring one that knows both reachability and transport medium and falling back to
 * reachability alone. It then connects both change signals to check. current maps the platform's
 * state to a Kind, and check emits reported the first time it runs and after that only when the
 * Kind changes.
 */
#include "services/network_information_source.h"

#include <QNetworkInformation>

#include "platform/log.h"

NetworkInformationSource::NetworkInformationSource(QObject *parent)
    : ConnectivitySource(parent)
{
    using Feature = QNetworkInformation::Feature;
    // The second load is tried only when no backend supports both features.
    m_loaded = QNetworkInformation::loadBackendByFeatures(Feature::Reachability | Feature::TransportMedium)
               || QNetworkInformation::loadBackendByFeatures(Feature::Reachability);
    QNetworkInformation *info = QNetworkInformation::instance();
    if (!m_loaded || !info) {
        // No signals are connected here, so reported is never emitted, and current keeps answering
        // Ethernet.
        Log::warning(QStringLiteral("No connectivity notification from the platform"));
        return;
    }
    m_knowsMedium = info->supports(Feature::TransportMedium);
    // This seeds m_last, but m_reportedOnce stays false, so the first check emits even when the
    // Kind is unchanged.
    m_last = current();
    connect(info, &QNetworkInformation::reachabilityChanged, this, &NetworkInformationSource::check);
    connect(info, &QNetworkInformation::transportMediumChanged, this, &NetworkInformationSource::check);
}

ConnectivitySource::Kind NetworkInformationSource::current() const
{
    QNetworkInformation *info = QNetworkInformation::instance();
    if (!m_loaded || !info)
        return Kind::Ethernet;
    const auto reachability = info->reachability();
    if (reachability == QNetworkInformation::Reachability::Disconnected)
        return Kind::None;
    // Without the medium, Unknown reachability maps to Other, and any reachable state other than
    // Disconnected maps to Ethernet.
    if (!m_knowsMedium)
        return reachability == QNetworkInformation::Reachability::Unknown ? Kind::Other : Kind::Ethernet;
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return Kind::Ethernet;
    case QNetworkInformation::TransportMedium::WiFi:
        return Kind::WiFi;
    case QNetworkInformation::TransportMedium::Cellular:
        return Kind::Mobile;
    case QNetworkInformation::TransportMedium::Bluetooth:
        return Kind::Bluetooth;
    case QNetworkInformation::TransportMedium::Unknown:
        break;
    }
    return Kind::Other;
}

void NetworkInformationSource::check()
{
    const Kind kind = current();
    // Repeated notifications that leave the Kind unchanged are dropped.
    if (m_reportedOnce && kind == m_last)
        return;
    m_reportedOnce = true;
    m_last = kind;
    emit reported(kind);
}
