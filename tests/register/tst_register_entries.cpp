/*
 * Drives the cashier's entries dialog from Routes::entryPage and its withdrawal, complement and
 * expense modals through a ShellFixture with a scripted server. The server answers the entries
 * list, the category list and the new-entry POST. init builds a fresh fixture for each test and
 * stores settings that, as the posted bodies show, become the entry's category and account ids;
 * cleanup destroys it. The tests check the list table's cells, what a confirmed modal sends and
 * where navigation ends, how refusals and failures surface, and how the success card closes.
 */
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include "app/routes/app_routes.h"
#include "app/views/cashier/cost_modal.h"
#include "app/views/cashier/entry_modal.h"
#include "app/views/cashier/sangria_modal.h"
#include "app/widgets/result_dialog.h"
#include "app/widgets/success_card.h"
#include "support/shell_fixture.h"
#include "support/test_registry.h"

namespace {

// The list path uses cashier 7, the id every test passes to Routes::entryPage.
const QString kEntries = QStringLiteral("/private/v1/cashiers/7/entries");
const QString kNewEntry = QStringLiteral("/private/v1/entries");
const QString kCategories = QStringLiteral("/private/v1/categories/list");
// These category names are exactly 45 and 38 characters long, as categoryNamesAreCut asserts
// before it uses them.
const QString kName45 = QStringLiteral("Manutenção preventiva do ar-condicionado sala");
const QString kName38 = QStringLiteral("Material de limpeza e higiene pessoal.");

Json entry(const Json &changes)
{
    // The base entry is an expense whose fields fill every table column.
    Json map = Json::parse(R"({"id": 1, "sale_id": null, "amount": "150.00", "category": {"name": "Alimentação"},
        "payment_method": {"name": "Dinheiro"}, "created_by": {"name": "Ana Souza"}, "description": "Lanche",
        "operation": "D", "is_sale": "false", "can_delete": "true", "created_at": "2024-03-05T14:07:09.000Z"})");
    // A value of "<absent>" removes the key, so a test can tell a missing field from a null one;
    // any other value replaces the field or adds it.
    for (const auto &[key, value] : changes.items()) {
        if (value == "<absent>")
            map.erase(key);
        else
            map[key] = value;
    }
    return map;
}

} // namespace

class TestRegisterEntries : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsTheRegistersEntries_data();
    void listsTheRegistersEntries();
    void failedListShowsNoEntries();

    void recordsAnEntryOfEachKind_data();
    void recordsAnEntryOfEachKind();
    void refusedEntryShowsTheError_data();
    void refusedEntryShowsTheError();
    void emptyAmountSendsNothing_data();
    void emptyAmountSendsNothing();
    void categoryNamesAreCut();
    void successCardClosesOnlyItself();

private:
    EntryPage *showEntries(const Json &entries = Json::array());
    Json sentEntry() const;

    // Held by pointer so that cleanup can destroy the fixture, its server and its windows between
    // tests.
    std::unique_ptr<ShellFixture> m_fixture;
};

