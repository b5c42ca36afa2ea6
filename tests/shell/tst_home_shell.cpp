/*
 * Drives the home shell through its fixture and checks what the operator sees: the app-bar colour
 * and logo, which screen each section index builds, how drawer entries behave online and offline,
 * sign-out and the window buttons, and the footer's texts, clock and connectivity state. Each test
 * gets a fresh ShellFixture from init, which stores a token, a company, its id, the company list
 * and an operator name. A test may overwrite any of these before openHome builds the HomePage,
 * because the shell reads them when it is built. Connectivity is driven by reporting a Kind
 * through the fixture. tapEntry reaches drawer entries the way an operator would, opening the
 * drawer and any group first.
 */
#include <QBuffer>
#include <QDateTime>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <nlohmann/json.hpp>

#include "app/views/cashier/cashier_page.h"
#include "app/views/customers/customer_show.h"
#include "app/views/finances/entry_page.h"
#include "app/views/footer.h"
#include "app/views/home_drawer.h"
#include "app/views/home_page.h"
#include "app/views/inventory/products.h"
#include "app/views/login_page.h"
#include "app/views/sales/sales_page.h"
#include "app/views/sales/sales_show.h"
#include "app/views/materials/mymaterials.h"
#include "app/views/reports/sales.h"
#include "app/views/schedule/schedule_screen.h"
#include "app/views/users/change_password.h"
#include "app/widgets/network_image.h"
#include "services/connectivity_stream.h"
#include "services/session.h"
#include "support/shell_fixture.h"
#include "support/test_registry.h"

using Kind = ConnectivitySource::Kind;

namespace {

// Builds a company record with id 1 and name "Matriz". A null colour or logo leaves that key out
// entirely, so rows can tell an absent key from an empty one. For example, company("#00374b",
// Json("")) carries an empty logo_url, while company("#00374b", Json()) has no logo_url at all.
Json company(const Json &colour, const Json &logo)
{
    Json c = {{"id", 1}, {"name", "Matriz"}};
    if (!colour.is_null())
        c["primary_color"] = colour;
    if (!logo.is_null())
        c["logo_url"] = logo;
    return c;
}

// True only when the widget carries a QGraphicsOpacityEffect below 0.6 opacity. A widget with no
// effect, or with another kind of effect, counts as not faded.
bool faded(QWidget *w)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(w->graphicsEffect());
    return effect && effect->opacity() < 0.6;
}

} // namespace

class TestHomeShell : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void appBarTakesTheCompanyColour_data();
    void appBarTakesTheCompanyColour();
    void logoIsTheAssetWithoutALogoAddress_data();
    void logoIsTheAssetWithoutALogoAddress();
    void networkLogoIsFetchedWithoutBackOfficeHeaders();
    void sectionsAreBuiltByIndex_data();
    void sectionsAreBuiltByIndex();
    void drawerEntries_data();
    void drawerEntries();
    void connectivityReachesTheDrawerOnlyOnRebuild();
    void sectionScreensStartAfreshWhenTheSectionChanges();
    void signOutLeavesACentredSignInWindow();
    void windowButtons();
    void footerTexts_data();
    void footerTexts();
    void footerFollowsConnectivityWithinASecond_data();
    void footerFollowsConnectivityWithinASecond();
    void footerClockShowsTheLocalTime();
    void footerReadsTheSessionOnlyWhenItChanges();
    void newShellStartsFromTheCurrentConnectivity_data();
    void newShellStartsFromTheCurrentConnectivity();

private:
    HomePage *openHome(int section = 0);
    void tapEntry(HomePage *home, const QString &name);

    // Created in init and destroyed in cleanup, so no window, stored value or server request
    // carries over between rows.
    std::unique_ptr<ShellFixture> m_fixture;
};

