/*
 * Checks the state that the application's configure call leaves on a QApplication. It must give a
 * light Fusion look and a Brazilian Portuguese locale even when the system hands over a dark
 * palette and a German default locale. It must also start every run on the sign-in page.
 * initTestCase plants the dark palette and the German locale before calling configure, so each
 * later slot only reads what configure replaced them with. The route and start-up slots each build
 * their own ShellFixture, which opens the main window against the fake back office and a store the
 * test can fill beforehand.
 */
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <nlohmann/json.hpp>

#include "app/routes/app_pages.h"
#include "app/views/login_page.h"
#include "app/widgets/app_theme.h"
#include "support/shell_fixture.h"
#include "support/test_registry.h"

class TestRootApp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lookStaysLightUnderADarkSystemTheme();
    void toolkitTextsArePortugueseOfBrazil();
    void routeTableHoldsOnlyTheSignInScreen();
    void everyRunStartsAtSignInWhateverTheStoreHolds();
};

void TestRootApp::initTestCase()
{
    // A system in dark mode hands the application a dark palette.
    QPalette dark;
    // These dark roles are the ones the look slot later expects to find replaced by light
    // backgrounds and black text.
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x10, 0x10, 0x10));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    QApplication::setPalette(dark);
    // A German default is set so that the pt_BR check can only pass if configure replaces it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Every slot depends on what configure installs, so a false return stops the whole test case
    // here.
    QVERIFY(MorvilPDV::configure(*qApp));
}

void TestRootApp::lookStaysLightUnderADarkSystemTheme()
{
    const QPalette palette = QApplication::palette();
    // Lightness is on a 0 to 255 scale, so any near-white window passes; the 0x20 gray set above
    // has lightness 32 and would fail.
    QCOMPARE(palette.color(QPalette::Window).lightness() > 200, true);
    QCOMPARE(palette.color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(palette.color(QPalette::Text), QColor(Qt::black));
    QCOMPARE(palette.color(QPalette::WindowText), QColor(Qt::black));
    // Highlight and disabled text are also compared with AppTheme's own values below, so the
    // palette and the theme helpers must stay in step.
    QCOMPARE(palette.color(QPalette::Highlight).rgba(), 0xff00374bu);
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::Text).rgba(), 0xff999999u);
    QCOMPARE(AppTheme::primary().rgba(), 0xff00374bu);
    QCOMPARE(AppTheme::disabled().rgba(), 0xff999999u);
    // Lower-cased so the check does not depend on how the style capitalises its name.
    QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
}

void TestRootApp::toolkitTextsArePortugueseOfBrazil()
{
    QCOMPARE(QLocale().name(), QStringLiteral("pt_BR"));
    // The standard button texts come from the toolkit's own translations, so this box shows
    // whether they follow the new locale.
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    // The ampersand marks a keyboard mnemonic and is removed before comparing.
    QCOMPARE(box.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Sim"));
    QCOMPARE(box.button(QDialogButtonBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Não"));
}

void TestRootApp::routeTableHoldsOnlyTheSignInScreen()
{
    ShellFixture fixture;
    fixture.open();
    QCOMPARE(AppPages::routes().size(), 1);
    QCOMPARE(AppPages::routes().first().name, QStringLiteral("/"));
    QCOMPARE(AppPages::initialRoute(), QStringLiteral("/"));
    // Building the same route twice must give two distinct LoginPage objects, so build makes a new
    // widget on each call; each unique_ptr owns one here.
    std::unique_ptr<QWidget> first(AppPages::build(QStringLiteral("/")));
    std::unique_ptr<QWidget> second(AppPages::build(QStringLiteral("/")));
    QVERIFY(qobject_cast<LoginPage *>(first.get()));
    QVERIFY(qobject_cast<LoginPage *>(second.get()));
    QVERIFY(first != second);
    // A name missing from the table, such as /home, yields nullptr rather than a fallback page.
    QCOMPARE(AppPages::build(QStringLiteral("/home")), nullptr);
}

void TestRootApp::everyRunStartsAtSignInWhateverTheStoreHolds()
{
    ShellFixture fixture;
    // The store is filled before open, so start-up sees a token, company and operator from a
    // previous run and must still ignore them.
    ShellFixture::write("authToken", "token-of-an-earlier-run");
    ShellFixture::write("companyId", 7);
    ShellFixture::write("operatorName", "Ana");
    ShellFixture::write("companies", Json::array({{{"id", 7}, {"name", "Loja"}}}));

    MorvilPDV &window = fixture.open();
    QCOMPARE(window.windowTitle(), QStringLiteral("Morvil"));
    QCOMPARE(fixture.navigator().count(), 1);
    auto *login = fixture.top<LoginPage>();
    QVERIFY(login);
    QCOMPARE(fixture.find<QLineEdit>(QStringLiteral("loginUserField"))->text(), QString());
    QCOMPARE(fixture.find<QLineEdit>(QStringLiteral("loginPasswordField"))->text(), QString());
    // Not one request reached the back office, so start-up does not try the old token either.
    QVERIFY(fixture.server.requests().isEmpty());
    // Start-up wrote nothing either.
    QCOMPARE(ShellFixture::text("authToken"), QStringLiteral("\"token-of-an-earlier-run\""));
}

PDV_TEST_MAIN(TestRootApp)
#include "tst_root_app.moc"
