/*
 * Drives the application's screens through a shell fixture with a scripted server and checks what
 * Qt's accessibility layer reports for them: roles, accessible names and descriptions, modal
 * dialog titles, press actions and keyboard focus order. openScreen is the shared entry that
 * brings a named screen up, either by a navigator route or by simulated input, and the data-driven
 * tests open a screen by name through it before building an AccessibilityWalk over the main
 * window. Qt Test calls init before each test function and data row, so each one gets a fresh
 * ShellFixture, and cleanup drops that fixture before the updater. Other tests build bare widgets
 * on a local parent to pin down single rules of the walk, of the caption-named label and of the
 * named combo box. The helpers at the top supply the JSON and sales that the scripted server and
 * the dialogs are given.
 */
#include <QAccessible>
#include <QAbstractItemView>
#include <QApplication>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "app/routes/app_routes.h"
#include "app/views/company_selection_dialog.h"
#include "app/views/home_drawer.h"
#include "app/views/home_page.h"
#include "app/views/login_page.h"
#include "app/views/sales/customer_results.h"
#include "app/views/sales/remove_item_dialog.h"
#include "app/views/sales/sales_modal.h"
#include "app/views/sales/sales_page.h"
#include "app/views/schedule/professionals_panel.h"
#include "app/views/schedule/schedule_screen.h"
#include "app/views/update_offer_dialog.h"
#include "app/widgets/accessible_combo_box.h"
#include "app/widgets/accessible_label.h"
#include "app/widgets/alert_dialog.h"
#include "app/widgets/fandrico_submit_button.h"
#include "app/widgets/error_dialog.h"
#include "app/widgets/result_dialog.h"
#include "app/widgets/success_card.h"
#include "appointment_dialogs/appointment_answers.h"
#include "customers/customer_answers.h"
#include "platform/updater.h"
#include "support/shell_fixture.h"
#include "shell/sign_in_script.h"
#include "support/accessibility_walk.h"
#include "support/customer_fixtures.h"
#include "support/sale_fixtures.h"
#include "support/test_registry.h"

namespace {

// Drawer groups that collapse and expand. The drawer screen opens each of them, the same list
// names buttons that must be announced as plain push buttons, and drawerGroupOpensAndCloses
// presses every group in three ways.
const QStringList kDrawerGroups{"drawerFinanceiro", "drawerEstoque", "drawerMeuPerfil"};
// Calendar tab order: openScreen looks up the text after "calendar, " in this list, so "week"
// gives tab 1 and "month" gives tab 2.
const QStringList kWalkedCalendarViews{"day", "week", "month"};

// Today 13:00 UTC: 10:00 on the calendar's UTC−3 clock, whatever the machine's zone.
Json walkedAppointments()
{
    // Subtracting three hours before taking the date picks the calendar's day rather than the UTC
    // day. At 01:30 UTC the shifted time is 22:30 of the day before, so the appointment lands on
    // the day the calendar is showing.
    const QDate today = QDateTime::currentDateTimeUtc().addSecs(-3 * 3600).date();
    // Builds an ISO timestamp with milliseconds at a whole UTC hour of that day, so at(13) and
    // at(14) give a one-hour appointment.
    const auto at = [&today](int hour) {
        return QDateTime(today, QTime(hour, 0), Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
    };
    // A single confirmed appointment with id 7 for professional 10, the one user that openCalendar
    // scripts in the user list. calendarIsWalkedByKeyboard looks for its tile as
    // appointmentTile_7.
    return {{"appointments",
             Json::array({{{"id", 7}, {"customer_name", "Maria Souza"}, {"professional_id", 10},
                           {"status", "CONFIRMED"}, {"started_at", at(13)}, {"ended_at", at(14)},
                           {"created_at", "2024-03-01T10:00:00.000Z"}}})}};
}

// Two companies with ids 1 and 2. The second button of the selection dialog stands for id 2, which
// unitButtonChooses expects to find stored in companyId.
QList<Company> twoCompanies()
{
    return {Company::fromJson({{"id", 1}, {"name", "Matriz"}}), Company::fromJson({{"id", 2}, {"name", "Filial"}})};
}

// Joins the fault lines into one message, so a failing QVERIFY2 prints every fault the walk found.
QString joined(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

// A register position whose amounts arrive as strings, some with a single decimal. The screen must
// show "180.5" as R$180,50 and the second payment's "40.5" as R$40,50, which is what the register
// position row expects.
Json walkedRegisterPosition()
{
    return Json::parse(R"({
        "id": 7, "opened_by": {"name": "Ana Souza"}, "start_amount": "100.00",
        "outgoing": "10.00", "pickup": "50.00", "complement": "20.00", "total": "120.50",
        "closing": "180.5", "end_amount": "180.50", "deposit": "0.0", "note": "",
        "payments": [{"id": 1, "name": "Dinheiro", "total": "80.00"},
                     {"id": 4, "name": "PIX", "total": "40.5"}]})");
}

// One register entry with no sale. It is the only row of the cashier 7 entry list that the
// register entries screen loads.
Json walkedRegisterEntry()
{
    return Json::parse(R"({"id": 1, "sale_id": null, "amount": "150.00", "category": {"name": "Alimentação"},
        "payment_method": {"name": "Dinheiro"}, "created_by": {"name": "Ana Souza"}, "description": "Lanche",
        "operation": "D", "is_sale": "false", "can_delete": "true", "created_at": "2024-03-05T14:07:09.000Z"})");
}

// Builds a done sale with two items, each at price 10 and quantity 1, so each subtotal is 10 and
// the total is 20. The id appears in the dialog title, as "VENDA 77" in the sale details row.
Sale walkedSale(qint64 id)
{
    Sale sale;
    sale.id = id;
    sale.status = QStringLiteral("DONE");
    sale.total = 20;
    for (int i = 0; i < 2; ++i) {
        SaleItem item;
        item.itemName = QStringLiteral("Item %1").arg(i);
        item.quantity = 1;
        item.price = 10;
        item.subtotal = 10;
        sale.saleItems.append(item);
    }
    return sale;
}

} // namespace

// The screens as assistive tools read them, through the accessible
// interfaces from the main window down.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    // Each _data slot feeds the slot of the same name without the suffix, one run per row, with
    // init and cleanup around every run.
    void init();
    void cleanup();
    void screensAreNamedAndAnnounced_data();
    void screensAreNamedAndAnnounced();
    void unitButtonChooses_data();
    void unitButtonChooses();
    void drawerGroupOpensAndCloses_data();
    void drawerGroupOpensAndCloses();
    void dialogRoleHoldsForAnInterfaceMadeEarlier();
    void walkFindsNamesThatSayNothing_data();
    void walkFindsNamesThatSayNothing();
    void captionedLabelFollowsItsText();
    void customerCardIsReadByItsTexts();
    void cellsOfButtonsAreRead_data();
    void cellsOfButtonsAreRead();
    void decorationsAreHiddenAndFocusStopsAct_data();
    void decorationsAreHiddenAndFocusStopsAct();
    void namedComboBoxHoldsItsEntryAndOpens();
    void calendarIsWalkedByKeyboard_data();
    void calendarIsWalkedByKeyboard();

private:
    // Brings up the screen named by a data row. A QVERIFY or QFAIL inside it only returns from
    // this helper, so callers check QTest::currentTestFailed before going on.
    void openScreen(const QString &screen);
    // The calendar section with one appointment, on the view of that tab.
    ScheduleScreen *openCalendar(int tab);
    HomePage *openHome();
    CompanySelectionDialog *openCompanies();

    // Recreated in init for every test function and data row.
    std::unique_ptr<ShellFixture> m_fixture;
    // Set only by the update offer screen, which hands its raw pointer to the dialog. It is kept
    // until cleanup.
    std::unique_ptr<Updater> m_updater;
};