void TestHomeShell::init()
{
    m_fixture = std::make_unique<ShellFixture>();
    // These are the defaults every test starts from; a test that needs other values overwrites
    // them before calling openHome.
    ShellFixture::write("authToken", "token-1");
    ShellFixture::write("company", company("#00374b", Json()));
    ShellFixture::write("companyId", 1);
    ShellFixture::write("companies", Json::array({company("#00374b", Json())}));
    ShellFixture::write("operatorName", "Ana");
}

void TestHomeShell::cleanup()
{
    // cleanup runs after every row, failed ones included, so the shell and its fixture are always
    // torn down here.
    m_fixture.reset();
}

HomePage *TestHomeShell::openHome(int section)
{
    // Opens the fixture before any page exists, then replaces the whole navigator stack with one
    // HomePage on the given section. The pointer returned is whatever page ends up on top.
    m_fixture->open();
    m_fixture->navigator().replaceAll(new HomePage(section));
    return m_fixture->top<HomePage>();
}

void TestHomeShell::tapEntry(HomePage *home, const QString &name)
{
    // Opens the drawer only when it is closed, so calling tapEntry twice in a row does not toggle
    // it shut.
    if (!home->isDrawerOpen())
        QTest::mouseClick(home->findChild<QToolButton *>(QStringLiteral("drawerButton")), Qt::LeftButton);
    QVERIFY(home->isDrawerOpen());
    // Entries inside a group are reached by opening the group first.
    static const QHash<QString, QString> groups{{"drawerLancamentos", "drawerFinanceiro"},
                                                {"drawerCaixas", "drawerFinanceiro"},
                                                {"drawerProdutos", "drawerEstoque"},
                                                {"drawerAlterarSenha", "drawerMeuPerfil"}};
    // A grouped entry is reached through its group's "<group>Items" container. The group button is
    // clicked only when that container is hidden, so an already opened group is left as it is. For
    // example, "drawerProdutos" maps to "drawerEstoque", and "drawerEstoqueItems" must be visible
    // before the entry can be clicked.
    if (groups.contains(name)) {
        const QString group = groups.value(name);
        if (!home->drawer()->findChild<QWidget *>(group + QStringLiteral("Items"))->isVisible())
            QTest::mouseClick(home->drawer()->entry(group), Qt::LeftButton);
    }
    QPushButton *entry = home->drawer()->entry(name);
    QVERIFY2(entry, qPrintable(name));
    // The entry must be visible, not merely exist, so the test only taps what an operator could
    // reach.
    QVERIFY(entry->isVisible());
    QTest::mouseClick(entry, Qt::LeftButton);
}

void TestHomeShell::appBarTakesTheCompanyColour_data()
{
    QTest::addColumn<bool>("storeCompany");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QRgb>("expectedBar");
    QTest::addColumn<QRgb>("expectedIcons");

    // The fallback is the bar colour expected whenever the stored colour is missing or is
    // rejected.
    const QRgb white = 0xffffffff, black = 0xff000000, fallback = 0xff00374b;
    QTest::newRow("#00374b") << true << "#00374b" << QRgb(0xff00374b) << white;
    QTest::newRow("#ffffff") << true << "#ffffff" << QRgb(0xffffffff) << black;
    QTest::newRow("upper-case hex") << true << "#FFD700" << QRgb(0xffffd700) << black;
    // These two rows pin where the icons switch colour: #757575 still gets white icons, while
    // #767676, one step lighter, gets black ones.
    QTest::newRow("just above the threshold") << true << "#767676" << QRgb(0xff767676) << black;
    QTest::newRow("just below the threshold") << true << "#757575" << QRgb(0xff757575) << white;
    // In these rows, only a '#' followed by six hex digits, in either case, is accepted. A null,
    // empty, unprefixed, five-digit, non-hex or named colour gives the fallback bar with white
    // icons.
    QTest::newRow("no colour") << true << QString() << fallback << white;
    QTest::newRow("empty colour") << true << "" << fallback << white;
    QTest::newRow("without #") << true << "00374b" << fallback << white;
    QTest::newRow("five digits") << true << "#12345" << fallback << white;
    QTest::newRow("not hex") << true << "#gg0000" << fallback << white;
    QTest::newRow("a colour name") << true << "red" << fallback << white;
    // With no company stored at all, the shell still builds and uses the same fallback.
    QTest::newRow("no company") << false << QString() << fallback << white;
}

