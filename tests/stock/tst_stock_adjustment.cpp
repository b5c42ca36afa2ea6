/*
 * Qt Test cases for the stock adjustment dialog, Fit, opened through Routes::fit for product 42
 * with a callback that counts its calls. Each test shows the dialog through the fixture's
 * navigator, fills the quantity and reason, and clicks save or cancel. The fake back office
 * answers the POST to the product's adjusts path, and the tests check the request body, the
 * success card, the error dialog and when the callback runs. The shell is opened in init, so each
 * test starts with an empty navigator and a stored token.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/routes/app_routes.h"
#include "app/views/fit.h"
#include "app/widgets/result_dialog.h"
#include "app/widgets/success_card.h"
#include "support/shell_fixture.h"
#include "support/test_registry.h"

namespace {

// Adjustment endpoint for product 42, the id every test opens the dialog for.
const QString kAdjust42 = QStringLiteral("/private/v1/adjusts/42");

// Builds the expected body text. nlohmann::json keeps object keys sorted, so the dump is
// deterministic, e.g. adjustBody("Compra", "true", 12) gives
// {"id":42,"operator":"true","quantity":12,"reason":"Compra","status":"DONE"}. The operator is the
// string "true" for an entry and "false" for an exit.
QString adjustBody(const std::string &reason, const std::string &operation, qint64 quantity)
{
    return QString::fromStdString(
        Json{{"id", 42}, {"reason", reason}, {"operator", operation}, {"quantity", quantity}, {"status", "DONE"}}
            .dump());
}

} // namespace

class TestStockAdjustment : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensAsAnEntryWithTheQuantityFocused();
    void quantityKeepsDigitsCommasAndPoints_data();
    void quantityKeepsDigitsCommasAndPoints();
    void invalidFormSendsNothing_data();
    void invalidFormSendsNothing();
    void savedAdjustmentClosesAndCallsBackOnce_data();
    void savedAdjustmentClosesAndCallsBackOnce();
    void inertUntilTheAnswer();
    void failureKeepsTheDialogFilledAndUsable_data();
    void failureKeepsTheDialogFilledAndUsable();
    void cancelSendsNothing();

private:
    Fit *show();
    QPushButton *button(const char *name) const;
    void fill(const QString &quantity, const QString &reason);

    std::unique_ptr<ShellFixture> m_fixture;
    // A QPointer becomes null when the dialog is deleted, which the tests use to detect that it
    // closed.
    QPointer<Fit> m_dialog;
    // Counts callback calls; reset in init so each test starts from zero.
    int m_callbacks = 0;
};

void TestStockAdjustment::init()
{
    m_fixture = std::make_unique<ShellFixture>();
    m_fixture->open();
    ShellFixture::write("authToken", "token-1");
    m_callbacks = 0;
}

void TestStockAdjustment::cleanup()
{
    m_fixture.reset();
}

Fit *TestStockAdjustment::show()
{
    // The callback only increments the counter, so tests can check when the dialog calls back and
    // how many times.
    QWidget *dialog = Routes::fit(this, 42, [this] { ++m_callbacks; });
    m_fixture->navigator().showDialog(dialog, true);
    // Null if the route returns something other than a Fit, and every later step would then fail.
    m_dialog = qobject_cast<Fit *>(dialog);
    return m_dialog;
}

QPushButton *TestStockAdjustment::button(const char *name) const
{
    return m_dialog->findChild<QPushButton *>(QString::fromLatin1(name));
}

void TestStockAdjustment::fill(const QString &quantity, const QString &reason)
{
    // The quantity is typed key by key, so the field's character filter applies.
    QTest::keyClicks(m_dialog->findChild<QLineEdit *>(QStringLiteral("fitQuantityField")), quantity);
    // The test keyboard types no accents.
    m_dialog->findChild<QLineEdit *>(QStringLiteral("fitReasonField"))->insert(reason);
}

// The dialog opens as an entry with the quantity field focused. The chosen type button carries the
// accessible description "Escolhida", and that mark moves when Saída is clicked.
void TestStockAdjustment::opensAsAnEntryWithTheQuantityFocused()
{
    Fit *dialog = show();
    QCOMPARE(dialog->title(), QStringLiteral("Novo Ajuste"));
    QVERIFY(dialog->isEntry());
    QTRY_COMPARE(QApplication::focusWidget(), dialog->findChild<QLineEdit *>(QStringLiteral("fitQuantityField")));
    QCOMPARE(button("fitEntryButton")->text(), QStringLiteral("Entrada"));
    QCOMPARE(button("fitExitButton")->text(), QStringLiteral("Saída"));
    QCOMPARE(button("fitEntryButton")->accessibleDescription(), QStringLiteral("Escolhida"));
    QTest::mouseClick(button("fitExitButton"), Qt::LeftButton);
    QVERIFY(!dialog->isEntry());
    QCOMPARE(button("fitExitButton")->accessibleDescription(), QStringLiteral("Escolhida"));
    QCOMPARE(button("fitEntryButton")->accessibleDescription(), QString());
}

// Only digits, commas and points are kept, whether typed or pasted: "a1b2c" → "12", "1,5.0-" →
// "1,5.0", and a pasted "x 3 y 4,0" → "34,0".
void TestStockAdjustment::quantityKeepsDigitsCommasAndPoints_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::newRow("letters typed") << "a1b2c" << false << "12";
    QTest::newRow("comma and point typed") << "1,5.0-" << false << "1,5.0";
    QTest::newRow("pasted text") << "x 3 y 4,0" << true << "34,0";
}

void TestStockAdjustment::quantityKeepsDigitsCommasAndPoints()
{
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    QFETCH(QString, kept);
    show();
    auto *field = m_dialog->findChild<QLineEdit *>(QStringLiteral("fitQuantityField"));
    if (pasted) {
        QGuiApplication::clipboard()->setText(typed);
        QTest::keySequence(field, QKeySequence::Paste);
    } else {
        QTest::keyClicks(field, typed);
    }
    QCOMPARE(field->text(), kept);
}

// The quantity must be a whole number. "1,5" and "1.000" are refused, since the point is not read
// as a thousands separator, and so are twenty nines, which overflow a 64-bit integer. A null
// QString means no message is expected.
void TestStockAdjustment::invalidFormSendsNothing_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("quantityMessage");
    QTest::addColumn<QString>("reasonMessage");
    const QString none;
    QTest::newRow("empty quantity") << "" << "Inventário" << "Digite a quantidade." << none;
    QTest::newRow("empty reason") << "3" << "" << none << "Digite o motivo / razão.";
    QTest::newRow("both empty") << "" << "" << "Digite a quantidade." << "Digite o motivo / razão.";
    QTest::newRow("decimal comma") << "1,5" << "Quebra" << "Digite um número inteiro." << none;
    QTest::newRow("thousands point") << "1.000" << "Quebra" << "Digite um número inteiro." << none;
    QTest::newRow("overflow") << "99999999999999999999" << "Quebra" << "Digite um número inteiro." << none;
}

void TestStockAdjustment::invalidFormSendsNothing()
{
    QFETCH(QString, quantity);
    QFETCH(QString, reason);
    QFETCH(QString, quantityMessage);
    QFETCH(QString, reasonMessage);
    show();
    fill(quantity, reason);
    QTest::mouseClick(button("fitSaveButton"), Qt::LeftButton);
    auto *quantityError = m_dialog->findChild<QLabel *>(QStringLiteral("fitQuantityFieldError"));
    auto *reasonError = m_dialog->findChild<QLabel *>(QStringLiteral("fitReasonFieldError"));
    // A hidden label counts as no message, so leftover text on a hidden error label is ignored.
    QCOMPARE(quantityError->isVisibleTo(m_dialog) ? quantityError->text() : QString(), quantityMessage);
    QCOMPARE(reasonError->isVisibleTo(m_dialog) ? reasonError->text() : QString(), reasonMessage);
    QCOMPARE(m_fixture->top<Fit>(), m_dialog.data());
    // Waits 50 ms so a request, if one were sent, would have reached the server before the check.
    QTest::qWait(50);
    QVERIFY(m_fixture->server.requestsTo(QStringLiteral("POST"), kAdjust42).isEmpty());
}

// Leading zeros are dropped ("007" → 7), the reason is trimmed, and a reason of only spaces passes
// and is sent as an empty string. Choosing exit sends operator "false".
void TestStockAdjustment::savedAdjustmentClosesAndCallsBackOnce_data()
{
    QTest::addColumn<bool>("exit");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("body");
    QTest::newRow("entry") << false << "12" << "Compra" << adjustBody("Compra", "true", 12);
    QTest::newRow("exit of 3") << true << "3" << "Quebra" << adjustBody("Quebra", "false", 3);
    QTest::newRow("reason trimmed") << false << "007" << "  Inventário  " << adjustBody("Inventário", "true", 7);
    QTest::newRow("reason of spaces") << false << "1" << "   " << adjustBody("", "true", 1);
}

void TestStockAdjustment::savedAdjustmentClosesAndCallsBackOnce()
{
    QFETCH(bool, exit);
    QFETCH(QString, quantity);
    QFETCH(QString, reason);
    QFETCH(QString, body);
    // 201 is the status the dialog treats as success.
    m_fixture->server.onJson(QStringLiteral("POST"), kAdjust42, 201, Json{{"content", {{"id", 42}}}});
    show();
    if (exit)
        QTest::mouseClick(button("fitExitButton"), Qt::LeftButton);
    fill(quantity, reason);
    QTest::mouseClick(button("fitSaveButton"), Qt::LeftButton);
    QTRY_VERIFY(m_fixture->top<SuccessCard>());
    QCOMPARE(m_fixture->top<SuccessCard>()->text(), QStringLiteral("Ajuste concluído com sucesso!"));
    const auto requests = m_fixture->server.requestsTo(QStringLiteral("POST"), kAdjust42);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().bodyText(), body);
    // The callback has not run yet while the card is up over the dialog.
    QCOMPARE(m_callbacks, 0);
    // The dialog under the card closes itself, and the card stays until its own time.
    QTRY_VERIFY(!m_dialog);
    QVERIFY(m_fixture->top<SuccessCard>());
    QCOMPARE(m_callbacks, 1);
    // The card has its own timer, hence the 4 s limit; afterwards the navigator is back to one
    // entry and the callback has still run only once.
    QTRY_VERIFY_WITH_TIMEOUT(!m_fixture->top<SuccessCard>(), 4000);
    QCOMPARE(m_fixture->navigator().count(), 1);
    QCOMPARE(m_callbacks, 1);
}

// The save reply is held so the dialog stays in its saving state. A second save click, Return,
// Cancel, Escape on the window and a click on the dialog barrier are all ignored. After the
// release, exactly one POST has been sent and the callback has run once.
void TestStockAdjustment::inertUntilTheAnswer()
{
    FakeBackOffice::Reply reply = FakeBackOffice::Reply::with(201, R"({"content":{"id":42}})");
    reply.held = true;
    m_fixture->server.on(QStringLiteral("POST"), kAdjust42, reply);
    show();
    fill(QStringLiteral("5"), QStringLiteral("Compra"));
    QTest::mouseClick(button("fitSaveButton"), Qt::LeftButton);
    QTRY_COMPARE(m_fixture->server.heldCount(), 1);
    QTest::mouseClick(button("fitSaveButton"), Qt::LeftButton);
    QTest::keyClick(m_dialog, Qt::Key_Return);
    QTest::mouseClick(button("fitCancelButton"), Qt::LeftButton);
    QTest::keyClick(m_fixture->window.get(), Qt::Key_Escape);
    QWidget *barrier = m_fixture->window->findChild<QWidget *>(QStringLiteral("dialogBarrier"));
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(m_fixture->top<Fit>(), m_dialog.data());
    QVERIFY(m_dialog->isSaving());
    QCOMPARE(m_fixture->server.releaseHeld(), 1);
    QTRY_VERIFY(m_fixture->top<SuccessCard>());
    QTRY_VERIFY(!m_dialog);
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("POST"), kAdjust42).size(), 1);
    QCOMPARE(m_callbacks, 1);
}

// Failure cases: 422 is refused, 200 also fails because it is not the expected 201, and status 0
// with closeWithoutAnswer drops the connection.
void TestStockAdjustment::failureKeepsTheDialogFilledAndUsable_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("noAnswer");
    QTest::newRow("refused") << 422 << false;
    QTest::newRow("200 is not the expected status") << 200 << false;
    QTest::newRow("no connection") << 0 << true;
}

void TestStockAdjustment::failureKeepsTheDialogFilledAndUsable()
{
    QFETCH(int, status);
    QFETCH(bool, noAnswer);
    FakeBackOffice::Reply refused = FakeBackOffice::Reply::with(status, R"({"messages":"Ajuste inválido"})");
    refused.closeWithoutAnswer = noAnswer;
    m_fixture->server.on(QStringLiteral("POST"), kAdjust42, refused);
    show();
    QTest::mouseClick(button("fitExitButton"), Qt::LeftButton);
    fill(QStringLiteral("4"), QStringLiteral("Quebra"));
    QTest::mouseClick(button("fitSaveButton"), Qt::LeftButton);
    QTRY_VERIFY(m_fixture->top<ResultDialog>());
    auto *error = m_fixture->top<ResultDialog>();
    QCOMPARE(error->title(), QStringLiteral("Erro"));
    QCOMPARE(error->text(), QStringLiteral("Não foi possível realizar o cadastro!"));
    QCOMPARE(error->button()->text(), QStringLiteral("Fechar"));
    // After 1.3 s the dialog still exists and the callback has not run, so a failure neither
    // closes nor calls back.
    QTest::qWait(1300);
    QVERIFY(m_dialog);
    QCOMPARE(m_callbacks, 0);
    QTest::mouseClick(error->button(), Qt::LeftButton);
    QCOMPARE(m_fixture->top<Fit>(), m_dialog.data());
    QCOMPARE(m_dialog->findChild<QLineEdit *>(QStringLiteral("fitQuantityField"))->text(), QStringLiteral("4"));
    QCOMPARE(m_dialog->findChild<QLineEdit *>(QStringLiteral("fitReasonField"))->text(), QStringLiteral("Quebra"));
    QVERIFY(!m_dialog->isEntry());
    // The failed sends are counted rather than assumed to be one, so the check below requires
    // exactly one more send.
    const qsizetype failedSends = m_fixture->server.requestsTo(QStringLiteral("POST"), kAdjust42).size();
    m_fixture->server.clearScript();
    m_fixture->server.onJson(QStringLiteral("POST"), kAdjust42, 201, Json{{"content", {{"id", 42}}}});
    QTest::mouseClick(button("fitSaveButton"), Qt::LeftButton);
    QTRY_VERIFY(!m_dialog);
    const auto requests = m_fixture->server.requestsTo(QStringLiteral("POST"), kAdjust42);
    QCOMPARE(requests.size(), failedSends + 1);
    // The retry sends the kept inputs: an exit of 4 for "Quebra".
    QCOMPARE(requests.last().bodyText(), adjustBody("Quebra", "false", 4));
    QCOMPARE(m_callbacks, 1);
}

// Cancel closes the dialog at once, sends no request and never runs the callback.
void TestStockAdjustment::cancelSendsNothing()
{
    show();
    fill(QStringLiteral("5"), QStringLiteral("Compra"));
    QTest::mouseClick(button("fitCancelButton"), Qt::LeftButton);
    QVERIFY(!m_fixture->top<Fit>());
    QTest::qWait(50);
    QVERIFY(m_fixture->server.requestsTo(QStringLiteral("POST"), kAdjust42).isEmpty());
    QCOMPARE(m_callbacks, 0);
}

PDV_TEST_MAIN(TestStockAdjustment)
#include "tst_stock_adjustment.moc"
