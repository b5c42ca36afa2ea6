#pragma once

#include <QTemporaryDir>

#include <memory>

class BackOfficeServer;
class FakeConnectivitySource;
class MorvilPDV;
class QWidget;

// The application's window against the local back office with its demo
// data, on a fresh local store: what an operator starts with the demo.
class DemoWindow
{
public:
    DemoWindow();
    ~DemoWindow();

    // Starts the back office on a free loopback port and shows the window;
    // fails the running test when either cannot start.
    void start();
    void stop();

    BackOfficeServer &server() const { return *m_server; }
    MorvilPDV &window() const { return *m_window; }
    // Types into the sign-in screen's fields; pressing "Entrar" is the caller's.
    void typeCredentials(const QString &email, const QString &password) const;
    // Signs in as the demo operator and picks the unit-th company.
    void signIn(int unit) const;

    // Clicks widget once it is shown and enabled: a widget added to a shown
    // layout becomes visible only once events run.
    static void click(QWidget *widget);

private:
    QTemporaryDir m_store;
    std::unique_ptr<BackOfficeServer> m_server;
    std::unique_ptr<FakeConnectivitySource> m_connectivity;
    std::unique_ptr<MorvilPDV> m_window;
};