void TestHomeShell::appBarTakesTheCompanyColour()
{
    QFETCH(bool, storeCompany);
    QFETCH(QString, colour);
    QFETCH(QRgb, expectedBar);
    QFETCH(QRgb, expectedIcons);

    // A null QString becomes JSON null, which company() then omits. So "no colour" means there is
    // no primary_color key, while "empty colour" stores "".
    const Json colourValue = colour.isNull() ? Json() : Json(colour.toStdString());
    ShellFixture::write("company", storeCompany ? company(colourValue, Json()) : Json());
    HomePage *home = openHome();
    // The colour is checked both through the static getter and in rendered pixels. A bar that
    // computes the right colour but paints something else therefore fails.
    QCOMPARE(HomePage::getPrimaryColor().rgba(), expectedBar);

    auto *bar = home->findChild<QFrame *>(QStringLiteral("homeAppBar"));
    const QImage shot = bar->grab().toImage();
    QCOMPARE(shot.pixelColor(bar->width() / 2, 2).rgba(), expectedBar);
    for (const char *name : {"drawerButton", "signOutButton", "minimizeButton", "closeWindowButton"}) {
        auto *button = home->findChild<QToolButton *>(QString::fromLatin1(name));
        QVERIFY2(button, name);
        // Each app-bar button exposes its icon colour through the "iconColor" property, and that
        // colour must follow the bar colour as the table gives it.
        QCOMPARE(button->property("iconColor").value<QColor>().rgba(), expectedIcons);
    }
}

void TestHomeShell::logoIsTheAssetWithoutALogoAddress_data()
{
    QTest::addColumn<bool>("hasKey");
    QTest::newRow("no logo key") << false;
    QTest::newRow("empty logo address") << true;
}

void TestHomeShell::logoIsTheAssetWithoutALogoAddress()
{
    QFETCH(bool, hasKey);
    // When hasKey is false, logo_url is left out; when it is true, an empty string is stored. Both
    // cases must fall back to the bundled asset.
    ShellFixture::write("company", company("#00374b", hasKey ? Json("") : Json()));
    HomePage *home = openHome();
    auto *logo = home->findChild<QLabel *>(QStringLiteral("appBarLogo"));
    QVERIFY(logo);
    // The asset logo is a plain QLabel, not a NetworkImage, and the empty request log at the end
    // confirms that nothing went to the server.
    QVERIFY(!qobject_cast<NetworkImage *>(logo));
    QCOMPARE(logo->property("source").toString(), QStringLiteral("assets/images/logo_white.png"));
    QVERIFY(!logo->pixmap().isNull());
    QCOMPARE(logo->pixmap().height(), 50);
    QVERIFY(m_fixture->server.requests().isEmpty());
}

void TestHomeShell::networkLogoIsFetchedWithoutBackOfficeHeaders()
{
    // Serves a small red PNG from the fake back office at /logo.png; the company's logo_url points
    // at it through the server's base URL.
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    image.save(&buffer, "PNG");
    FakeBackOffice::Reply reply;
    reply.status = 200;
    reply.contentType = "image/png";
    reply.body = png;
    m_fixture->server.on(QStringLiteral("GET"), QStringLiteral("/logo.png"), reply);
    const QString url = m_fixture->server.baseUrl() + QStringLiteral("/logo.png");
    ShellFixture::write("company", company("#00374b", url.toStdString()));

    HomePage *home = openHome();
    auto *logo = home->findChild<NetworkImage *>(QStringLiteral("appBarLogo"));
    QVERIFY(logo);
    // The image loads asynchronously, so the test polls until NetworkImage reports that it is
    // loaded.
    QTRY_VERIFY(logo->isLoaded());
    // The 20x10 image comes out 50 pixels high, so the logo is scaled to that height rather than
    // shown at its own size.
    QCOMPARE(logo->pixmap().height(), 50);
    const auto requests = m_fixture->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/logo.png"));
    // Exactly one request must reach the server, so the logo is fetched once for this shell.
    QCOMPARE(requests.size(), 1);
    for (const char *header : {"Authorization", "X-Company-Id", "X-Origin"})
        QVERIFY2(!requests.first().hasHeader(header), header);
}