void TestAccessibility::init()
{
    // open brings the shell up before any test looks for its window or navigator. The sign-in row
    // expects a LoginPage on top with nothing more done.
    m_fixture = std::make_unique<ShellFixture>();
    m_fixture->open();
}

void TestAccessibility::cleanup()
{
    // The fixture goes before the updater, whose raw pointer the update offer dialog was given.
    m_fixture.reset();
    m_updater.reset();
}

HomePage *TestAccessibility::openHome()
{
    // The token, company, company id and operator are written before the page is built, so they
    // are already stored when the page is constructed.
    ShellFixture::write("authToken", "token-1");
    ShellFixture::write("company", {{"id", 1}, {"name", "Matriz"}});
    ShellFixture::write("companyId", 1);
    ShellFixture::write("operatorName", "Ana");
    // Replaces the routes with the home page. top<HomePage> then returns it, or null if the page
    // did not end up on top.
    m_fixture->navigator().replaceAll(new HomePage(0));
    return m_fixture->top<HomePage>();
}

CompanySelectionDialog *TestAccessibility::openCompanies()
{
    // Shows the selection dialog over the two companies from twoCompanies. The returned pointer is
    // null if that dialog is not the top route.
    m_fixture->navigator().showDialog(Routes::companySelection(twoCompanies()), false);
    return m_fixture->top<CompanySelectionDialog>();
}

ScheduleScreen *TestAccessibility::openCalendar(int tab)
{
    // Signs in through stored values, then scripts two answers: a user list holding professional
    // 10 and the appointment list from walkedAppointments.
    ShellFixture::write("authToken", "token-1");
    ShellFixture::write("companyId", 1);
    m_fixture->server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/users/list"), 200,
                             {{"content", Json::array({{{"id", 10}, {"name", "Ana Lima"}, {"profile", "PROFESSIONAL"},
                                                        {"avatar_url", ""}}})}});
    m_fixture->server.onJson(QStringLiteral("GET"), QStringLiteral("/appointments"), 200, walkedAppointments());
    // Section 3 is shown as the route. The schedule screen is then searched for anywhere under the
    // window rather than only at the top.
    m_fixture->navigator().replaceAll(Routes::section(3));
    auto *screen = m_fixture->window->findChild<ScheduleScreen *>();
    // Waits up to five seconds for the one scripted appointment to reach the calendar. A missing
    // screen or a timeout gives nullptr, which the callers check.
    if (!screen || !QTest::qWaitFor([screen] { return screen->calendarEntries().size() == 1; }, 5000))
        return nullptr;
    // The tab is switched only after loading, so the walk sees that view with the appointment in
    // it. Index 0 is day, 1 is week and 2 is month, matching kWalkedCalendarViews and the keyboard
    // rows.
    screen->tabs()->setCurrentIndex(tab);
    return screen;
}