void TestRegisterEntries::init()
{
    m_fixture = std::make_unique<ShellFixture>();
    m_fixture->open();
    // pickupID and complementID are sent as the category_id of a withdrawal and of a complement,
    // and defaultAccountId as the account_id of each posted entry.
    ShellFixture::write("authToken", "token-1");
    ShellFixture::write("pickupID", 1);
    ShellFixture::write("complementID", 2);
    ShellFixture::write("defaultAccountId", 9);
    // Alimentação is id 4 at list index 1, which the expense case picks.
    m_fixture->server.onJson(QStringLiteral("GET"), kCategories, 200,
                             Json{{"content", {{"categories", Json::parse(R"([{"id": 3, "name": "Limpeza"},
                                                                              {"id": 4, "name": "Alimentação"}])")}}}});
    // Every new entry succeeds by default; refusedEntryShowsTheError clears this and scripts a
    // refusal instead.
    m_fixture->server.onJson(QStringLiteral("POST"), kNewEntry, 201, Json{{"content", {{"id", 50}}}});
}

void TestRegisterEntries::cleanup()
{
    m_fixture.reset();
}

EntryPage *TestRegisterEntries::showEntries(const Json &entries)
{
    // The list answer is scripted before the page is built, so the page's request finds a reply.
    m_fixture->server.onJson(QStringLiteral("GET"), kEntries, 200, Json{{"content", entries}});
    // The position dialog below, as the counter opens it.
    m_fixture->navigator().showDialog(new QWidget);
    QWidget *dialog = Routes::entryPage(7);
    m_fixture->navigator().showDialog(dialog);
    // The cast yields null if the route returns some other widget.
    return qobject_cast<EntryPage *>(dialog);
}

Json TestRegisterEntries::sentEntry() const
{
    const auto requests = m_fixture->server.requestsTo(QStringLiteral("POST"), kNewEntry);
    // The result is a null Json unless exactly one POST was made, so a duplicate post also fails
    // the body checks.
    return requests.size() == 1 ? requests.first().json() : Json();
}

void TestRegisterEntries::listsTheRegistersEntries_data()
{
    QTest::addColumn<QString>("changes");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("an expense") << "{}"
                                << QStringList{"14:07", "Alimentação", "R$150.00", "Dinheiro", "Ana Souza", "Lanche"};
    // The amount is shown as "R$" followed by the server's text, unformatted.
    QTest::newRow("the server's amount text as sent") << R"({"amount": "7.5"})"
                                                      << QStringList{"14:07", "Alimentação", "R$7.5", "Dinheiro",
                                                                     "Ana Souza", "Lanche"};
    // A null category or payment method shows "-", an empty description stays empty, and a time
    // with no "Z" still shows its hour and minute.
    QTest::newRow("empty description, null category and method")
        << R"({"description": "", "category": null, "payment_method": null, "created_at": "2024-03-05T09:41:00.000"})"
        << QStringList{"09:41", "-", "R$150.00", "-", "Ana Souza", ""};
    // An absent description shows "-", a null amount shows R$0.0, and a category or creator
    // without a name shows an empty cell.
    QTest::newRow("no description, no amount, a category without name")
        << R"({"description": "<absent>", "amount": null, "category": {"id": 3}, "created_by": {}})"
        << QStringList{"14:07", "", "R$0.0", "Dinheiro", "", "-"};
}

void TestRegisterEntries::listsTheRegistersEntries()
{
    QFETCH(QString, changes);
    QFETCH(QStringList, cells);
    // The row under test is first, with a second entry added so the list has two rows.
    EntryPage *page = showEntries(Json::array({entry(Json::parse(changes.toStdString())), entry({{"id", 2}})}));
    QCOMPARE(page->windowTitle(), QStringLiteral("LANÇAMENTOS DO CAIXA ATUAL"));
    QTRY_COMPARE(page->entries().size(), 2);
    QAbstractItemModel *model = page->table()->model();
    // The tester watches the model for the rest of the test and reports any inconsistency as a
    // QtTest failure.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QStringList headers{"Horario", "Categoria", "Valor", "Forma de Pgto.", "Operador", "Descrição"};
    QCOMPARE(model->columnCount(), headers.size());
    for (int column = 0; column < headers.size(); ++column) {
        QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), headers.at(column));
        // Only the first row's cells are compared.
        QCOMPARE(model->index(0, column).data().toString(), cells.at(column));
    }
    // Opening the page must fetch the list exactly once.
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kEntries).size(), 1);
}

void TestRegisterEntries::failedListShowsNoEntries()
{
    m_fixture->navigator().showDialog(new QWidget);
    m_fixture->server.onJson(QStringLiteral("GET"), kEntries, 500, Json{{"messages", "erro"}});
    // The console says what failed, in its own words, followed by the error.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error fetching entries: .+")));
    auto *page = qobject_cast<EntryPage *>(Routes::entryPage(7));
    m_fixture->navigator().showDialog(page);
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kEntries).size(), 1);
    // The short wait lets the failed reply be handled before checking that no rows appear and no
    // error dialog covers the page.
    QTest::qWait(50);
    QCOMPARE(page->table()->model()->rowCount(), 0);
    QCOMPARE(m_fixture->top<EntryPage>(), page);
}

void TestRegisterEntries::recordsAnEntryOfEachKind_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("withEnter");
    QTest::addColumn<int>("categoryChoice"); // -1: none chosen
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("expected"); // the body's first four keys
    QTest::addColumn<bool>("backToHome");
    // The amount typed as 2500 is sent as 25.0, and Enter confirms just as the button does.
    QTest::newRow("withdrawal with Enter") << "entryPickupButton" << "Realizar Sangria" << "2500" << true << -1 << ""
                                           << R"({"category_id":1,"description":"","amount":25.0,"operation":"D"})"
                                           << true;
    QTest::newRow("complement") << "entryComplementButton" << "Realizar Complemento" << "1050" << false << -1 << ""
                                << R"({"category_id":2,"description":"","amount":10.5,"operation":"C"})" << true;
    // categoryChoice 1 selects the second category, Alimentação with id 4.
    QTest::newRow("expense with a category") << "entryExpenseButton" << "NOVO LANÇAMENTO" << "4590" << false << 1
                                             << "Lanche da equipe"
                                             << R"({"category_id":4,"description":"Lanche da equipe","amount":45.9,"operation":""})"
                                             << false;
    // An expense with no category chosen sends category_id 0; both expense rows send an empty
    // operation.
    QTest::newRow("expense without a category") << "entryExpenseButton" << "NOVO LANÇAMENTO" << "5" << false << -1
                                                << ""
                                                << R"({"category_id":0,"description":"","amount":5.0,"operation":""})"
                                                << false;
}