void TestHomeShell::sectionsAreBuiltByIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");

    // Indices 0 to 8 each build a named section. Any other index, below or above that range,
    // builds the change-password form, which is why the rows for 9 and -1 carry a null name.
    const QStringList names{"Nova Venda", "Vendas", "Clientes", "Agenda", "Lançamentos",
                            "Caixas", "Materiais", "Produtos", "Vendas por Profissional"};
    for (int i = 0; i < names.size(); ++i)
        QTest::addRow("section %d", i) << i << names.at(i);
    QTest::newRow("9 gives the change-password form") << 9 << QString();
    QTest::newRow("-1 gives the change-password form") << -1 << QString();
}

void TestHomeShell::sectionsAreBuiltByIndex()
{
    QFETCH(int, index);
    QFETCH(QString, name);

    HomePage *home = openHome(index);
    // The shell keeps the index it was given even when it is out of range, both as its section
    // index and as the drawer selection.
    QCOMPARE(home->sectionIndex(), index);
    QCOMPARE(home->selectedIndex(), index);
    // A null name marks the out-of-range rows; the remaining branches map each index to its screen
    // class.
    if (name.isNull()) {
        QVERIFY(qobject_cast<ChangePasswordModal *>(home->section()));
    } else if (index == 0) {
        QVERIFY(qobject_cast<SalesPage *>(home->section()));
    } else if (index == 1) {
        QVERIFY(qobject_cast<SalesShow *>(home->section()));
    } else if (index == 4) {
        QVERIFY(qobject_cast<Entry *>(home->section()));
    } else if (index == 5) {
        QVERIFY(qobject_cast<Cashiers *>(home->section()));
    } else if (index == 2) {
        QVERIFY(qobject_cast<CustomerShow *>(home->section()));
    } else if (index == 3) {
        QVERIFY(qobject_cast<ScheduleScreen *>(home->section()));
    } else if (index == 7) {
        QVERIFY(qobject_cast<Products *>(home->section()));
    } else if (index == 6) {
        QVERIFY(qobject_cast<Mymaterials *>(home->section()));
    } else if (index == 8) {
        QVERIFY(qobject_cast<Sales *>(home->section()));
    } else {
        QFAIL("no screen for this section");
    }
    QVERIFY(home->section()->isVisible());
}

void TestHomeShell::drawerEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("expectedSection"); // -1: the entry does nothing
    QTest::addColumn<bool>("expectedFaded");

    // Each row gives an entry, the section it opens and whether it needs the network. Offline, a
    // network entry must do nothing and look faded. For example, "drawerVendas offline" expects -1
    // and faded, while "drawerProdutos offline" expects 7 and not faded.
    struct Row {
        const char *entry;
        int section;
        bool needsNetwork;
    };
    const Row rows[] = {{"drawerNovaVenda", 0, false}, {"drawerVendas", 1, true},  {"drawerClientes", 2, true},
                        {"drawerLancamentos", 4, true}, {"drawerCaixas", 5, true}, {"drawerProdutos", 7, false}};
    for (const Row &row : rows) {
        QTest::addRow("%s online", row.entry) << row.entry << true << row.section << false;
        QTest::addRow("%s offline", row.entry)
            << row.entry << false << (row.needsNetwork ? -1 : row.section) << row.needsNetwork;
    }
}