void TestAccessibility::openScreen(const QString &screen)
{
    // Branches that load data wait until a known widget appears or fills, so the caller walks a
    // screen that already holds its content.
    Navigator &navigator = m_fixture->navigator();
    if (screen == "sign-in") {
        QVERIFY(m_fixture->top<LoginPage>());
    } else if (screen == "signing in") {
        // Scripts the sign-in answers with two companies, then types the credentials and clicks
        // the way a user would.
        SignInScript::script(m_fixture->server, SignInScript::twoCompanies(), true);
        QTest::keyClicks(m_fixture->find<QLineEdit>(QStringLiteral("loginUserField")), QStringLiteral("ana@loja.com"));
        QTest::keyClicks(m_fixture->find<QLineEdit>(QStringLiteral("loginPasswordField")), QStringLiteral("senha"));
        auto *submit = m_fixture->find<FandricoSubmitButton>(QStringLiteral("loginSubmitButton"));
        QTest::mouseClick(submit, Qt::LeftButton);
        // Polls until the submit button shows its progress indicator. This is the state in which
        // the data row expects the button's name to still read Entrar.
        QTRY_VERIFY(submit->showsProgress());
    } else if (screen == "forgot password") {
        QTest::mouseClick(m_fixture->find<QPushButton>(QStringLiteral("loginForgotPasswordLink")), Qt::LeftButton);
    } else if (screen == "company selection") {
        QVERIFY(openCompanies());
    } else if (screen == "home shell, drawer open") {
        HomePage *home = openHome();
        // Opens the drawer with its button, then clicks every group header. Groups start
        // collapsed, so each group is expanded when the walk runs.
        QTest::mouseClick(home->findChild<QToolButton *>(QStringLiteral("drawerButton")), Qt::LeftButton);
        QVERIFY(home->isDrawerOpen());
        for (const QString &group : kDrawerGroups)
            QTest::mouseClick(home->drawer()->entry(group), Qt::LeftButton);
    } else if (screen == "change password") {
        // The home page goes under the dialog, so the walk covers a dialog sitting over a real
        // page.
        openHome();
        navigator.showDialog(Routes::changePassword(), true);
    } else if (screen == "result") {
        // The result, error, success card and alert screens open through their own static open
        // helpers, given the navigator, rather than through Routes.
        ResultDialog::open(&navigator, QStringLiteral("Sucesso"), QStringLiteral("Senha alterada."), QStringLiteral("OK"));
    } else if (screen == "error") {
        ErrorDialog::open(&navigator, QStringLiteral("Falhou."));
    } else if (screen == "success card") {
        SuccessCard::open(&navigator, QStringLiteral("Venda finalizada!"), 60000);
    } else if (screen == "alert") {
        AlertDialog::open(&navigator, QStringLiteral("stockAlert"), QStringLiteral("Sem estoque"));
    } else if (screen == "update offer") {
        // The dialog keeps a raw pointer to the updater, so the updater lives in a member that
        // lasts until cleanup.
        m_updater = std::make_unique<Updater>();
        UpdaterItem item;
        item.version = QStringLiteral("2.1");
        navigator.showDialog(new UpdateOfferDialog(m_updater.get(), item), false);
    } else if (screen == "discount") {
        navigator.showDialog(Routes::discountDialog(nullptr, {}, {}, {}, 1.0, 2.0, "", true), true);
    } else if (screen == "credit") {
        // Two card brands with ids 100 and 101, named "Bandeira 100" and "Bandeira 101". The
        // credit row expects creditBrand_101 to carry the second name.
        Json brands = Json::array();
        for (int id : {100, 101})
            brands.push_back({{"id", id}, {"name", "Bandeira " + std::to_string(id)}, {"image_url", ""}});
        m_fixture->server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/payment_method_flags/list"), 200,
                                 {{"content", brands}});
        navigator.showDialog(Routes::creditDialog(nullptr, "10.00", {}), true);
        // The brands come from the scripted request, so the button for the last brand appearing
        // shows that the list has arrived.
        QTRY_VERIFY(m_fixture->find<QPushButton>(QStringLiteral("creditBrand_101")));
    } else if (screen == "code") {
        navigator.showDialog(Routes::codeDialog(nullptr, {}), true);
    } else if (screen == "weight") {
        navigator.showDialog(Routes::weightDialog(nullptr, 1.0, {}), true);
    } else if (screen == "barcode error") {
        navigator.showDialog(Routes::barcodeErrorDialog(), true);
    } else if (screen == "open register") {
        navigator.showDialog(Routes::openCashDialog(), false);
    } else if (screen == "start amount") {
        navigator.showDialog(Routes::startAmountDialog(10.0, 7), true);
    } else if (screen == "counter with a sale") {
        // Eight products at 12.50 with five available each. The answer is scripted before
        // openHome, so the counter can build its cards from it.
        Json items = Json::array();
        for (int i = 1; i <= 8; ++i)
            items.push_back({{"id", i}, {"name", "Item " + std::to_string(i)}, {"type", "Product"},
                             {"price", "12.50"}, {"available", 5}, {"weight_scale", false}});
        m_fixture->server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/items/list"), 200,
                                 {{"content", items}});
        HomePage *home = openHome();
        // Waits until the sales page exists and has built cards from the scripted item list before
        // a customer is chosen.
        QTRY_VERIFY(home->findChild<SalesPage *>() && !home->findChild<SalesPage *>()->cards().isEmpty());
        SalesPage *counter = home->findChild<SalesPage *>();
        // The customer and professional chosen here are what the panel's CLIENTE and PROFISSIONAL
        // descriptions must read in the data row.
        counter->handleSelectedCustomer(42, QStringLiteral("Maria Souza"));
        counter->handleSelectedProfessional(8, QStringLiteral("João"), QString());
        // Two rows: 1 × 29.9 = 29.90 and 0.125 × 9.99 = 1.24875, shown rounded as 1.25, which
        // together make the R$ 31,15 panel total the row expects. cellsOfButtonsAreRead reads
        // column 6 of the first of these rows.
        counter->addRow(QStringLiteral("Shampoo"), 1, 29.9, 101, QStringLiteral("Product"), 10, false, std::nullopt);
        counter->addRow(QStringLiteral("Café"), 0.125, 9.99, 105, QStringLiteral("Product"), 10, true, std::nullopt);
    } else if (screen == "payment with payments") {
        // Four payment methods with ids 1 to 4 in the order listed. The Dinheiro button appearing
        // shows that the dialog has loaded them.
        Json methods = Json::array();
        const QStringList names{"Dinheiro", "Cartão de Crédito", "Cartão de Débito", "PIX"};
        for (int i = 0; i < names.size(); ++i)
            methods.push_back({{"id", i + 1}, {"name", names.at(i).toStdString()}});
        m_fixture->server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/payment_methods/list"), 200,
                                 {{"content", methods}});
        // Created through Routes and cast, so the amount field and method buttons can be reached.
        // qobject_cast gives null if the route is not a SalesModal.
        auto *dialog = qobject_cast<SalesModal *>(
            Routes::salesModal(nullptr, [] {}, {}, SaleFixtures::mixedSale(), 1, 1, 1, 42));
        navigator.showDialog(dialog, true);
        QTRY_VERIFY(dialog->methodButton(QStringLiteral("Dinheiro")));
        // Each pair is typed digits and a method. 5000 and 2000 are read as 50,00 and 20,00, which
        // add up to the PAGO R$70,00 in the data row. The second payment, Dinheiro, is the one
        // whose delete button the row names.
        const QList<std::pair<QString, QString>> payments{{"5000", "PIX"}, {"2000", "Dinheiro"}};
        for (const auto &[digits, method] : payments) {
            // A tap on the field selects its whole text, which the digits replace.
            QTest::mouseClick(dialog->amountField(), Qt::LeftButton);
            QTRY_VERIFY(dialog->amountField()->selectedText() == dialog->amountField()->text());
            QTest::keyClicks(dialog->amountField(), digits);
            // Pressing the method button records the typed amount as a payment in that method.
            QTest::mouseClick(dialog->methodButton(method), Qt::LeftButton);
        }
        // The delete buttons are numbered from 0 in the order the payments were added, so index 1
        // appearing shows that both payments are listed.
        QTRY_VERIFY(dialog->findChild<QWidget *>(QStringLiteral("salesPaymentDelete_1")));
    } else if (screen == "remove item") {
        // The item name holds angle brackets, so the row can check that the dialog text keeps them
        // literally instead of reading them as markup.
        navigator.showDialog(new RemoveItemDialog(QStringLiteral("Café <Especial>"), [] {}), true);
    } else if (screen == "register position") {
        // One check with id 7, matching the position's id, and a start amount of 100.00. The start
        // amount button must carry R$100,00 as its description.
        CheckCashier check;
        check.id = 7;
        check.startAmount = QStringLiteral("100.00");
        navigator.showDialog(Routes::positionModal({PositionCashier::fromJson(walkedRegisterPosition())}, {check}),
                             true);
    } else if (screen == "register closing") {
        navigator.showDialog(Routes::closeCashierDialog(180.5), false);
    } else if (screen == "register entries") {
        // The stored cashier id and the scripted path both use 7, the cashier whose entries the
        // page loads.
        ShellFixture::write("cashierID", 7);
        m_fixture->server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/cashiers/7/entries"), 200,
                                 {{"content", Json::array({walkedRegisterEntry()})}});
        navigator.showDialog(Routes::entryPage(7), true);
        // Waits for the entry table, which appears once the scripted list has been answered.
        QTRY_VERIFY(m_fixture->find<QWidget>(QStringLiteral("entryTable")));
    } else if (screen == "expense") {
        navigator.showDialog(Routes::costModal(), true);
    } else if (screen == "withdrawal") {
        navigator.showDialog(Routes::sangriaModal(std::nullopt, QStringLiteral("S"), QStringLiteral("Sangria")), true);
    } else if (screen == "register sales") {
        // Two done sales, 77 and 78, each with two items of 10.
        navigator.showDialog(Routes::salesCashier({walkedSale(77), walkedSale(78)}), true);
    } else if (screen == "sale details") {
        navigator.showDialog(Routes::salesInfo(walkedSale(77)), true);
    } else if (screen == "new customer" || screen == "customer being edited") {
        // Scripts the lists the customer form loads. The state combo filling past one entry shows
        // the lists arrived, and the row then checks that the combo is named Estado rather than by
        // its entry.
        CustomerAnswers::scriptLists(m_fixture->server);
        if (screen == "new customer")
            navigator.showDialog(Routes::customerDialog(std::nullopt), true);
        else
            navigator.showDialog(Routes::customerDialog(CustomerFixtures::mariana()), true);
        QTRY_VERIFY(m_fixture->find<QComboBox>(QStringLiteral("customerState"))
                    && m_fixture->find<QComboBox>(QStringLiteral("customerState"))->count() > 1);
    } else if (screen == "customer picker") {
        navigator.showDialog(Routes::customerPicker(nullptr, {}), true);
    } else if (screen == "item picker") {
        navigator.showDialog(Routes::modalProducts(nullptr, {}, {}), true);
    } else if (screen == "appointment form") {
        // The form's lists come from the scripted back office. The service combo reaching a count
        // of 2 marks the form as loaded.
        scriptAppointmentBackOffice(m_fixture->server);
        // A fixed start at 09:00 gives the date and time filter buttons known descriptions in the
        // data row.
        navigator.showDialog(Routes::appointmentNew(QDateTime(QDate(2024, 5, 10), QTime(9, 0)), std::nullopt), true);
        QTRY_COMPARE(m_fixture->find<QComboBox>(QStringLiteral("appointmentService"))->count(), 2);
    } else if (screen == "appointment details") {
        // Appointment 5 with service 3 is the one the details route asks for. The wait below ends
        // once the service label reads Corte.
        scriptAppointmentBackOffice(m_fixture->server,
                                    Json::array({{{"id", 5}, {"customer_name", "Carla"}, {"professional_id", 7},
                                                  {"service_id", 3}, {"status", "SCHEDULED"},
                                                  {"started_at", "2024-05-10T13:00:00.000Z"},
                                                  {"ended_at", "2024-05-10T14:00:00.000Z"},
                                                  {"created_at", "2024-05-01T10:20:00.000Z"}}}));
        navigator.showDialog(Routes::appointmentDetails(5), true);
        QTRY_VERIFY(m_fixture->find<QPushButton>(QStringLiteral("appointmentDetailsEditButton")));
        QTRY_COMPARE(m_fixture->find<QLabel>(QStringLiteral("appointmentDetailsService"))->text(), QStringLiteral("Corte"));
    } else if (screen == "appointment history") {
        AppoitmentModel entry;
        // The change text carries markup and a link, while the row expects the entry to be named
        // Alteração rather than read by this text.
        entry.changesText = QStringLiteral("<p><b>Criado</b> <a href=\"https://example.com\">aqui</a></p>");
        entry.userName = QStringLiteral("Ana");
        entry.createdAt = QDateTime(QDate(2024, 5, 1), QTime(10, 20));
        navigator.showDialog(Routes::historyModal({entry}), true);
    } else if (screen == "products") {
        // One product answers the products list. Home route 7 shows it, and the row adjust button
        // appearing within 3000 ms marks the table as filled.
        m_fixture->server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/products/list"), 200,
                                 {{"content", {{{"id", 1}, {"name", "Café"}, {"available", "4.000"}, {"amount", "9.90"}}}}});
        openHome();
        navigator.replaceAll(Routes::home(7));
        QTRY_VERIFY_WITH_TIMEOUT(m_fixture->find<QWidget>(QStringLiteral("productsRowAdjust")), 3000);
    } else if (screen == "materials" || screen == "new material") {
        // Home route 6 shows materials. The new material row puts its dialog over that page, while
        // the materials row waits for the table to become visible.
        m_fixture->server.onJson(QStringLiteral("GET"), QStringLiteral("/materials"), 200,
                                 {{"materials", {{{"id", 1}, {"name", "Luvas"}, {"available", 4}}}}});
        openHome();
        navigator.replaceAll(Routes::home(6));
        if (screen == "new material")
            navigator.showDialog(Routes::newMaterials(nullptr, {}), true);
        else
            QTRY_VERIFY_WITH_TIMEOUT(m_fixture->find<QWidget>(QStringLiteral("materialsTable"))->isVisible(), 3000);
    } else if (screen == "report" || screen == "report breakdown") {
        // Home route 8 shows the report. The breakdown row adds its details dialog, with an empty
        // list, over that page.
        openHome();
        navigator.replaceAll(Routes::home(8));
        if (screen == "report breakdown")
            navigator.showDialog(Routes::detailsModal({}, QStringLiteral("Ana")), true);
    } else if (screen.startsWith(QStringLiteral("calendar, "))) {
        // Takes the view name after ", ", so "calendar, month" opens tab 2. The returned screen is
        // not checked here.
        openCalendar(kWalkedCalendarViews.indexOf(screen.section(QStringLiteral(", "), 1)));
    } else {
        // An unknown name fails the row with that name in the message instead of walking whatever
        // happens to be shown.
        QFAIL(qPrintable(QStringLiteral("unknown screen ") + screen));
    }
}

