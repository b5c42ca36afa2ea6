/*
 * Drives a whole sale against a local back office server loaded with demo data. The test signs in
 * as an operator, opens a cash register and fetches the catalogue, then opens the payment dialog
 * on two rows. It applies a general discount of 9,90, pays 40,00 by PIX and the remaining 50,00 by
 * credit card in two instalments, and reads the recorded sale back from the server. Each data row
 * repeats this as the operator of another demo unit. init points the API base URL at the server's
 * port before any request, and cleanup releases the shell before the server and the store.
 */
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/routes/app_routes.h"
#include "app/routes/navigator.h"
#include "app/views/sales/credit_dialog.h"
#include "app/views/sales/sales_modal.h"
#include "app/widgets/network_image.h"
#include "app/widgets/success_card.h"
#include "back_office_server.h"
#include "platform/local_store.h"
#include "platform/settings.h"
#include "services/api_service.h"
#include "support/navigator_host.h"
#include "support/task_runner.h"
#include "support/temp_store.h"
#include "support/test_registry.h"

// A sale paid through the dialog in pix and by card in instalments, with a
// general discount, recorded by the local back office of each demo unit.
class TestPaymentRoad : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void paysAndRecords_data();
    void paysAndRecords();

private:
    // Replaces the amount field's text with the digits typed, selecting it first so the keys do
    // not add to the old amount.
    void type(SalesModal *dialog, const QString &digits);

    // All three are created in init and released in cleanup in reverse order of creation, shell
    // first.
    std::unique_ptr<TempStore> m_store;
    std::unique_ptr<BackOfficeServer> m_server;
    std::unique_ptr<NavigatorHost> m_shell;
};

void TestPaymentRoad::init()
{
    m_store = std::make_unique<TempStore>();
    m_server = std::make_unique<BackOfficeServer>();
    QVERIFY(m_server->load(BackOfficeServer::demoData()));
    // Listening on port 0 picks a free port; a zero return is treated as failure, and the chosen
    // port is then read back through port().
    QVERIFY(m_server->listen(0) != 0);
    // The API base URL is pointed at the local server before the shell exists and before signin
    // makes any request.
    Settings::instance().apiBaseUrl = QStringLiteral("http://127.0.0.1:%1").arg(m_server->port());
    m_shell = std::make_unique<NavigatorHost>(QSize(1280, 800), new QWidget);
    m_shell->window->show();
}

void TestPaymentRoad::cleanup()
{
    // The shell goes before the server and the store it may still be using, and the settings are
    // reset last so the next row starts from defaults.
    m_shell.reset();
    m_server.reset();
    m_store.reset();
    Settings::instance().reset();
}

void TestPaymentRoad::type(SalesModal *dialog, const QString &digits)
{
    QLineEdit *field = dialog->amountField();
    // Clicking the field selects all its text; the click is skipped when the whole text is already
    // selected.
    if (field->selectedText() != field->text())
        QTest::mouseClick(field, Qt::LeftButton);
    // The selection may follow the click only after events are processed, so this polls for it.
    QTRY_VERIFY(field->hasSelectedText() && field->selectedText() == field->text());
    QTest::keyClicks(field, digits);
}

void TestPaymentRoad::paysAndRecords_data()
{
    QTest::addColumn<QString>("operatorEmail");
    QTest::newRow("SP unit") << "ana@example.com";
    QTest::newRow("MG unit") << "elisa@example.com";
}