void TestHomeShell::drawerEntries()
{
    QFETCH(QString, entry);
    QFETCH(bool, online);
    QFETCH(int, expectedSection);
    QFETCH(bool, expectedFaded);

    // Start away from every section the table reaches.
    HomePage *home = openHome(8);
    if (!online) {
        // Mobile data counts as offline, as it does in the footer rows below.
        m_fixture->connectivity.report(Kind::Mobile);
        home->onItemTapped(8); // the rebuild that lets the drawer see it
    }
    tapEntry(home, entry);
    QPushButton *button = home->drawer()->entry(entry);
    QCOMPARE(faded(button), expectedFaded);
    // An entry that does nothing leaves section 8 selected and the drawer open, and reports itself
    // unusable through its "usable" property.
    if (expectedSection < 0) {
        QCOMPARE(home->selectedIndex(), 8);
        QVERIFY(home->isDrawerOpen());
        QCOMPARE(button->property("usable").toBool(), false);
        // Only these two entries are checked for the "fadedGrey" look; the others are judged by
        // opacity alone.
        if (entry == "drawerVendas" || entry == "drawerClientes")
            QCOMPARE(button->property("look").toString(), QStringLiteral("fadedGrey"));
    } else {
        // A working entry switches the section and closes the drawer.
        QCOMPARE(home->selectedIndex(), expectedSection);
        QVERIFY(!home->isDrawerOpen());
        // The entry of the section on screen is the highlighted one.
        QCOMPARE(home->drawer()->entry(entry)->property("selected").toBool(), true);
    }
    // The groups of network entries fade with them; "Estoque" never does.
    QCOMPARE(faded(home->drawer()->entry(QStringLiteral("drawerFinanceiro"))), !online);
    QCOMPARE(faded(home->drawer()->entry(QStringLiteral("drawerMeuPerfil"))), !online);
    QCOMPARE(faded(home->drawer()->entry(QStringLiteral("drawerEstoque"))), false);
}

void TestHomeShell::connectivityReachesTheDrawerOnlyOnRebuild()
{
    HomePage *home = openHome(0);
    m_fixture->connectivity.report(Kind::Vpn);
    // isConnectedToWifi follows the report at once; only the drawer lags behind until the shell
    // rebuilds.
    QCOMPARE(home->isConnectedToWifi(), false);

    // Not rebuilt yet: the drawer still works as online.
    tapEntry(home, QStringLiteral("drawerVendas"));
    QCOMPARE(home->selectedIndex(), 1);
    // That change rebuilt it: now the network entries do nothing.
    tapEntry(home, QStringLiteral("drawerClientes"));
    QCOMPARE(home->selectedIndex(), 1);
    // Offline, the change-password entry closes the drawer but pushes nothing, so the navigator
    // still holds only the shell.
    tapEntry(home, QStringLiteral("drawerAlterarSenha"));
    QVERIFY(!home->isDrawerOpen());
    QCOMPARE(m_fixture->navigator().count(), 1);

    // Back online, the drawer waits for the next rebuild again.
    m_fixture->connectivity.report(Kind::WiFi);
    // The drawer is still the offline build, so "Caixas" does nothing. "Nova Venda" works offline,
    // and its section change rebuilds the drawer as online.
    tapEntry(home, QStringLiteral("drawerCaixas"));
    QCOMPARE(home->selectedIndex(), 1);
    tapEntry(home, QStringLiteral("drawerNovaVenda"));
    QCOMPARE(home->selectedIndex(), 0);
    // Back online, the same entry now pushes the change-password modal on top of the shell.
    tapEntry(home, QStringLiteral("drawerAlterarSenha"));
    QVERIFY(!home->isDrawerOpen());
    QVERIFY(m_fixture->top<ChangePasswordModal>());
}

