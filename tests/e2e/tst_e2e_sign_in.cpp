/*
 * Drives the demo window through the real sign-in screen against the local back office. init
 * starts a fresh demo and cleanup stops it, so each test begins on the sign-in page. The
 * data-driven test signs in, picks a unit by button index when asked, and waits for the home
 * shell. It then checks the footer labels, and checks that the stored company id and token match a
 * server session of that unit. The wrong-password test expects a result dialog, the sign-in page
 * still at the bottom of the navigator and no stored token.
 */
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
#include "demo_window.h"
#include "platform/local_store.h"
#include "platform/settings.h"
#include "services/store_policy.h"
#include "support/test_registry.h"

// The application against the local back office with its demo data: signing
// in through the real sign-in screen, choosing a unit, reaching the home shell.
class TestEndToEndSignIn : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before any test, so every demo window started later shares the same application
    // setup.
    void initTestCase() { MorvilPDV::configure(*qApp); }

    void init() { m_demo.start(); }
    void cleanup() { m_demo.stop(); }

    // Each row gives the button index clicked in the unit dialog, the company id expected in the
    // store and the session, and the text shown both on that button and in the footer; the second
    // row clicks companyButton1 and expects id 2.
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
        // When sign-in goes straight to the home page no dialog is shown and no button is clicked.
        if (auto *dialog = top<CompanySelectionDialog>()) {
            // Buttons are named by index, so unit 1 looks for "companyButton1".
            auto *button = dialog->findChild<QPushButton *>(QStringLiteral("companyButton%1").arg(unit));
            QVERIFY(button);
            QCOMPARE(button->text(), unitName);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // The home shell at the sales counter; the demo unit has no open
        // register yet, so the counter may ask to open one over it.
        Navigator *navigator = m_demo.window().navigator();
        // currentPage is checked rather than top, because a modal may sit over the home page.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<HomePage *>(navigator->currentPage()), 10000);
        // The bottom entry of the navigator stack must be a page, not a dialog.
        QCOMPARE(navigator->kindAt(0), Navigator::Kind::Page);
        // Either the home page is alone on the stack or the open-register modal is the one entry
        // over it; any other overlay fails.
        QVERIFY(navigator->count() == 1 || qobject_cast<OpenCashModal *>(navigator->top()));
        QCOMPARE(qobject_cast<HomePage *>(navigator->currentPage())->selectedIndex(), 0);

        auto *footerUnit = m_demo.window().findChild<QLabel *>(QStringLiteral("footerUnit"));
        auto *footerOperator = m_demo.window().findChild<QLabel *>(QStringLiteral("footerOperator"));
        QVERIFY(footerUnit && footerOperator);
        // Retried because the footer may be filled in after the unit's data arrives.
        QTRY_COMPARE(footerUnit->text(), QStringLiteral("Unidade: ") + unitName);
        QCOMPARE(footerOperator->text(), QStringLiteral("Usuário: Ana Souza"));

        // The stored token is a session of the chosen unit on the back office.
        LocalStore &store = StorePolicy::store();
        QCOMPARE(store.read(QStringLiteral("companyId")), Json(companyId));
        const Json token = store.read(QStringLiteral("authToken"));
        QVERIFY(token.is_string());
        // The token is looked up in the server's session state; an unknown token gives an empty
        // result and fails the next check.
        const auto session = m_demo.server().state().session(QString::fromStdString(token.get<std::string>()));
        QVERIFY(session);
        QCOMPARE(session->companyId, companyId);
        QCOMPARE(session->userId, qint64(1));
        // Sign-in must have stored the unit's four professionals.
        QCOMPARE(store.read(QStringLiteral("professionals")).size(), std::size_t(4));
    }

    void wrongPasswordStaysAtSignIn()
    {
        signIn(QStringLiteral("ana@example.com"), QStringLiteral("errada"));
        QTRY_VERIFY_WITH_TIMEOUT(m_demo.window().findChild<ResultDialog *>(), 10000);
        // The sign-in page still sits at the bottom of the navigator stack.
        QVERIFY(m_demo.window().navigator()->at(0) && qobject_cast<LoginPage *>(m_demo.window().navigator()->at(0)));
        QVERIFY(!m_demo.window().findChild<HomePage *>());
        // A failed sign-in must leave authToken absent or at least not a string.
        QVERIFY(!StorePolicy::store().read(QStringLiteral("authToken")).is_string());
    }

private:
    template<typename T>
    T *top() const
    {
        // Gives null when the topmost entry is of another type, so callers can use it directly as
        // a condition.
        return qobject_cast<T *>(m_demo.window().navigator()->top());
    }

    void signIn(const QString &email, const QString &password)
    {
        // A failed QVERIFY here returns only from this helper: the failure is recorded, but the
        // caller goes on.
        auto *submit = m_demo.window().findChild<QWidget *>(QStringLiteral("loginSubmitButton"));
        QVERIFY(submit);
        m_demo.typeCredentials(email, password);
        QTest::mouseClick(submit, Qt::LeftButton);
    }

    // One demo per test object, started and stopped around each test and data row.
    DemoWindow m_demo;
};

PDV_TEST_MAIN(TestEndToEndSignIn)
#include "tst_e2e_sign_in.moc"