void TestRegisterEntries::recordsAnEntryOfEachKind()
{
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QString, typed);
    QFETCH(bool, withEnter);
    QFETCH(int, categoryChoice);
    QFETCH(QString, description);
    QFETCH(QString, expected);
    QFETCH(bool, backToHome);
    // QPointer becomes null if the page is deleted when it closes, and the checks below count a
    // null pointer as closed.
    QPointer<EntryPage> page = showEntries();
    QTest::mouseClick(m_fixture->find<QPushButton>(button), Qt::LeftButton);
    QPointer<ModalDialog> dialog = qobject_cast<ModalDialog *>(m_fixture->navigator().top());
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), title);
    QLineEdit *amount = dialog->findChild<QLineEdit *>();
    QVERIFY(amount);
    // The amount field must take focus when the modal opens.
    QTRY_COMPARE(QApplication::focusWidget(), amount);
    QTest::keyClicks(amount, typed);
    if (auto *cost = qobject_cast<CostModal *>(dialog)) {
        QTRY_COMPARE(cost->categories().size(), 2);
        auto *categories = cost->findChild<QComboBox *>(QStringLiteral("costCategoryField"));
        QCOMPARE(categories->placeholderText(), QStringLiteral("Selecione uma Categoria"));
        if (categoryChoice >= 0) {
            categories->setFocus();
            // Starting from no selection, one Down press reaches index 0 and each further press
            // moves one item, hence choice + 1 presses.
            for (int i = 0; i <= categoryChoice; ++i)
                QTest::keyClick(categories, Qt::Key_Down);
            QCOMPARE(cost->selectedCategory()->name, QStringLiteral("Alimentação"));
        }
        QTest::keyClicks(cost->findChild<QPlainTextEdit *>(QStringLiteral("costDescriptionField")), description);
        QTest::mouseClick(cost->findChild<QPushButton *>(QStringLiteral("costConfirmButton")), Qt::LeftButton);
    } else if (withEnter) {
        QTest::keyClick(amount, Qt::Key_Return);
    } else {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("sangriaRealizeButton")), Qt::LeftButton);
    }
    QVERIFY(!dialog || m_fixture->navigator().indexOf(dialog) == -1); // closed before the answer
    // A withdrawal or complement removes the entries page, while an expense leaves it open.
    QCOMPARE(!page || m_fixture->navigator().indexOf(page) == -1, backToHome);
    if (backToHome)
        QCOMPARE(m_fixture->navigator().count(), 1);

    QTRY_VERIFY(m_fixture->top<SuccessCard>());
    QCOMPARE(m_fixture->top<SuccessCard>()->text(), QStringLiteral("Realizado com sucesso!"));
    const Json sent = sentEntry();
    Json firstFour = Json::object();
    // Only these four keys are compared as JSON text, in this list's order.
    for (const char *key : {"category_id", "description", "amount", "operation"})
        firstFour[key] = sent[key];
    QCOMPARE(QString::fromStdString(firstFour.dump()), expected);
    QStringList keys;
    for (const auto &[key, value] : sent.items())
        keys << QString::fromStdString(key);
    // The body must hold exactly these eight keys in this order.
    QCOMPARE(keys, QStringList({"category_id", "description", "amount", "operation", "account_id", "competence_date",
                                "due_date", "payed"}));
    QVERIFY(sent["account_id"] == Json(9));
    // payed is sent as the string "TRUE", not as a boolean.
    QVERIFY(sent["payed"] == Json("TRUE"));
    // The card goes by itself; an expense leaves the entries dialog as it was.
    QTRY_VERIFY_WITH_TIMEOUT(!m_fixture->top<SuccessCard>(), 5000);
    if (!backToHome) {
        QCOMPARE(m_fixture->top<EntryPage>(), page.data());
        // Returning from an expense must not fetch the list again.
        QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kEntries).size(), 1);
    }
}

void TestRegisterEntries::refusedEntryShowsTheError_data()
{
    QTest::addColumn<bool>("storedPickup");
    QTest::addColumn<QString>("categoryId");
    QTest::newRow("refused withdrawal") << true << "1";
    // With pickupID stored as null, the withdrawal is sent with a null category_id and the
    // server's refusal is shown.
    QTest::newRow("no pickupID stored: no category, the server's refusal") << false << "null";
}

