#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/views/sales/barcode_error_dialog.h"
#include "app/views/sales/cod_modal.h"
#include "app/views/sales/kg_modal.h"
#include "app/views/sales/sale_table.h"
#include "app/widgets/barcode_listener.h"
#include "app/widgets/visibility_detector.h"
#include "counter_fixture.h"

namespace {

Json product(qint64 id, const char *name, bool weighed, const char *amount = "4.00", Json available = 5)
{
    return {{"id", id},
            {"name", name},
            {"amount", amount},
            {"available", std::move(available)},
            {"capture_weight_on_scale", weighed}};
}

FakeBackOffice::Reply productReply(const Json &product, int delayMs = 0)
{
    FakeBackOffice::Reply reply;
    reply.body = QByteArray::fromStdString(Json{{"content", product}}.dump());
    reply.delayMs = delayMs;
    return reply;
}

} // namespace

// Codes scanned or typed at the counter: lookup, weight, errors, and which
// keys the scanner listener may gather.
class TestCounterCodes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scannedCodeAddsTheProduct();
    void codeThatIsNotAWholeNumberIsNotSent_data();
    void codeThatIsNotAWholeNumberIsNotSent();
    void productThatCannotBeSoldShowsTheError_data();
    void productThatCannotBeSoldShowsTheError();
    void weightGoesToTheProductItWasAskedFor();
    void keysTypedIntoADialogAreNotGathered();
    void keysTypedIntoAPasswordFieldAreNotGathered();
    void enterAloneStartsNothing();
    void codeBeforeTheFirstVisibilityReportIsIgnored();

private:
    SalesPage *openVisible();
    void scan(const QString &code);
    QList<FakeBackOffice::Request> lookups() { return m_fixture->server().requestsTo("GET", CounterPaths::barcode); }

    std::unique_ptr<CounterFixture> m_fixture;
};

void TestCounterCodes::init()
{
    m_fixture = std::make_unique<CounterFixture>();
    m_fixture->scriptRegister(7);
}

void TestCounterCodes::cleanup()
{
    m_fixture.reset();
}

SalesPage *TestCounterCodes::openVisible()
{
    SalesPage *page = m_fixture->open();
    if (!QTest::qWaitFor([page] { return page->isVisibleReported().value_or(false); }))
        qWarning("the code area was never reported visible");
    page->table()->table()->setFocus();
    return page;
}

// Keys as a scanner types them: quick releases to the focused widget, then Enter.
void TestCounterCodes::scan(const QString &code)
{
    QWidget *target = QApplication::focusWidget();
    QTest::keyClicks(target, code);
    QTest::keyClick(target, Qt::Key_Return);
}

void TestCounterCodes::scannedCodeAddsTheProduct()
{
    m_fixture->server().on("GET", CounterPaths::barcode, productReply(product(105, "Água", false)));
    SalesPage *page = openVisible();
    scan(QStringLiteral("0789"));
    QCOMPARE(page->shownCode(), std::optional<QString>(QStringLiteral("0789")));
    QVERIFY(!page->insertCodeButton()->isVisible());
    QCOMPARE(page->codeLabel()->text(), QStringLiteral("CÓDIGO: 0789"));
    QTRY_COMPARE(page->saleRows().count(), 1);
    QCOMPARE(lookups().size(), 1);
    QCOMPARE(lookups().first().queryValue("barcode"), QStringLiteral("789"));
    const SaleRow &row = page->saleRows().at(0);
    QCOMPARE(row.itemType, QStringLiteral("Product"));
    QCOMPARE(row.quantity, 1.0);
    QCOMPARE(row.amount, 4.0);
    scan(QStringLiteral("789"));
    QTRY_COMPARE(page->saleRows().at(0).quantity, 2.0);
    QCOMPARE(page->saleRows().count(), 1);
}

void TestCounterCodes::codeThatIsNotAWholeNumberIsNotSent_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("19 digits") << "1234567890123456789";
    QTest::newRow("letters") << "12a4";
    QTest::newRow("sign") << "-12";
}

void TestCounterCodes::codeThatIsNotAWholeNumberIsNotSent()
{
    QFETCH(QString, code);
    openVisible();
    scan(code);
    QVERIFY(m_fixture->top<BarcodeErrorDialog>());
    QTest::qWait(100);
    QCOMPARE(lookups().size(), 0);
}