void TestAccessibility::screensAreNamedAndAnnounced_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("title");           // of the dialog on top, empty for a page
    QTest::addColumn<QStringList>("plainButtons"); // must be announced as push buttons
    QTest::addColumn<QStringList>("names");        // "objectName=accessible name[|description]"

    // Each row gives the screen name, the title of the top dialog, the buttons that must be plain
    // non-checkable push buttons, and the name checks. In a name check, a trailing "|" with
    // nothing after it demands an empty description, as "salesPaidValue=PAGO R$70,00|" does.
    QTest::newRow("sign-in") << "sign-in" << QString() << QStringList{"loginSubmitButton", "loginForgotPasswordLink"}
                             << QStringList{"loginUserField=Usuário", "loginPasswordField=Senha",
                                            "loginSubmitButton=Entrar"};
    // The button keeps its name while its text gives way to the indicator.
    QTest::newRow("signing in") << "signing in" << QString() << QStringList() << QStringList{"loginSubmitButton=Entrar"};
    QTest::newRow("forgot password") << "forgot password" << QString() << QStringList{"forgetPasswordBackArrow"}
                                     << QStringList{"forgetPasswordBackArrow=Voltar",
                                                    "forgetPasswordSendButton=Enviar",
                                                    "forgetPasswordEmailField=E-MAIL"};
    // The company buttons are named after the companies from twoCompanies, in order.
    QTest::newRow("company selection") << "company selection" << "SELECIONE A EMPRESA"
                                       << QStringList{"companyButton0", "companyButton1"}
                                       << QStringList{"companyButton0=Matriz", "companyButton1=Filial"};
    // The drawer groups must be plain buttons even though they expand, and drawerVendas and
    // drawerButton join them.
    QTest::newRow("home shell, drawer open")
        << "home shell, drawer open" << QString() << (kDrawerGroups + QStringList{"drawerVendas", "drawerButton"})
        << QStringList{"drawerButton=Abrir menu", "signOutButton=Sair",      "minimizeButton=Minimizar",
                       "closeWindowButton=Fechar", "drawerFinanceiro=Financeiro", "drawerAlterarSenha=Alterar Senha"};
    QTest::newRow("change password") << "change password" << "ALTERAR SENHA"
                                     << QStringList{"changePasswordConfirmButton"}
                                     << QStringList{"currentPasswordField=Informe a senha atual"};
    // The result dialog names its button by the text it was given. The error dialog reuses the
    // same object name, titled Erro, with a button named Fechar.
    QTest::newRow("result") << "result" << "Sucesso" << QStringList{"resultDialogButton"}
                            << QStringList{"resultDialogButton=OK"};
    QTest::newRow("error") << "error" << "Erro" << QStringList{"resultDialogButton"}
                           << QStringList{"resultDialogButton=Fechar"};
    QTest::newRow("success card") << "success card" << "Venda finalizada!" << QStringList() << QStringList();
    QTest::newRow("alert") << "alert" << "Sem estoque" << QStringList{"stockAlertOkButton"}
                           << QStringList{"stockAlertOkButton=OK"};
    QTest::newRow("update offer") << "update offer" << "Nova versão disponível"
                                  << QStringList{"updateOfferLaterButton", "updateOfferAcceptButton"}
                                  << QStringList{"updateOfferAcceptButton=Atualizar"};
    QTest::newRow("discount") << "discount" << "Desconto" << QStringList() << QStringList();
    // The parcel button is named for what it does, and the brand button after the scripted brand
    // name.
    QTest::newRow("credit") << "credit" << "Parcelamento" << QStringList{"creditParcelUpButton"}
                            << QStringList{"creditParcelUpButton=Aumentar parcelas", "creditBrand_101=Bandeira 101"};
    QTest::newRow("code") << "code" << "Código de Barras" << QStringList() << QStringList();
    QTest::newRow("weight") << "weight" << "Balança" << QStringList() << QStringList();
    QTest::newRow("barcode error") << "barcode error" << "Código de barras inválido, tente novamente!"
                                   << QStringList() << QStringList();
    QTest::newRow("open register") << "open register" << "Abrir Caixa" << QStringList() << QStringList();
    QTest::newRow("start amount") << "start amount" << "Alterar Valor de Abertura" << QStringList()
                                  << QStringList();
    // The customer and professional panels carry a caption as their name and the value as their
    // description, while the total carries its amount inside the name.
    QTest::newRow("counter with a sale") << "counter with a sale" << QString() << QStringList()
                                         << QStringList{"panelCustomer=CLIENTE|Maria Souza", "panelProfessional=PROFISSIONAL|João",
                                                       "panelTotal=TOTAL A PAGAR R$ 31,15", "footerConnectivityIcon=Conexão"};
    // The subtotal comes from SaleFixtures::mixedSale. Paid and change carry their amounts in the
    // name and have empty descriptions.
    QTest::newRow("payment with payments")
        << "payment with payments" << "EFETUAR PAGAMENTO DO PEDIDO DE VENDA" << QStringList()
        << QStringList{"salesSubtotalValue=SUBTOTAL R$ 261,15", "salesPaidValue=PAGO R$70,00|",
                       "salesChangeValue=TROCO R$0,00|", "salesPaymentDelete_1=Remover pagamento Dinheiro R$ 20,00"};
    QTest::newRow("remove item") << "remove item" << "Remover Item" << QStringList()
                                 << QStringList{"removeItemDialogText=Deseja remover Café <Especial> da lista de compras?"};
    // positionPaymentValue1 is the second payment of walkedRegisterPosition. The start amount
    // button carries its caption as the name and R$100,00 as the description.
    QTest::newRow("register position") << "register position" << "POSIÇÃO ATUAL DO CAIXA" << QStringList()
        << QStringList{"positionClosingValue=Valor de Fechamento: R$180,50|", "positionPaymentValue1=PIX R$40,50|",
                       "positionStartAmountButton=Valor de abertura:|R$100,00"};
    QTest::newRow("register closing") << "register closing" << "FECHAR CAIXA" << QStringList() << QStringList();
    QTest::newRow("register entries") << "register entries" << "LANÇAMENTOS DO CAIXA ATUAL" << QStringList()
                                      << QStringList();
    QTest::newRow("expense") << "expense" << "NOVO LANÇAMENTO" << QStringList() << QStringList();
    QTest::newRow("withdrawal") << "withdrawal" << "Realizar Sangria" << QStringList() << QStringList();
    QTest::newRow("register sales") << "register sales" << "VENDAS DO CAIXA ATUAL" << QStringList() << QStringList();
    // walkedSale sets no customer and has status DONE. The row expects them read as VENDA BALCÃO
    // and REALIZADO.
    QTest::newRow("sale details") << "sale details" << "VENDA 77" << QStringList()
                                  << QStringList{"salesInfoCustomer=Cliente: VENDA BALCÃO", "salesInfoStatus=REALIZADO"};
    QTest::newRow("new customer") << "new customer" << "NOVO CLIENTE" << QStringList()
                                  << QStringList{"customerState=Estado"};
    QTest::newRow("customer being edited") << "customer being edited" << "EDITAR CLIENTE" << QStringList()
                                           << QStringList{"customerState=Estado"};
    QTest::newRow("customer picker") << "customer picker" << "Pesquisar cliente" << QStringList() << QStringList();
    QTest::newRow("item picker") << "item picker" << "Pesquisar item" << QStringList()
                                 << QStringList{"itemPickerSearchClearButton=Limpar pesquisa"};
    // The date and time filter buttons carry their caption as the name and the chosen start from
    // openScreen as the description.
    QTest::newRow("appointment form")
        << "appointment form" << "Novo Agendamento"
        << QStringList{"appointmentSubmitButton", "appointmentCustomerSearch", "appointmentFilterTimeButton"}
        << QStringList{"appointmentCustomerSearch=Buscar cliente", "appointmentProfessional=Profissional",
                       "appointmentFilterDateButton=Data de Agendamento|10/05/2024",
                       "appointmentFilterTimeButton=Horário de Agendamento|09:00",
                       "appointmentFilterDurationCombo=Duração do Agendamento", "appointmentNote=Observações"};
    QTest::newRow("appointment details")
        << "appointment details" << "Detalhes do Compromisso"
        << QStringList{"appointmentDetailsHistoryButton", "appointmentDetailsEditButton",
                       "appointmentDetailsConfirmButton", "appointmentDetailsDeleteButton"}
        << QStringList{"appointmentDetailsCustomer=Cliente Carla", "appointmentDetailsConfirmButton=CONFIRMAR"};
    QTest::newRow("appointment history") << "appointment history" << "Informações do Histórico"
                                         << QStringList{"historyModalCloseButton"}
                                         << QStringList{"historyChange0=Alteração"};
    QTest::newRow("products") << "products" << QString() << QStringList{"productsRowAdjust"}
                              << QStringList{"productsSearchField=Pesquisar produtos", "productsSearchIcon=Pesquisar"};
    QTest::newRow("materials") << "materials" << QString() << QStringList{"materialsNewButton"}
                               << QStringList{"materialsSearchField=Pesquisar insumos", "materialsAdjust=AJUSTE"};
    QTest::newRow("new material") << "new material" << "NOVO INSUMO" << QStringList{"newMaterialConfirmButton"}
                                  << QStringList{"newMaterialAvailableField=Quantidade disponível no Estoque"};
    // The row expects the end filter's description to be the current date in dd/MM/yyyy, computed
    // when the rows are built.
    QTest::newRow("report") << "report" << QString() << QStringList{"reportFilterStartButton"}
                            << QStringList{"reportFilterEndButton=Data de Venda, fim|"
                                           + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))};
    // The expected title is the caption, a space, a newline and the name passed to detailsModal.
    QTest::newRow("report breakdown") << "report breakdown" << "Métodos de Pagamentos \nAna"
                                      << QStringList{"detailsModalCloseButton"}
                                      << QStringList{"detailsModalCloseButton=Fechar"};
    // Names shared by the three calendar views: the refresh button, the none entry of the
    // professional list, and professional 10 from the scripted user list.
    const QStringList calendarNames{"scheduleRefreshButton=Atualizar", "scheduleProfessional_none=Indiferente",
                                    "scheduleProfessional_10=Ana Lima"};
    QTest::newRow("calendar, day") << "calendar, day" << QString() << QStringList{"scheduleRefreshButton"}
                                   << calendarNames + QStringList{"calendarDayPrevious=Anterior", "calendarDayNext=Próximo"};
    QTest::newRow("calendar, week") << "calendar, week" << QString() << QStringList{"scheduleRefreshButton"}
                                    << calendarNames + QStringList{"calendarWeekPrevious=Anterior"};
    QTest::newRow("calendar, month") << "calendar, month" << QString() << QStringList{"scheduleRefreshButton"}
                                     << calendarNames + QStringList{"calendarMonthNext=Próximo"};
}

