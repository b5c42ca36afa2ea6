#pragma once

#include <QObject>

// Where the kind of the desktop's network connection comes from. The
// application uses the platform's notification; tests put their own source
// in its place. Until a source reports, the connection counts as Ethernet:
// a desktop that cannot tell is not taken as offline.
class ConnectivitySource : public QObject
{
    Q_OBJECT
public:
    enum class Kind { WiFi, Ethernet, Mobile, Vpn, Bluetooth, Other, None };
    Q_ENUM(Kind)

    explicit ConnectivitySource(QObject *parent = nullptr);
    ~ConnectivitySource() override;

    // The source in use: the one set last, else the platform's own.
    static ConnectivitySource *instance();
    // Null goes back to the platform's source. The caller keeps ownership.
    static void setInstance(ConnectivitySource *source);

    // The kind known now: the last one reported.
    virtual Kind current() const { return m_current; }

signals:
    // Each change of the connection's kind.
    void reported(ConnectivitySource::Kind kind);

private:
    Kind m_current = Kind::Ethernet;
};