void TestPaymentRoad::paysAndRecords()
{
    QFETCH(QString, operatorEmail);
    // Both data rows use the same password; only the operator email picks the unit.
    QVERIFY(runTask(ApiService::signin(operatorEmail, QStringLiteral("demo1234"))).succeeded());
    // The fiscal document is not this test's: the card offers it instead.
    Json company = LocalStore::instance().read(QStringLiteral("company"));
    QVERIFY(company.is_object());
    company["auto_issue"] = false;
    LocalStore::instance().write(QStringLiteral("company"), company);
    // A register must exist before the dialog opens: its id is taken from the first register
    // checkCashier returns and passed to the route.
    QVERIFY(runTask(ApiService::postNewCashier(0)).succeeded());
    const auto registers = runTask(ApiService::checkCashier());
    QVERIFY(registers.succeeded() && !registers.value->isEmpty());
    const qint64 registerId = registers.value->first().id.value();

    const auto catalogue = runTask(ApiService::getItens());
    QVERIFY(catalogue.succeeded());
    // The combo row is given the component items of item 301 as the served catalogue lists them.
    const auto combo = std::find_if(catalogue.value->begin(), catalogue.value->end(),
                                    [](const Item &item) { return item.id == 301; });
    QVERIFY(combo != catalogue.value->end());
    // Rows of 29,90 and 70,00 make a subtotal of 99,90, which the recorded sale is later checked
    // against.
    SaleRows rows;
    rows.addRow("Shampoo", 1, 29.9, 101, "Product", 10, false, std::nullopt);
    rows.addRow("Combo", 1, 70.0, 301, "Combo", 10, false, combo->items);

    QWidget *widget = Routes::salesModal(nullptr, {}, {}, rows, 1, 1, registerId, std::nullopt);
    m_shell->navigator->showDialog(widget, true);
    QPointer<SalesModal> dialog(qobject_cast<SalesModal *>(widget));
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->methodButton(QStringLiteral("PIX")));
    QVERIFY(dialog->methodButton(QStringLiteral("Dinheiro")));

    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("salesGeneralDiscountButton")), Qt::LeftButton);
    QWidget *top = nullptr;
    // The discount dialog opens above the sales dialog, so waiting until the navigator's top
    // changes gives a pointer to it.
    QTRY_VERIFY((top = m_shell->navigator->top()) != widget);
    auto *discountField = top->findChild<QLineEdit *>(QStringLiteral("discountValueField"));
    QVERIFY(discountField);
    QTRY_COMPARE(discountField->selectedText(), discountField->text());
    // The digits enter as cents: "990" becomes 9,90, taking the total from 99,90 to 90,00.
    QTest::keyClicks(discountField, QStringLiteral("990"));
    QTest::mouseClick(top->findChild<QPushButton *>(QStringLiteral("discountApplyButton")), Qt::LeftButton);
    QTRY_COMPARE(m_shell->navigator->top(), widget);
    QCOMPARE(dialog->totalPrice(), 90.0);

    // 40,00 by PIX leaves 50,00 for the card, which the dialog's totalPrice reports after the
    // click.
    type(dialog, QStringLiteral("4000"));
    QTest::mouseClick(dialog->methodButton(QStringLiteral("PIX")), Qt::LeftButton);
    QCOMPARE(dialog->totalPrice(), 50.0);
    QTest::mouseClick(dialog->methodButton(QStringLiteral("Cartão de Crédito")), Qt::LeftButton);
    CreditDialog *credit = nullptr;
    QTRY_VERIFY((credit = qobject_cast<CreditDialog *>(m_shell->navigator->top())) != nullptr);
    // The unit has fewer brands than the dialog's places: all of them show.
    QTRY_VERIFY(!credit->shownBrands().isEmpty());
    // The back office serves each brand's image.
    for (NetworkImage *image : credit->findChildren<NetworkImage *>(QStringLiteral("creditBrandImage")))
        QTRY_COMPARE(image->state(), NetworkImage::State::Loaded);
    const qint64 brand = credit->shownBrands().first().id.value();
    // One press of the up button raises the instalments to two, the number the recorded card
    // payment is later checked to have.
    QTest::mouseClick(credit->findChild<QToolButton *>(QStringLiteral("creditParcelUpButton")), Qt::LeftButton);
    QTest::mouseClick(credit->findChild<QPushButton *>(QStringLiteral("creditBrand_%1").arg(brand)), Qt::LeftButton);
    QTest::mouseClick(credit->findChild<QPushButton *>(QStringLiteral("creditConfirmButton")), Qt::LeftButton);
    QTRY_COMPARE(m_shell->navigator->top(), widget);
    QVERIFY(dialog->finishButton()->isEnabled());
    QTest::mouseClick(dialog->finishButton(), Qt::LeftButton);

    // The sale is recorded through the local back office over the network, so this wait is longer
    // than the default.
    QTRY_VERIFY_WITH_TIMEOUT(m_shell->find<SuccessCard>(QStringLiteral("successCard")), 10000);
    QTRY_VERIFY(!dialog || m_shell->navigator->indexOf(dialog) < 0);
    // The local store's "idXML" entry holds the id of the recorded sale, which is used to fetch it
    // back.
    const qint64 saleId = LocalStore::instance().read("idXML").get<qint64>();
    const auto sale = runTask(ApiService::getSale(saleId));
    QVERIFY(sale.succeeded());
    // What was charged, the lines and the payments agree to the cent.
    QCOMPARE(sale.value->total, 90.0);
    QCOMPARE(sale.value->subtotal, 99.9);
    QCOMPARE(sale.value->discount, 9.9);
    qint64 lines = 0;
    // Line subtotals are summed in whole cents through qRound64, so floating-point drift in the
    // sum cannot fail the comparison with 90,00.
    for (const SaleItem &item : sale.value->saleItems)
        lines += qRound64(item.subtotal * 100);
    QCOMPARE(lines, qint64(9000));
    QCOMPARE(sale.value->saleItems.size(), 3);
    // The payments come in the order made: PIX first, then the card with its two instalments and
    // 50,00.
    QCOMPARE(sale.value->salePayments.size(), 2);
    QCOMPARE(sale.value->salePayments.at(1).parcels, qint64(2));
    QCOMPARE(sale.value->salePayments.at(1).amount(), 50.0);
}

PDV_TEST_MAIN(TestPaymentRoad)
#include "tst_payment_road.moc"