void TestAccessibility::screensAreNamedAndAnnounced()
{
    QFETCH(QString, screen);
    QFETCH(QString, title);
    QFETCH(QStringList, plainButtons);
    QFETCH(QStringList, names);

    // Failures while opening are recorded inside openScreen, which cannot stop this function,
    // hence the check right after.
    openScreen(screen);
    if (QTest::currentTestFailed())
        return;
    const Navigator &navigator = m_fixture->navigator();
    // A title is expected exactly when the navigator's last route is a dialog. A row with an empty
    // title requires a page on top.
    QCOMPARE(navigator.kindAt(navigator.count() - 1) == Navigator::Kind::Dialog, !title.isEmpty());

    // Screens rebuilt on the way (the drawer) leave their old widgets until now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The walk goes down from the main window. walk.find below locates the top route inside it.
    const AccessibilityWalk walk(m_fixture->window.get());
    QVERIFY2(walk.faults().isEmpty(), qPrintable(joined(walk.faults())));
    // dialogRouteFaults checks the walk against the navigator's routes, separately from the
    // general faults above.
    QVERIFY2(walk.dialogRouteFaults(navigator).isEmpty(), qPrintable(joined(walk.dialogRouteFaults(navigator))));
    if (!title.isEmpty()) {
        // The top dialog must be found in the walk, read under its title, and announced as modal.
        const AccessibilityWalk::Node *dialog = walk.find(navigator.top());
        QVERIFY(dialog);
        QCOMPARE(dialog->name, title);
        QVERIFY(dialog->state.modal);
    }

    // Each plain button must be found exactly once, with the Button role, and be neither checkable
    // nor checked, so it is not announced as a toggle.
    for (const QString &name : plainButtons) {
        const auto nodes = walk.named(name);
        QVERIFY2(nodes.size() == 1, qPrintable(name));
        QVERIFY2(nodes.first()->role == QAccessible::Button,
                 qPrintable(name + QStringLiteral(" announced as ") + AccessibilityWalk::roleName(nodes.first()->role)));
        QVERIFY2(!nodes.first()->state.checkable, qPrintable(name));
        QVERIFY2(!nodes.first()->state.checked, qPrintable(name));
    }
    // Splitting at the first "=" keeps any later "=" in the expected text. For
    // "positionStartAmountButton=Valor de abertura:|R$100,00", the name must be "Valor de
    // abertura:" and the description "R$100,00".
    for (const QString &pair : names) {
        const QString objectName = pair.section(QLatin1Char('='), 0, 0);
        const QString said = pair.section(QLatin1Char('='), 1);
        const auto nodes = walk.named(objectName);
        QVERIFY2(nodes.size() == 1, qPrintable(objectName));
        QCOMPARE(nodes.first()->name, said.section(QLatin1Char('|'), 0, 0));
        if (said.contains(QLatin1Char('|')))
            QCOMPARE(nodes.first()->description, said.section(QLatin1Char('|'), 1));
    }
}