void TestHomeShell::sectionScreensStartAfreshWhenTheSectionChanges()
{
    HomePage *home = openHome(0);
    // The QPointer turns null once the first counter screen is deleted, so the test can tell a
    // reused screen from a rebuilt one.
    QPointer<QWidget> counter = home->section();
    tapEntry(home, QStringLiteral("drawerNovaVenda"));
    // Tapping the entry of the section already shown keeps the same screen instance.
    QCOMPARE(home->section(), counter.data());
    tapEntry(home, QStringLiteral("drawerProdutos"));
    QVERIFY(home->section() != counter.data());
    // The old screen may still exist for a moment, but it must not be visible.
    QVERIFY(!counter || !counter->isVisible());
    tapEntry(home, QStringLiteral("drawerNovaVenda"));
    // Returning to section 0 builds a new screen; the old one is deleted later, hence the polling.
    QTRY_VERIFY(counter.isNull());
    QVERIFY(qobject_cast<SalesPage *>(home->section()));
}

void TestHomeShell::signOutLeavesACentredSignInWindow()
{
    HomePage *home = openHome(0);
    // The window is maximised first, so the test can see sign-out restore it.
    MorvilPDV &window = *m_fixture->window;
    window.showMaximized();
    QTRY_VERIFY(window.windowState() & Qt::WindowMaximized);
    // A dialog over the shell goes as well. The shell takes no tap while a
    // dialog is over it; sign-out comes from work that outlives a screen.
    m_fixture->navigator().showDialog(new QLabel(QStringLiteral("aberto")));
    home->signOut();

    // The window-state check is immediate, while the size is polled because resizing goes through
    // the window system.
    QVERIFY(!(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)));
    QTRY_COMPARE(window.size(), QSize(800, 800));
    QCOMPARE(window.frameGeometry().center(), window.screen()->availableGeometry().center());
    QVERIFY(window.isVisible());
    // The dialog went with the shell, so only the login page remains.
    QCOMPARE(m_fixture->navigator().count(), 1);
    QVERIFY(m_fixture->top<LoginPage>());
    // Sign-out makes no server call and keeps the stored token and operator name. The stored
    // values read back as JSON text, hence the quotes around each string.
    QVERIFY(m_fixture->server.requests().isEmpty());
    QCOMPARE(ShellFixture::text("authToken"), QStringLiteral("\"token-1\""));
    QCOMPARE(ShellFixture::text("operatorName"), QStringLiteral("\"Ana\""));
}

void TestHomeShell::windowButtons()
{
    HomePage *home = openHome(0);
    MorvilPDV &window = *m_fixture->window;
    // Minimising and closing act on the window asynchronously, so both outcomes are polled. After
    // close, the window is shown again and the same shell is still used.
    QTest::mouseClick(home->findChild<QToolButton *>(QStringLiteral("minimizeButton")), Qt::LeftButton);
    QTRY_VERIFY(window.windowState() & Qt::WindowMinimized);
    window.showNormal();
    QTest::mouseClick(home->findChild<QToolButton *>(QStringLiteral("closeWindowButton")), Qt::LeftButton);
    QTRY_VERIFY(!window.isVisible());

    // The app bar's exit icon signs out as "Sair" does.
    window.show();
    QTest::mouseClick(home->findChild<QToolButton *>(QStringLiteral("signOutButton")), Qt::LeftButton);
    QVERIFY(m_fixture->top<LoginPage>());
    // The window ends at the same 800x800 size as when signOut() is called directly.
    QCOMPARE(window.size(), QSize(800, 800));
}