void TestRegisterEntries::refusedEntryShowsTheError()
{
    QFETCH(bool, storedPickup);
    QFETCH(QString, categoryId);
    if (!storedPickup)
        ShellFixture::write("pickupID", nullptr);
    // clearScript drops init's answers, including the successful POST and the category list.
    m_fixture->server.clearScript();
    m_fixture->server.onJson(QStringLiteral("POST"), kNewEntry, 422, Json{{"messages", "categoria inválida"}});
    showEntries();
    QTest::mouseClick(m_fixture->find<QPushButton>(QStringLiteral("entryPickupButton")), Qt::LeftButton);
    SangriaModal *dialog = m_fixture->top<SangriaModal>();
    QTest::keyClicks(dialog->amountField(), QStringLiteral("1000"));
    // Key_Enter, the keypad key, confirms the modal as well.
    QTest::keyClick(dialog->amountField(), Qt::Key_Enter);
    QTRY_VERIFY(m_fixture->top<ResultDialog>());
    QCOMPARE(m_fixture->top<ResultDialog>()->title(), QStringLiteral("Erro"));
    QCOMPARE(m_fixture->top<ResultDialog>()->text(), QStringLiteral("Não foi possivel realizar! Tente novamente!"));
    // The sent category_id is compared as JSON text: "1", or "null" when none was stored.
    QCOMPARE(QString::fromStdString(sentEntry()["category_id"].dump()), categoryId);
}

void TestRegisterEntries::emptyAmountSendsNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("confirm");
    QTest::newRow("withdrawal") << "entryPickupButton" << "sangriaRealizeButton";
    QTest::newRow("complement") << "entryComplementButton" << "sangriaRealizeButton";
    QTest::newRow("expense") << "entryExpenseButton" << "costConfirmButton";
}

void TestRegisterEntries::emptyAmountSendsNothing()
{
    QFETCH(QString, button);
    QFETCH(QString, confirm);
    showEntries();
    QTest::mouseClick(m_fixture->find<QPushButton>(button), Qt::LeftButton);
    QWidget *dialog = m_fixture->navigator().top();
    // The amount field refuses letters, so it stays empty.
    QTest::keyClicks(dialog->findChild<QLineEdit *>(), QStringLiteral("abc"));
    QCOMPARE(dialog->findChild<QLineEdit *>()->text(), QString());
    QTest::mouseClick(dialog->findChild<QPushButton *>(confirm), Qt::LeftButton);
    // After the wait the modal must still be on top and no POST must have been made.
    QTest::qWait(100);
    QCOMPARE(m_fixture->navigator().top(), dialog);
    QVERIFY(m_fixture->server.requestsTo(QStringLiteral("POST"), kNewEntry).isEmpty());
}

void TestRegisterEntries::categoryNamesAreCut()
{
    QCOMPARE(kName45.size(), 45);
    QCOMPARE(kName38.size(), 38);
    // Only the two long names are offered as categories.
    m_fixture->server.clearScript();
    m_fixture->server.onJson(QStringLiteral("GET"), kCategories, 200,
                             Json{{"content",
                                   {{"categories", Json::array({{{"id", 5}, {"name", kName45.toStdString()}},
                                                                {{"id", 6}, {"name", kName38.toStdString()}}})}}}});
    showEntries();
    QTest::mouseClick(m_fixture->find<QPushButton>(QStringLiteral("entryExpenseButton")), Qt::LeftButton);
    CostModal *cost = m_fixture->top<CostModal>();
    auto *categories = cost->findChild<QComboBox *>(QStringLiteral("costCategoryField"));
    QTRY_COMPARE(categories->count(), 2);
    // A name over 38 characters keeps its first 38 followed by "...", while one of exactly 38
    // stays whole.
    QCOMPARE(categories->itemText(0), kName45.left(38) + QStringLiteral("..."));
    QCOMPARE(categories->itemText(1), kName38);
    // No category is preselected.
    QCOMPARE(categories->currentIndex(), -1);
}

void TestRegisterEntries::successCardClosesOnlyItself()
{
    QPointer<EntryPage> page = showEntries();
    QTest::mouseClick(m_fixture->find<QPushButton>(QStringLiteral("entryExpenseButton")), Qt::LeftButton);
    QTest::keyClicks(m_fixture->top<CostModal>()->findChild<QLineEdit *>(), QStringLiteral("100"));
    QTest::mouseClick(m_fixture->find<QPushButton>(QStringLiteral("costConfirmButton")), Qt::LeftButton);
    QTRY_VERIFY(m_fixture->top<SuccessCard>());
    // Something opens over the card before its time is up.
    auto *later = new QWidget;
    m_fixture->navigator().showDialog(later);
    // The card must go by itself within five seconds even though another widget covers it.
    QTRY_VERIFY_WITH_TIMEOUT(!m_fixture->find<SuccessCard>(QStringLiteral("successCard")), 5000);
    // The card's closing must not remove the widget above it or the entries page below.
    QCOMPARE(m_fixture->navigator().top(), later);
    QVERIFY(page && m_fixture->navigator().indexOf(page) >= 0);
}

PDV_TEST_MAIN(TestRegisterEntries)
#include "tst_register_entries.moc"