void TestCounterCodes::productThatCannotBeSoldShowsTheError_data()
{
    QTest::addColumn<bool>("weighed");
    QTest::addColumn<QString>("missing");
    for (bool weighed : {false, true}) {
        for (const char *key : {"amount", "id", "available"})
            QTest::addRow("%s without %s", weighed ? "weighed" : "unit", key) << weighed << QString::fromLatin1(key);
    }
    QTest::newRow("unreadable price") << true << "";
}

void TestCounterCodes::productThatCannotBeSoldShowsTheError()
{
    QFETCH(bool, weighed);
    QFETCH(QString, missing);
    Json answer = product(104, "Café", weighed, missing.isEmpty() ? "abc" : "79.90");
    if (!missing.isEmpty())
        answer.erase(missing.toStdString());
    m_fixture->server().on("GET", CounterPaths::barcode, productReply(answer));
    SalesPage *page = openVisible();
    scan(QStringLiteral("2000000001049"));
    QTRY_VERIFY(m_fixture->top<BarcodeErrorDialog>());
    QCOMPARE(page->saleRows().count(), 0);
}

void TestCounterCodes::weightGoesToTheProductItWasAskedFor()
{
    // Two scans in quick succession: the weighed product answers at once,
    // the other one later, while the weight dialog is open.
    m_fixture->server().on("GET", CounterPaths::barcode, productReply(product(104, "Café", true, "80.00")));
    m_fixture->server().on("GET", CounterPaths::barcode, productReply(product(105, "Água", false), 300));
    SalesPage *page = openVisible();
    scan(QStringLiteral("104"));
    scan(QStringLiteral("105"));
    QTRY_VERIFY(m_fixture->top<kGModal>());
    auto *scale = m_fixture->top<kGModal>();
    QTRY_COMPARE(page->saleRows().count(), 1);
    QCOMPARE(page->barcodeProducts().first().id, std::optional<qint64>(105));
    QTest::keyClicks(scale->field(), QStringLiteral("1250"));
    QTest::keyClick(scale->field(), Qt::Key_Return);
    QCOMPARE(page->saleRows().count(), 2);
    const SaleRow &weighedRow = page->saleRows().at(1);
    QCOMPARE(weighedRow.itemId, 104);
    QCOMPARE(weighedRow.quantity, 1.25);
    QCOMPARE(weighedRow.amount, 80.0);
}

void TestCounterCodes::keysTypedIntoADialogAreNotGathered()
{
    m_fixture->server().on("GET", CounterPaths::barcode, productReply(product(105, "Água", false)));
    SalesPage *page = openVisible();
    QTest::mouseClick(page->insertCodeButton(), Qt::LeftButton);
    auto *dialog = m_fixture->top<codModal>();
    QVERIFY(dialog);
    QTest::keyClicks(dialog->field(), QStringLiteral("105"));
    QCOMPARE(page->barcodeListener()->gathered(), QString());
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    QTRY_COMPARE(page->saleRows().count(), 1);
    QTest::qWait(100);
    // The dialog's own code, and no second one from the listener.
    QCOMPARE(lookups().size(), 1);
    QCOMPARE(page->saleRows().at(0).quantity, 1.0);
}

void TestCounterCodes::keysTypedIntoAPasswordFieldAreNotGathered()
{
    SalesPage *page = openVisible();
    auto *password = new QLineEdit(page);
    password->setEchoMode(QLineEdit::Password);
    password->show();
    password->setFocus();
    scan(QStringLiteral("105"));
    QTest::qWait(100);
    QCOMPARE(lookups().size(), 0);
    QCOMPARE(page->shownCode(), std::nullopt);
}

void TestCounterCodes::enterAloneStartsNothing()
{
    SalesPage *page = openVisible();
    scan(QString());
    QTest::qWait(100);
    QCOMPARE(lookups().size(), 0);
    QCOMPARE(page->shownCode(), std::nullopt);
    QCOMPARE(m_fixture->navigator->top(), page);
}

void TestCounterCodes::codeBeforeTheFirstVisibilityReportIsIgnored()
{
    SalesPage *page = m_fixture->open(false);
    if (page->isVisibleReported())
        QSKIP("the first visibility report came before the keys");
    page->table()->table()->setFocus();
    scan(QStringLiteral("105"));
    QCOMPARE(page->shownCode(), std::nullopt);
    QTest::qWait(100);
    QCOMPARE(lookups().size(), 0);
}

QTEST_MAIN(TestCounterCodes)
#include "tst_counter_codes.moc"