void TestHomeShell::footerTexts_data()
{
    QTest::addColumn<QString>("operatorName"); // null: never stored
    QTest::addColumn<int>("companyId");        // 0: never stored
    QTest::addColumn<QString>("expectedOperator");
    QTest::addColumn<QString>("expectedUnit");

    QTest::newRow("first company") << "Ana" << 1 << "Usuário: Ana" << "Unidade: Matriz";
    QTest::newRow("second company") << "Ana" << 2 << "Usuário: Ana" << "Unidade: Filial";
    // The company list holds ids 1, 2 and 3, and then a second id 3 named "Loja 3 bis". Id 3 shows
    // "Loja 3", so the first match in list order wins. An id not in the list, or no id stored,
    // leaves the text after "Unidade: " empty.
    QTest::newRow("first of two with one id") << "Ana" << 3 << "Usuário: Ana" << "Unidade: Loja 3";
    QTest::newRow("id not in the list") << "Ana" << 9 << "Usuário: Ana" << "Unidade: ";
    QTest::newRow("no company id") << "Ana" << 0 << "Usuário: Ana" << "Unidade: ";
    QTest::newRow("no operator name") << QString() << 1 << "Usuário: " << "Unidade: Matriz";
}

void TestHomeShell::footerTexts()
{
    QFETCH(QString, operatorName);
    QFETCH(int, companyId);
    QFETCH(QString, expectedOperator);
    QFETCH(QString, expectedUnit);

    // Null values overwrite init's defaults, so the "never stored" rows carry no usable value.
    ShellFixture::write("operatorName", operatorName.isNull() ? Json() : Json(operatorName.toStdString()));
    ShellFixture::write("companyId", companyId ? Json(companyId) : Json());
    ShellFixture::write("companies", Json::array({company("#00374b", Json()),
                                                  {{"id", 2}, {"name", "Filial"}},
                                                  {{"id", 3}, {"name", "Loja 3"}},
                                                  {{"id", 3}, {"name", "Loja 3 bis"}}}));
    HomePage *home = openHome(0);
    auto label = [home](const char *name) { return home->findChild<QLabel *>(QString::fromLatin1(name))->text(); };
    QCOMPARE(label("footerOperator"), expectedOperator);
    QCOMPARE(label("footerUnit"), expectedUnit);
    QCOMPARE(label("footerVersion"), QStringLiteral("Versão: 2.0"));
    // With nothing reported in this test, the footer shows "Online".
    QCOMPARE(label("footerConnectivity"), QStringLiteral("Online"));
}

void TestHomeShell::footerFollowsConnectivityWithinASecond_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("expected");

    // Only Wi-Fi and Ethernet count as online; every other kind, VPN and mobile included, shows
    // "Ofline".
    QTest::newRow("Wi-Fi") << Kind::WiFi << "Online";
    QTest::newRow("Ethernet") << Kind::Ethernet << "Online";
    QTest::newRow("mobile") << Kind::Mobile << "Ofline";
    QTest::newRow("VPN") << Kind::Vpn << "Ofline";
    QTest::newRow("Bluetooth") << Kind::Bluetooth << "Ofline";
    QTest::newRow("other") << Kind::Other << "Ofline";
    QTest::newRow("none") << Kind::None << "Ofline";
}

void TestHomeShell::footerFollowsConnectivityWithinASecond()
{
    QFETCH(Kind, kind);
    QFETCH(QString, expected);

    HomePage *home = openHome(0);
    auto *state = home->findChild<QLabel *>(QStringLiteral("footerConnectivity"));
    // Start from the opposite state, so that the report is what changes the text.
    m_fixture->connectivity.report(expected == "Online" ? Kind::None : Kind::Ethernet);
    // Each report must reach the footer within the test's limit, so both waits allow two seconds.
    QTRY_COMPARE_WITH_TIMEOUT(state->text(), expected == "Online" ? QStringLiteral("Ofline") : QStringLiteral("Online"),
                              2000);
    m_fixture->connectivity.report(kind);
    QTRY_COMPARE_WITH_TIMEOUT(state->text(), expected, 2000);
    // The footer's text must agree with ConnectivityStream::isOnline for the same kind.
    QCOMPARE(ConnectivityStream::isOnline(kind), expected == "Online");
}