void TestAccessibility::unitButtonChooses_data()
{
    // There are three ways of choosing: a mouse click, Space with focus, and the press action an
    // assistive tool sends.
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse") << "mouse";
    QTest::newRow("space key") << "space";
    QTest::newRow("assistive press") << "press";
}

void TestAccessibility::unitButtonChooses()
{
    QFETCH(QString, how);
    // Signed in only by a stored token. The company change request is scripted to fail with 500,
    // so both the stored choice and the failure path are checked.
    ShellFixture::write("authToken", "token-signin");
    m_fixture->server.onJson(QStringLiteral("POST"), QStringLiteral("/private/v1/users/change_company"), 500,
                             {{"messages", "falhou"}});
    CompanySelectionDialog *dialog = openCompanies();
    QVERIFY(dialog);
    // The second button stands for company id 2, the value companyId must hold afterwards.
    QPushButton *button = dialog->buttons().at(1);
    if (how == "mouse") {
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (how == "space") {
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    } else {
        // The press action must be listed before it is sent, so a button lacking it fails here
        // rather than silently doing nothing.
        QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(button)->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
    }
    // Assistive tools press a button the way Qt animates a click: a moment later.
    QTRY_COMPARE(ShellFixture::text("companyId"), QStringLiteral("2"));
    // Exactly one POST goes out, whichever way the button was pressed.
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/private/v1/users/change_company"))
                     .size(),
                 1);
    // The selection dialog is gone before the error shows up.
    QVERIFY(!m_fixture->top<CompanySelectionDialog>());
    // The refusal comes back to this screen as the error dialog.
    QTRY_VERIFY(m_fixture->top<ResultDialog>());
}

void TestAccessibility::drawerGroupOpensAndCloses_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("how");
    // Nine rows, one for each group and way, named like "drawerFinanceiro, space".
    for (const QString &group : kDrawerGroups) {
        for (const char *how : {"mouse", "space", "press"})
            QTest::addRow("%s, %s", qPrintable(group), how) << group << QString::fromLatin1(how);
    }
}

void TestAccessibility::drawerGroupOpensAndCloses()
{
    QFETCH(QString, group);
    QFETCH(QString, how);
    HomePage *home = openHome();
    // The drawer is opened by mouse in every row; only the way the header is pressed varies.
    QTest::mouseClick(home->findChild<QToolButton *>(QStringLiteral("drawerButton")), Qt::LeftButton);
    // Opening rebuilds the entries; the old ones go now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPushButton *header = home->drawer()->entry(group);
    // The item container is found by the group name plus "Items", for example drawerEstoqueItems.
    auto *items = home->drawer()->findChild<QWidget *>(group + QStringLiteral("Items"));
    QVERIFY(header && items);
    // Presses the header the way the row names. Here the press action is sent without first
    // checking that it is listed.
    const auto press = [&] {
        if (how == "mouse") {
            QTest::mouseClick(header, Qt::LeftButton);
        } else if (how == "space") {
            header->setFocus();
            QTest::keyClick(header, Qt::Key_Space);
        } else {
            QAccessible::queryAccessibleInterface(header)->actionInterface()->doAction(
                QAccessibleActionInterface::pressAction());
        }
    };
    // Groups start collapsed. Two presses expand and then collapse the group, and the expanded
    // property must follow the items' visibility.
    QVERIFY(!items->isVisible());
    press();
    QTRY_VERIFY(items->isVisible());
    QCOMPARE(header->property("expanded").toBool(), true);
    press();
    QTRY_VERIFY(!items->isVisible());
    QCOMPARE(header->property("expanded").toBool(), false);
    // The header stays non-checkable, so it is read as a plain button rather than a toggle.
    QVERIFY(!header->isCheckable());
}

void TestAccessibility::dialogRoleHoldsForAnInterfaceMadeEarlier()
{
    // An assistive tool may have asked for the widget before it became a
    // route; a plain widget, since Qt already announces a QDialog as one.
    auto *dialog = new QWidget;
    // The title is set and the interface is first queried while the widget is still a plain widget
    // with no route.
    dialog->setWindowTitle(QStringLiteral("Aviso"));
    QVERIFY(QAccessible::queryAccessibleInterface(dialog)->role() != QAccessible::Dialog);
    // After showDialog the same object is queried again. It must now report the Dialog role and
    // take its name from the window title.
    m_fixture->navigator().showDialog(dialog, true);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(dialog);
    QCOMPARE(iface->role(), QAccessible::Dialog);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Aviso"));
    // The name follows the title.
    dialog->setWindowTitle(QStringLiteral("Atenção"));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Atenção"));
}

void TestAccessibility::walkFindsNamesThatSayNothing_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("fault"); // a part of the one fault line, empty for none

    // The fault column is matched as a substring of the reported lines. An empty fault demands
    // that no lines are reported at all.
    QTest::newRow("named button") << "named button" << QString();
    QTest::newRow("icon-only button") << "icon-only button" << "no accessible name";
    QTest::newRow("button without object name") << "button without object name" << "no object name";
    QTest::newRow("focusable frame") << "focusable frame" << "no accessible name";
    QTest::newRow("unnamed picture") << "unnamed picture" << "no accessible name";
    QTest::newRow("named picture") << "named picture" << QString();
    QTest::newRow("button named by an amount") << "button named by an amount" << "named by an amount";
    // A value read as it is shown: its caption is read beside it.
    QTest::newRow("label holding a bare amount") << "label holding a bare amount" << QString();
    QTest::newRow("label holding a dash") << "label holding a dash" << QString();
    QTest::newRow("label of a count") << "label of a count" << QString();
    QTest::newRow("label named after its caption") << "label named after its caption" << QString();
    QTest::newRow("words named after their caption") << "words named after their caption" << QString();
    QTest::newRow("amount named by its caption alone") << "amount named by its caption alone" << "lacks the text";
    QTest::newRow("amount named with its caption") << "amount named with its caption" << QString();
    QTest::newRow("label of words") << "label of words" << QString();
    // A combo box with no name of its own is read by its current entry, which the walk reports as
    // a fault.
    QTest::newRow("combo named by its entry") << "combo named by its entry" << "named by its value";
    QTest::newRow("combo named by what it chooses") << "combo named by what it chooses" << QString();
    // Qt's own interface names a combo box by its entry on Linux, whatever it was given.
    QTest::newRow("combo given a name of its own") << "combo given a name of its own" << "named by its value";
    // A field whose accessible name equals its text is named by its value. A name that differs
    // from the text passes.
    QTest::newRow("field named by what was typed") << "field named by what was typed" << "named by its value";
    QTest::newRow("field named by what it holds") << "field named by what it holds" << QString();
    QTest::newRow("label with markup in its name") << "label with markup in its name" << "markup";
    QTest::newRow("tabs of a tab bar") << "tabs of a tab bar" << QString();
    QTest::newRow("tab without text") << "tab without text" << "no accessible name";
}

