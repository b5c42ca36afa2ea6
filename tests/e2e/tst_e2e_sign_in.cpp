#include <QApplication>
#include <nlohmann/json.hpp>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "app/routes/navigator.h"
#include "app/views/cashier/open_cashier.h"
#include "app/views/company_selection_dialog.h"
#include "app/views/home_page.h"
#include "app/views/login_page.h"
#include "app/views/morvil_pdv.h"
#include "app/widgets/result_dialog.h"
#include "back_office_server.h"
#include "platform/local_store.h"
#include "platform/settings.h"
#include "services/store_policy.h"
#include "support/fake_connectivity_source.h"

// The application against the local back office with its demo data: signing
// in through the real sign-in screen, choosing a unit, reaching the home shell.
class TestEndToEndSignIn : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { MorvilPDV::configure(*qApp); }

    void init()
    {
        QVERIFY(m_folder.isValid());
        LocalStore &store = StorePolicy::store();
        store.setFolder(m_folder.path());
        store.clearMemory();
        m_server = std::make_unique<BackOfficeServer>();
        QVERIFY(m_server->load(BackOfficeServer::demoData()));
        QVERIFY(m_server->listen(0) != 0);
        Settings::instance().apiBaseUrl = QStringLiteral("http://127.0.0.1:%1").arg(m_server->port());
        m_connectivity = std::make_unique<FakeConnectivitySource>();
        m_window = std::make_unique<MorvilPDV>();
        m_window->resize(1280, 800);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_connectivity.reset();
        m_server.reset();
        Settings::instance().reset();
    }

    void signsInAndOpensTheChosenUnit_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<qint64>("companyId");
        QTest::addColumn<QString>("unitName");
        QTest::newRow("default unit (SP)") << 0 << qint64(1) << "Unidade Paulista";
        QTest::newRow("other unit (MG)") << 1 << qint64(2) << "Unidade Savassi";
    }
    void signsInAndOpensTheChosenUnit()
    {
        QFETCH(int, unit);
        QFETCH(qint64, companyId);
        QFETCH(QString, unitName);

        QVERIFY(top<LoginPage>());
        signIn(QStringLiteral("ana@example.com"), QStringLiteral("demo1234"));

        // The demo operator works in two units, so sign-in asks which one.
        QTRY_VERIFY_WITH_TIMEOUT(top<HomePage>() || top<CompanySelectionDialog>(), 10000);
        if (auto *dialog = top<CompanySelectionDialog>()) {
            auto *button = dialog->findChild<QPushButton *>(QStringLiteral("companyButton%1").arg(unit));
            QVERIFY(button);
            QCOMPARE(button->text(), unitName);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // The home shell at the sales counter; the demo unit has no open
        // register yet, so the counter may ask to open one over it.
        Navigator *navigator = m_window->navigator();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<HomePage *>(navigator->currentPage()), 10000);
        QCOMPARE(navigator->kindAt(0), Navigator::Kind::Page);
        QVERIFY(navigator->count() == 1 || qobject_cast<OpenCashModal *>(navigator->top()));
        QCOMPARE(qobject_cast<HomePage *>(navigator->currentPage())->selectedIndex(), 0);

        auto *footerUnit = m_window->findChild<QLabel *>(QStringLiteral("footerUnit"));
        auto *footerOperator = m_window->findChild<QLabel *>(QStringLiteral("footerOperator"));
        QVERIFY(footerUnit && footerOperator);
        QTRY_COMPARE(footerUnit->text(), QStringLiteral("Unidade: ") + unitName);
        QCOMPARE(footerOperator->text(), QStringLiteral("Usuário: Ana Souza"));

        // The stored token is a session of the chosen unit on the back office.
        LocalStore &store = StorePolicy::store();
        QCOMPARE(store.read(QStringLiteral("companyId")), Json(companyId));
        const Json token = store.read(QStringLiteral("authToken"));
        QVERIFY(token.is_string());
        const auto session = m_server->state().session(QString::fromStdString(token.get<std::string>()));
        QVERIFY(session);
        QCOMPARE(session->companyId, companyId);
        QCOMPARE(session->userId, qint64(1));
        QCOMPARE(store.read(QStringLiteral("professionals")).size(), std::size_t(4));
    }

    void wrongPasswordStaysAtSignIn()
    {
        signIn(QStringLiteral("ana@example.com"), QStringLiteral("errada"));
        QTRY_VERIFY_WITH_TIMEOUT(m_window->findChild<ResultDialog *>(), 10000);
        QVERIFY(m_window->navigator()->at(0) && qobject_cast<LoginPage *>(m_window->navigator()->at(0)));
        QVERIFY(!m_window->findChild<HomePage *>());
        QVERIFY(!StorePolicy::store().read(QStringLiteral("authToken")).is_string());
    }

private:
    template<typename T>
    T *top() const
    {
        return qobject_cast<T *>(m_window->navigator()->top());
    }

    void signIn(const QString &email, const QString &password)
    {
        auto *user = m_window->findChild<QLineEdit *>(QStringLiteral("loginUserField"));
        auto *secret = m_window->findChild<QLineEdit *>(QStringLiteral("loginPasswordField"));
        auto *submit = m_window->findChild<QWidget *>(QStringLiteral("loginSubmitButton"));
        QVERIFY(user && secret && submit);
        QTest::keyClicks(user, email);
        QTest::keyClicks(secret, password);
        QTest::mouseClick(submit, Qt::LeftButton);
    }

    QTemporaryDir m_folder;
    std::unique_ptr<BackOfficeServer> m_server;
    std::unique_ptr<FakeConnectivitySource> m_connectivity;
    std::unique_ptr<MorvilPDV> m_window;
};

QTEST_MAIN(TestEndToEndSignIn)
#include "tst_e2e_sign_in.moc"
