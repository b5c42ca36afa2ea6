/*
 * Starts the whole application window against an in-process back office loaded with demo data,
 * using a fresh temporary folder as its local store, and tears it down again. start must run
 * before server(), window() or the sign-in helpers, because those dereference the pointers that
 * start fills. The destructor calls stop, so cleanup's explicit stop followed by destruction
 * resets pointers that are already empty.
 */
#include "demo_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/routes/navigator.h"
#include "app/views/company_selection_dialog.h"
#include "app/views/morvil_pdv.h"
#include "back_office_server.h"
#include "platform/local_store.h"
#include "platform/settings.h"
#include "services/store_policy.h"
#include "support/fake_connectivity_source.h"

DemoWindow::DemoWindow() = default;

DemoWindow::~DemoWindow()
{
    stop();
}

void DemoWindow::start()
{
    QVERIFY(m_store.isValid());
    LocalStore &store = StorePolicy::store();
    // The store is pointed at the empty temporary folder and its memory cleared before the window
    // exists, so the window reads nothing left by an earlier test.
    store.setFolder(m_store.path());
    store.clearMemory();
    m_server = std::make_unique<BackOfficeServer>();
    QVERIFY(m_server->load(BackOfficeServer::demoData()));
    // Port 0 lets the system pick a free port; the API base URL is then built from the port
    // actually bound.
    QVERIFY(m_server->listen(0) != 0);
    Settings::instance().apiBaseUrl = QStringLiteral("http://127.0.0.1:%1").arg(m_server->port());
    m_connectivity = std::make_unique<FakeConnectivitySource>();
    m_window = std::make_unique<MorvilPDV>();
    m_window->resize(1280, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void DemoWindow::stop()
{
    // Destroying the window first and then flushing deferred deletions means widgets scheduled
    // with deleteLater go now, before the server and connectivity source are destroyed, rather
    // than during a later test.
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_connectivity.reset();
    m_server.reset();
    Settings::instance().reset();
}

void DemoWindow::signIn(int unit) const
{
    typeCredentials(QStringLiteral("ana@example.com"), QStringLiteral("demo1234"));
    click(m_window->findChild<QWidget *>(QStringLiteral("loginSubmitButton")));
    const auto companies = [this] { return qobject_cast<CompanySelectionDialog *>(m_window->navigator()->top()); };
    // The company list comes from the server after sign-in, hence the 10 s wait.
    QTRY_VERIFY_WITH_TIMEOUT(companies(), 10000);
    click(companies()->findChild<QPushButton *>(QStringLiteral("companyButton%1").arg(unit)));
}

void DemoWindow::click(QWidget *widget)
{
    QVERIFY(widget);
    // The object name is the failure message, so a timeout names the widget that never became
    // clickable.
    QTRY_VERIFY2(widget->isVisible() && widget->isEnabled(), qPrintable(widget->objectName()));
    QTest::mouseClick(widget, Qt::LeftButton);
}

void DemoWindow::typeCredentials(const QString &email, const QString &password) const
{
    auto *user = m_window->findChild<QLineEdit *>(QStringLiteral("loginUserField"));
    auto *secret = m_window->findChild<QLineEdit *>(QStringLiteral("loginPasswordField"));
    QVERIFY(user && secret);
    QTest::keyClicks(user, email);
    QTest::keyClicks(secret, password);
}