void TestAccessibility::walkFindsNamesThatSayNothing()
{
    QFETCH(QString, control);
    QFETCH(QString, fault);

    // Each row builds one control on a fresh parent named screen, then walks only that parent.
    QWidget screen;
    screen.setObjectName(QStringLiteral("screen"));
    // The helpers give fixed object names, so only the naming under test differs between rows.
    const auto label = [&](const QString &text) {
        auto *widget = new QLabel(text, &screen);
        widget->setObjectName(QStringLiteral("label"));
        return widget;
    };
    const auto combo = [&] {
        auto *widget = new QComboBox(&screen);
        widget->setObjectName(QStringLiteral("stateField"));
        // Two entries, with the first one current, so a combo named by its entry would be read as
        // that first entry.
        widget->addItems({QStringLiteral("SP"), QStringLiteral("RJ")});
        return widget;
    };
    const auto field = [&](const QString &name) {
        auto *widget = new QLineEdit(QStringLiteral("Campinas"), &screen);
        widget->setObjectName(QStringLiteral("cityField"));
        // The field holds Campinas. Naming it Campinas too is the fault case, and naming it Cidade
        // is the passing one.
        widget->setAccessibleName(name);
        return widget;
    };
    if (control == "named button" || control == "icon-only button" || control == "button without object name") {
        auto *button = new QPushButton(&screen);
        // Each row leaves out either the object name or the accessible name, so it is clear which
        // fault is reported.
        if (control != "button without object name")
            button->setObjectName(QStringLiteral("button"));
        if (control != "icon-only button")
            button->setAccessibleName(QStringLiteral("Remover pagamento Dinheiro"));
    } else if (control == "focusable frame") {
        auto *frame = new QFrame(&screen);
        frame->setObjectName(QStringLiteral("card"));
        frame->setFocusPolicy(Qt::StrongFocus);
    } else if (control == "unnamed picture" || control == "named picture") {
        QLabel *picture = label(QString());
        // A 16×16 green pixmap makes the label a picture with no text, so only its accessible name
        // can describe it.
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::green);
        picture->setPixmap(pixmap);
        if (control == "named picture")
            picture->setAccessibleName(QStringLiteral("Online"));
    } else if (control == "button named by an amount") {
        new QPushButton(QStringLiteral("R$ 5,00"), &screen);
        // The parent holds only this button, so findChild reaches it to give it the object name.
        screen.findChild<QPushButton *>()->setObjectName(QStringLiteral("button"));
    } else if (control == "label holding a bare amount") {
        label(QStringLiteral("R$5,00"));
    } else if (control == "label holding a dash") {
        label(QStringLiteral("-"));
    } else if (control == "label of a count") {
        label(QStringLiteral("12"));
    } else if (control == "label named after its caption") {
        // After nameAfterCaption the label carries its caption; captionedLabelFollowsItsText pins
        // how the name and value then follow the text.
        AccessibleLabel::nameAfterCaption(label(QStringLiteral("R$5,00")), QStringLiteral("TROCO"));
    } else if (control == "words named after their caption") {
        AccessibleLabel::nameAfterCaption(label(QStringLiteral("Maria Souza")), QStringLiteral("Cliente:"));
    } else if (control == "amount named by its caption alone" || control == "amount named with its caption") {
        // Both rows use the same amount. A name of TROCO alone lacks the shown text, while TROCO
        // R$ 5,00 carries it.
        label(QStringLiteral("R$ 5,00"))->setAccessibleName(control.endsWith(QStringLiteral("alone"))
                                                               ? QStringLiteral("TROCO")
                                                               : QStringLiteral("TROCO R$ 5,00"));
    } else if (control == "label of words") {
        label(QStringLiteral("Valor de Fechamento"));
    } else if (control == "combo named by its entry") {
        combo();
    } else if (control == "combo named by what it chooses") {
        AccessibleComboBox::name(combo(), QStringLiteral("Estado"));
    } else if (control == "combo given a name of its own") {
        combo()->setAccessibleName(QStringLiteral("Estado"));
    } else if (control == "field named by what was typed") {
        field(QStringLiteral("Campinas"));
    } else if (control == "field named by what it holds") {
        field(QStringLiteral("Cidade"));
    } else if (control == "tabs of a tab bar" || control == "tab without text") {
        // Two tabs, the second given an empty title in the fault row.
        auto *tabs = new QTabBar(&screen);
        tabs->setObjectName(QStringLiteral("tabs"));
        tabs->addTab(QStringLiteral("Dia"));
        tabs->addTab(control == "tab without text" ? QString() : QStringLiteral("Semana"));
    } else if (control == "label with markup in its name") {
        // The name copies the text together with its bold tags, which the walk reports as markup.
        QLabel *text = label(QStringLiteral("Deseja remover <b>Café</b>?"));
        text->setAccessibleName(text->text());
    }

    // filter keeps the fault lines that contain the expected part, and the row passes if at least
    // one does.
    const QStringList faults = AccessibilityWalk(&screen).faults();
    if (fault.isEmpty())
        QVERIFY2(faults.isEmpty(), qPrintable(joined(faults)));
    else
        QVERIFY2(!faults.filter(fault).isEmpty(), qPrintable(joined(faults)));
}

void TestAccessibility::captionedLabelFollowsItsText()
{
    QWidget screen;
    auto *value = new QLabel(QStringLiteral("R$5,00"), &screen);
    // After nameAfterCaption the name is the caption, a space, and the shown text.
    AccessibleLabel::nameAfterCaption(value, QStringLiteral("TROCO"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(value);
    QCOMPARE(iface->role(), QAccessible::StaticText);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("TROCO R$5,00"));
    // The amount is in the name, not said a second time.
    QCOMPARE(iface->text(QAccessible::Description), QString());
    // Rich text is read without its tags: the value drops <b>, and the name is rebuilt from the
    // new text.
    value->setText(QStringLiteral("<b>R$7,50</b>"));
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("R$7,50"));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("TROCO R$7,50"));
    // With no text, the name falls back to the caption alone, with no trailing space.
    value->clear();
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("TROCO"));
}

void TestAccessibility::cellsOfButtonsAreRead_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("said"); // by the first row's cell
    // Column 6 of the counter's first row holds the discount and remove buttons, whose names are
    // joined with ", ".
    QTest::newRow("counter's actions") << "counter with a sale" << "saleRowsTable" << 6 << "Desconto, Remover item";
}

// A cell that only holds painted buttons is read by their names.
void TestAccessibility::cellsOfButtonsAreRead()
{
    QFETCH(QString, screen);
    QFETCH(QString, table);
    QFETCH(int, column);
    QFETCH(QString, said);
    openScreen(screen);
    if (QTest::currentTestFailed())
        return;
    auto *view = m_fixture->find<QAbstractItemView>(table);
    QVERIFY(view);
    // The view may exist before its model has rows, so the wait is for at least one row.
    QTRY_VERIFY(view->model() && view->model()->rowCount() > 0);
    // Reads the cell through the view's table interface on every call. A missing interface or cell
    // gives an empty string, which keeps QTRY_COMPARE retrying until it times out.
    const auto firstRowCell = [view, column] {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(view);
        QAccessibleInterface *cell = iface && iface->tableInterface() ? iface->tableInterface()->cellAt(0, column)
                                                                      : nullptr;
        return cell ? cell->text(QAccessible::Name) : QString();
    };
    QTRY_COMPARE(firstRowCell(), said);
}