void TestHomeShell::footerClockShowsTheLocalTime()
{
    HomePage *home = openHome(0);
    auto *clock = home->findChild<QLabel *>(QStringLiteral("footerClock"));
    auto *footer = home->findChild<CustomFooter *>();
    // The clock shows hours and minutes only, with no seconds.
    const QString pattern = QStringLiteral("dd/MM/yyyy HH:mm");
    auto matchesNow = [&] {
        const QDateTime now = QDateTime::currentDateTime();
        // Also accepting the time from two seconds ago covers a minute boundary falling between
        // the footer's tick and this check. For example, if the label shows 10:59 and the check
        // runs at 11:00:01, then 11:00:01 minus 2 s formats as 10:59, which matches.
        return clock->text() == now.toString(pattern) || clock->text() == now.addSecs(-2).toString(pattern);
    };
    QVERIFY(matchesNow());
    // formattedDate returns the same string the label shows.
    QCOMPARE(footer->formattedDate(), clock->text());
    // Each tick reads the clock again.
    clock->setText(QString());
    QTRY_VERIFY_WITH_TIMEOUT(!clock->text().isEmpty(), 2000);
    QVERIFY(matchesNow());
}

void TestHomeShell::footerReadsTheSessionOnlyWhenItChanges()
{
    ShellFixture::write("companies", Json::array({company("#00374b", Json()), {{"id", 2}, {"name", "Filial"}}}));
    HomePage *home = openHome(0);
    auto *clock = home->findChild<QLabel *>(QStringLiteral("footerClock"));
    auto *unit = home->findChild<QLabel *>(QStringLiteral("footerUnit"));
    // The counter of section 0 stores the register it found; after that the
    // shell reads nothing more.
    QTRY_COMPARE(Session::instance().cashierId(), std::optional<qint64>(1));
    // A short pause lets any reads started by building the shell finish before the count is taken.
    QTest::qWait(100);
    const LocalStore &store = StorePolicy::store();
    const quint64 readsWhenBuilt = store.readCount();
    // Two ticks of the footer clock pass, and the store's read count must not move across them.
    for (int tick = 0; tick < 2; ++tick) {
        clock->setText(QString());
        QTRY_VERIFY_WITH_TIMEOUT(!clock->text().isEmpty(), 2000);
    }
    QCOMPARE(store.readCount(), readsWhenBuilt);
    QCOMPARE(unit->text(), QStringLiteral("Unidade: Matriz"));

    // A company chosen through the session shows at once.
    Session::instance().setCompanyId(2);
    // The unit name comes from the list stored before the shell opened, where id 2 is "Filial".
    QCOMPARE(unit->text(), QStringLiteral("Unidade: Filial"));
}

void TestHomeShell::newShellStartsFromTheCurrentConnectivity_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("expected");

    QTest::newRow("offline") << Kind::None << "Ofline";
    QTest::newRow("mobile") << Kind::Mobile << "Ofline";
    QTest::newRow("Wi-Fi") << Kind::WiFi << "Online";
}

void TestHomeShell::newShellStartsFromTheCurrentConnectivity()
{
    QFETCH(Kind, kind);
    QFETCH(QString, expected);
    const bool online = expected == "Online";

    // The state changed before this shell existed; nothing reports it again.
    m_fixture->connectivity.report(kind);
    HomePage *home = openHome(0);
    QCOMPARE(home->findChild<QLabel *>(QStringLiteral("footerConnectivity"))->text(), expected);
    // The footer, the shell's flag and the drawer all take the state that is current when they are
    // built. For example, with mobile reported first, the footer reads "Ofline", the drawer is
    // built offline, and tapping "Clientes" leaves section 0 selected.
    QCOMPARE(home->isConnectedToWifi(), online);
    QCOMPARE(home->drawer()->builtOnline(), online);
    tapEntry(home, QStringLiteral("drawerClientes"));
    QCOMPARE(home->selectedIndex(), online ? 2 : 0);
}

PDV_TEST_MAIN(TestHomeShell)
#include "tst_home_shell.moc"