// The icons beside the tax id, e-mail and phone only decorate them: the card
// is read by its name and its texts.
void TestAccessibility::customerCardIsReadByItsTexts()
{
    QWidget screen;
    screen.setObjectName(QStringLiteral("screen"));
    // The results widget is built alone on a plain parent, outside the fixture's window.
    auto *results = new CustomerResults(QStringLiteral("customerSearch"), &screen);
    // A single customer result gives the one card the checks expect.
    results->showResults(QStringLiteral("Ma"), {CustomerFixtures::mariana()}, nullptr);
    const AccessibilityWalk walk(&screen);
    QVERIFY2(walk.faults().isEmpty(), qPrintable(joined(walk.faults())));
    const auto cards = std::count_if(walk.nodes().cbegin(), walk.nodes().cend(),
                                     [](const AccessibilityWalk::Node &node) {
                                         return node.role == QAccessible::ListItem;
                                     });
    // Exactly one ListItem node must exist, so the find_if that follows finds that card.
    QCOMPARE(cards, 1);
    const auto card = std::find_if(walk.nodes().cbegin(), walk.nodes().cend(), [](const AccessibilityWalk::Node &node) {
        return node.role == QAccessible::ListItem;
    });
    // The card is named by the customer and described by tax id, e-mail and phone, joined with ",
    // " in that order.
    QCOMPARE(card->name, QStringLiteral("Mariana Costa"));
    QVERIFY(card->state.focusable);
    QCOMPARE(card->description, QStringLiteral("12345678909, mariana@example.com, (11) 98765-4321"));
    // No Graphic node remains anywhere, so the icons are not in the tree.
    QVERIFY(std::none_of(walk.nodes().cbegin(), walk.nodes().cend(), [](const AccessibilityWalk::Node &node) {
        return node.role == QAccessible::Graphic;
    }));
}

void TestAccessibility::decorationsAreHiddenAndFocusStopsAct_data()
{
    QTest::addColumn<QString>("screen");
    // Two screens with pictures and lists, each walked for placeholders and then tabbed through.
    QTest::newRow("counter with a sale") << "counter with a sale";
    QTest::newRow("payment with payments") << "payment with payments";
}

// What an assistive tool reads holds no placeholder of a picture, and no
// stop of Tab is an area that only holds controls.
void TestAccessibility::decorationsAreHiddenAndFocusStopsAct()
{
    QFETCH(QString, screen);
    openScreen(screen);
    if (QTest::currentTestFailed())
        return;
    // Widgets waiting for deletion are dropped first, so the walk and the focus chain see only
    // live widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const AccessibilityWalk walk(m_fixture->window.get());
    // Any node whose name or description holds the unavailable-image placeholder fails, as does a
    // Graphic node with no name. The node's path goes in the message.
    for (const AccessibilityWalk::Node &node : walk.nodes()) {
        QVERIFY2(!node.description.contains(QStringLiteral("Imagem indisponível"))
                     && !node.name.contains(QStringLiteral("Imagem indisponível")),
                 qPrintable(node.path));
        QVERIFY2(node.role != QAccessible::Graphic || !node.name.isEmpty(), qPrintable(node.path));
    }
    QWidget *top = m_fixture->navigator().top();
    QVERIFY(top);
    // The window is activated so key clicks reach it. Tab order starts from the widget after the
    // top route in the focus chain.
    top->activateWindow();
    QWidget *start = top->nextInFocusChain();
    start->setFocus(Qt::TabFocusReason);
    // Forty presses follow the focus chain, wrapping around if it is shorter. At each stop the
    // focused widget must exist and must not be a scroll area unless it is an item view, since a
    // plain scroll area only holds other controls.
    for (int i = 0; i < 40; ++i) {
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        const bool holder = qobject_cast<QAbstractScrollArea *>(focused) && !qobject_cast<QAbstractItemView *>(focused);
        QVERIFY2(!holder, qPrintable(focused->objectName()));
        QTest::keyClick(focused, Qt::Key_Tab);
    }
}

void TestAccessibility::namedComboBoxHoldsItsEntryAndOpens()
{
    QWidget screen;
    auto *combo = new QComboBox(&screen);
    combo->addItems({QStringLiteral("SP"), QStringLiteral("MG")});
    AccessibleComboBox::name(combo, QStringLiteral("Estado"));
    // The combo is shown and exposed before the menu action, so its popup view can become visible.
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(combo);
    QCOMPARE(iface->role(), QAccessible::ComboBox);
    // The given name stays fixed while the value follows the current entry, as the switch to index
    // 1 shows.
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Estado"));
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("SP"));
    combo->setCurrentIndex(1);
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("MG"));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Estado"));
    // The entries are in the tree, and the assistive tool's action opens them.
    QCOMPARE(iface->childCount(), 1);
    QCOMPARE(iface->child(0)->object(), static_cast<QObject *>(combo->view()));
    QCOMPARE(iface->indexOfChild(iface->child(0)), 0);
    QVERIFY(!iface->state().expanded);
    // showMenuAction opens the popup, and once the view is visible the state reports expanded.
    iface->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_VERIFY(combo->view()->isVisible());
    QVERIFY(iface->state().expanded);
    // Closes the popup before the local screen is destroyed at the end of the function.
    combo->hidePopup();
}

void TestAccessibility::calendarIsWalkedByKeyboard_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("slot"); // the object name a slot or day starts with
    QTest::addColumn<bool>("tileTakesFocus");
    // Day and week have hour slots and a focusable appointment tile. Month has days, and its tile
    // takes no focus.
    QTest::newRow("day") << 0 << "calendarSlot_" << true;
    QTest::newRow("week") << 1 << "calendarSlot_" << true;
    QTest::newRow("month") << 2 << "calendarDay_" << false;
}

// From "Atualizar", Tab alone reaches the view's slots (the month's days) and
// its tiles, each named in the tree; Return on a slot opens the form.
void TestAccessibility::calendarIsWalkedByKeyboard()
{
    QFETCH(int, tab);
    QFETCH(QString, slot);
    QFETCH(bool, tileTakesFocus);
    // Loads the one appointment and switches to the row's tab before anything is walked.
    ScheduleScreen *screen = openCalendar(tab);
    QVERIFY(screen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The walk is taken once, before tabbing, so each slot or tile that gets focus must already be
    // in this snapshot.
    const AccessibilityWalk walk(m_fixture->window.get());
    QPushButton *refresh = screen->panel()->refreshButton();
    // Focus starts at the refresh button, and the wait makes sure it has focus before the first
    // Tab.
    refresh->setFocus();
    QTRY_VERIFY(refresh->hasFocus());

    QWidget *slotReached = nullptr;
    bool tileReached = false;
    // Tabs at most 400 times. It stops once a visible slot has been reached and whether the tile
    // was reached matches the row. For month, a tile reached before the first day keeps the loop
    // running until it runs out.
    for (int presses = 0; presses < 400 && !(slotReached && tileReached == tileTakesFocus); ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        // The first visible slot is kept for the Return press below.
        if (!slotReached && focused->objectName().startsWith(slot) && focused->isVisible())
            slotReached = focused;
        // appointmentTile_7 is the tile of the appointment with id 7 from walkedAppointments.
        if (focused->objectName() == u"appointmentTile_7")
            tileReached = true;
        // Every slot or tile that takes focus must be in the walk, named and focusable.
        if (focused->objectName().startsWith(slot) || focused->objectName() == u"appointmentTile_7") {
            const AccessibilityWalk::Node *node = walk.find(focused);
            QVERIFY2(node && !node->name.isEmpty() && node->state.focusable, qPrintable(focused->objectName()));
        }
    }
    QVERIFY2(slotReached, qPrintable(slot));
    QCOMPARE(tileReached, tileTakesFocus);

    // Counting routes before and after Return tells whether a route was opened, without naming the
    // form's type.
    const int routes = m_fixture->navigator().count();
    slotReached->setFocus();
    QTest::keyClick(slotReached, Qt::Key_Return);
    // A slot opens the form; a day of the month only moves the display date.
    QCOMPARE(m_fixture->navigator().count(), routes + (tab == 2 ? 0 : 1));
}

PDV_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
