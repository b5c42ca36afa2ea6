/*
 * Tests the sale's item picker dialog against the fake back office, driving it the way a cashier
 * would. Each test gets a fresh fixture and an open picker from init. It scripts replies for the
 * items list endpoint, types a search, waits for the tiles and checks what the picker hands to the
 * opener's addRow callback, which m_added records. Weighed items go through askWeight instead,
 * which records the starting weight and keeps the continuation in m_weightThen so a test can
 * confirm a weight later. Each slot with a _data twin runs once per row that the twin supplies.
 */
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "app/routes/app_routes.h"
#include "app/views/sales/combo_detail_modal.h"
#include "app/views/sales/modal_products.h"
#include "app/views/sales/product_tile.h"
#include "app/views/sales/products_list_view.h"
#include "picker_fixture.h"
#include "support/test_registry.h"

using ItemPicker::ProductTile;

namespace {

// Path of the items list request, used both to script replies and to count the requests the picker
// sent.
const QString kItems = QStringLiteral("/private/v1/items/list");

// One call of the opener's addRow.
struct AddedRow {
    QString name;
    // Fields follow addRow's parameters in order, so the lambda in openPicker can brace-initialise
    // a row directly.
    double quantity = 0;
    double amount = 0;
    qint64 itemId = 0;
    QString itemType;
    double available = 0;
    // Left unset when the picker passes nothing, so it can be compared with the parsed item's
    // weighed flag as it stands.
    std::optional<bool> weightScale;
    // addsEachKindOfItem expects this to be set for every kind, holding an empty list for items
    // that are not combos.
    std::optional<QList<ComboComponent>> items;
};

// Wraps comma-joined item objects in the content array the picker reads; answer(QString()) yields
// an empty content list, used to reach the no-results message.
QByteArray answer(const QString &items)
{
    return (QStringLiteral(R"({"content":[)") + items + QStringLiteral("]}")).toUtf8();
}

// A combo priced 55 whose two components have subtotals of 35 and 20, with availability 0, so it
// covers the out-of-stock combo rows and the details test.
const QString kCombo = QStringLiteral(
    R"({"id":30,"name":"Corte e barba","price":"55.0","type":"Combo","available":0,"items":[)"
    R"({"item":{"id":1,"name":"Corte","available":4},"qty":1,"subtotal":"35"},)"
    R"({"item":{"id":2,"name":"Barba","available":4},"qty":1,"subtotal":"20"}]})");

} // namespace

class TestItemPicker : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensFocusedAsADialog();
    void searchesFromThreeCharacters();
    void onlyTheNewestAnswerIsShown_data();
    void onlyTheNewestAnswerIsShown();
    void addsEachKindOfItem_data();
    void addsEachKindOfItem();
    void weighedItemAsksForTheWeight_data();
    void weighedItemAsksForTheWeight();
    void itemThatCannotBePricedIsRefused();
    void quantityButtons_data();
    void quantityButtons();
    void quantityIsKeptWhenTheItemComesBack();
    void tileShowsNameCodeAndPrice_data();
    void tileShowsNameCodeAndPrice();
    void comboOpensItsDetails();

private:
    ModalProducts *openPicker();
    // Types text into the search field and waits for that many tiles.
    bool search(const QString &text, int tiles);
    ProductTile *tileAt(int index) const { return m_picker->results()->tiles().value(index); }
    void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    std::unique_ptr<PickerFixture> m_fixture;
    ModalProducts *m_picker = nullptr;
    QList<AddedRow> m_added;
    QList<double> m_weightAsked;
    std::function<void(double)> m_weightThen;
    QPointer<QWidget> m_weightDialog;
};

// Runs before every test function and every data row, so no scripted reply, navigator page or
// recorded call survives from the previous run.
void TestItemPicker::init()
{
    m_fixture = std::make_unique<PickerFixture>();
    m_added.clear();
    m_weightAsked.clear();
    // Dropping the continuation keeps a closure from an earlier run from being called by mistake.
    m_weightThen = nullptr;
    m_picker = openPicker();
}

void TestItemPicker::cleanup()
{
    // Destroying the fixture closes its window before its back office goes, and takes the picker
    // and any weight dialog with it.
    m_fixture.reset();
}

ModalProducts *TestItemPicker::openPicker()
{
    // Records every addRow call so the tests can check what the picker decided to add.
    auto addRow = [this](const QString &name, double quantity, double amount, qint64 itemId, const QString &itemType,
                         double available, std::optional<bool> weightScale, std::optional<QList<ComboComponent>> items) {
        m_added.append({name, quantity, amount, itemId, itemType, available, weightScale, std::move(items)});
    };
    // Records the starting weight, keeps the continuation and shows a plain widget named
    // weightDialog on the navigator, so the picker stays open underneath until that widget is
    // closed.
    auto askWeight = [this](double initialWeight, std::function<void(double)> then) -> QWidget * {
        m_weightAsked.append(initialWeight);
        m_weightThen = std::move(then);
        auto *dialog = new QWidget;
        dialog->setObjectName(QStringLiteral("weightDialog"));
        m_fixture->navigator->showDialog(dialog);
        // The guarded pointer becomes null once the dialog is destroyed, so closing it later never
        // touches a deleted widget.
        m_weightDialog = dialog;
        return dialog;
    };
    // The route builds the picker with both callbacks, and the fixture shows it through the
    // navigator and casts it back.
    return m_fixture->open<ModalProducts>(Routes::modalProducts(this, addRow, askWeight));
}

bool TestItemPicker::search(const QString &text, int tiles)
{
    // Clearing first makes the field hold exactly the given text; typing then runs the usual
    // per-keystroke searching.
    m_picker->searchField()->clear();
    QTest::keyClicks(m_picker->searchField(), text);
    // Checking searchText as well keeps tiles left over from an earlier search with the same count
    // from ending the wait.
    return QTest::qWaitFor([&] {
        return m_picker->results()->tiles().size() == tiles && m_picker->searchText() == text;
    }, 5000);
}

void TestItemPicker::opensFocusedAsADialog()
{
    QCOMPARE(QAccessible::queryAccessibleInterface(m_picker)->role(), QAccessible::Dialog);
    QVERIFY(!m_picker->accessibleName().isEmpty());
    QTRY_VERIFY(m_picker->searchField()->hasFocus());
    QCOMPARE(m_picker->results()->message()->text(), QStringLiteral("Digite o nome de um produto para pesquisar."));

    QPointer<ModalProducts> guard(m_picker);
    click(m_picker->closeButton());
    // Closing destroys the picker, so the guard going null shows that it really closed, and
    // without calling addRow.
    QTRY_VERIFY(!guard);
    QVERIFY(m_added.isEmpty());
}

void TestItemPicker::searchesFromThreeCharacters()
{
    FakeBackOffice &server = m_fixture->server();
    server.on(QStringLiteral("GET"), kItems, jsonReply(answer(R"({"id":1,"name":"Escova","price":"10"})")));
    const auto requests = [&] { return server.requestsTo(QStringLiteral("GET"), kItems); };

    // Two characters stay below the search threshold, so no request is sent even after a pause.
    QTest::keyClicks(m_picker->searchField(), QStringLiteral("es"));
    QTest::qWait(100);
    QCOMPARE(requests().size(), 0);
    QTest::keyClicks(m_picker->searchField(), QStringLiteral("c"));
    QTRY_COMPARE(requests().size(), 1);
    // The third character sends the first request, with the whole text in the search query value.
    QCOMPARE(requests().at(0).queryValue(QStringLiteral("search")), QStringLiteral("esc"));
    QTest::keyClicks(m_picker->searchField(), QStringLiteral("o"));
    QTRY_COMPARE(requests().size(), 2);
    QCOMPARE(requests().at(1).queryValue(QStringLiteral("search")), QStringLiteral("esco"));
    QTRY_COMPARE(m_picker->results()->tiles().size(), 1);

    // Back to two letters: no request, the last results stay.
    QTest::keyClick(m_picker->searchField(), Qt::Key_Backspace);
    // The first backspace leaves "esc" and sends request three; the second leaves "es" and sends
    // nothing.
    QTest::keyClick(m_picker->searchField(), Qt::Key_Backspace);
    QTRY_COMPARE(requests().size(), 3);
    QCOMPARE(m_picker->searchText(), QStringLiteral("es"));
    QTest::qWait(100);
    QCOMPARE(requests().size(), 3);
    // Going below three characters keeps the last results instead of clearing them.
    QCOMPARE(m_picker->results()->tiles().size(), 1);

    // Clearing the field, by contrast, empties the tiles at once and brings back the hint.
    m_picker->searchField()->clear();
    QCOMPARE(m_picker->results()->tiles().size(), 0);
    QVERIFY(m_picker->results()->message()->isVisibleTo(m_picker));
    QCOMPARE(m_picker->results()->message()->text(), QStringLiteral("Digite o nome de um produto para pesquisar."));

    // Replaces the earlier replies so the next search gets an empty content list and shows the
    // no-results text.
    server.clearScript();
    server.on(QStringLiteral("GET"), kItems, jsonReply(answer(QString())));
    QTest::keyClicks(m_picker->searchField(), QStringLiteral("xyz"));
    QTRY_COMPARE(m_picker->results()->message()->text(), QStringLiteral("Nenhum resultado encontrado"));
}

void TestItemPicker::onlyTheNewestAnswerIsShown_data()
{
    QTest::addColumn<int>("olderDelay");
    QTest::addColumn<int>("newerDelay");
    // The older reply, for "esc", is held back 700 ms and so lands after the newer one.
    QTest::newRow("older answer arrives last") << 700 << 0;
    // Here the older reply lands at once and the newer one 300 ms later.
    QTest::newRow("older answer arrives first") << 0 << 300;
}

void TestItemPicker::onlyTheNewestAnswerIsShown()
{
    QFETCH(int, olderDelay);
    QFETCH(int, newerDelay);
    FakeBackOffice &server = m_fixture->server();
    FakeBackOffice::Reply older = jsonReply(answer(R"({"id":1,"name":"Escova","price":"10"})"));
    older.delayMs = olderDelay;
    FakeBackOffice::Reply newer = jsonReply(answer(R"({"id":2,"name":"Escova progressiva","price":"90"})"));
    newer.delayMs = newerDelay;
    // The test relies on the first request getting the older reply and the second the newer one.
    server.on(QStringLiteral("GET"), kItems, older);
    server.on(QStringLiteral("GET"), kItems, newer);

    QTest::keyClicks(m_picker->searchField(), QStringLiteral("esc"));
    QTRY_COMPARE(server.requestsTo(QStringLiteral("GET"), kItems).size(), 1);
    QTest::keyClicks(m_picker->searchField(), QStringLiteral("o"));
    QTRY_COMPARE(server.requestsTo(QStringLiteral("GET"), kItems).size(), 2);

    QTRY_COMPARE(m_picker->filteredProducts().size(), 1);
    QTRY_COMPARE(m_picker->filteredProducts().at(0).id, std::optional<qint64>(2));
    // Long enough for the other answer to have come in as well.
    QTest::qWait(std::max(olderDelay, newerDelay) + 300);
    QCOMPARE(m_picker->filteredProducts().at(0).id, std::optional<qint64>(2));
    QTRY_COMPARE(m_picker->results()->tiles().size(), 1);
    QCOMPARE(m_picker->results()->tiles().at(0)->item().id, std::optional<qint64>(2));
}

void TestItemPicker::addsEachKindOfItem_data()
{
    QTest::addColumn<QString>("item");
    // Plus is the number of plus clicks; tapTile chooses between tapping the tile body and
    // pressing the add button.
    QTest::addColumn<int>("plus");
    QTest::addColumn<bool>("tapTile");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("available");
    QTest::addColumn<int>("components");

    // Two plus clicks from the starting 1 give quantity 3, still within the stock of 5.
    QTest::newRow("product") << QStringLiteral(R"({"id":10,"name":"Shampoo","price":"12.5","type":"Product","available":5})")
                             << 2 << false << 3.0 << 12.5 << QStringLiteral("Product") << 5.0 << 0;
    QTest::newRow("product by a tap on the tile")
        << QStringLiteral(R"({"id":10,"name":"Shampoo","price":"12.5","type":"Product","available":5})") << 0 << true
        << 1.0 << 12.5 << QStringLiteral("Product") << 5.0 << 0;
    // With no availability in the reply the picker reports 10, the same cap that quantityButtons
    // reaches.
    QTest::newRow("service without availability")
        << QStringLiteral(R"({"id":20,"name":"Corte","price":"35","type":"Service"})") << 1 << false << 2.0 << 35.0
        << QStringLiteral("Service") << 10.0 << 0;
    // Even with 0 available a combo is added at quantity 1, together with both components.
    QTest::newRow("combo out of stock") << kCombo << 0 << false << 1.0 << 55.0 << QStringLiteral("Combo") << 0.0 << 2;
}

void TestItemPicker::addsEachKindOfItem()
{
    QFETCH(QString, item);
    QFETCH(int, plus);
    QFETCH(bool, tapTile);
    m_fixture->server().on(QStringLiteral("GET"), kItems, jsonReply(answer(item)));
    // Any three characters trigger a search; the scripted reply alone decides which tile appears.
    QVERIFY(search(QStringLiteral("abc"), 1));
    ProductTile *tile = tileAt(0);
    for (int i = 0; i < plus; ++i)
        click(tile->plusButton());

    QPointer<ModalProducts> guard(m_picker);
    if (tapTile)
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(3, 3));
    else
        click(tile->addButton());
    QCOMPARE(m_added.size(), 1);
    const AddedRow &row = m_added.at(0);
    // The same JSON is parsed here so the row can be compared field by field with what the picker
    // decoded.
    const Item sent = Item::fromJson(Json::parse(item.toStdString()));
    QCOMPARE(row.name, *sent.name);
    QTEST(row.quantity, "quantity");
    QTEST(row.amount, "amount");
    QCOMPARE(row.itemId, *sent.id);
    QTEST(row.itemType, "type");
    QTEST(row.available, "available");
    QCOMPARE(row.weightScale, sent.weighed);
    QVERIFY(row.items.has_value());
    QTEST(int(row.items->size()), "components");
    if (sent.items)
        QCOMPARE(*row.items, *sent.items);
    // Adding an item closes the picker.
    QTRY_VERIFY(!guard);
}

void TestItemPicker::weighedItemAsksForTheWeight_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("weight confirmed") << true;
    QTest::newRow("weight dialog closed") << false;
}

void TestItemPicker::weighedItemAsksForTheWeight()
{
    QFETCH(bool, confirm);
    m_fixture->server().on(QStringLiteral("GET"), kItems,
                           jsonReply(answer(R"({"id":40,"name":"Queijo","price":"59.9","type":"Product","available":3,)"
                                   R"("capture_weight_on_scale":true})")));
    QVERIFY(search(QStringLiteral("que"), 1));
    ProductTile *tile = tileAt(0);
    // A weighed tile has no quantity buttons at all and starts at 1.0.
    QVERIFY(!tile->minusButton());
    QVERIFY(!tile->plusButton());
    QCOMPARE(tile->quantityText(), QStringLiteral("1.0"));

    QPointer<ModalProducts> guard(m_picker);
    click(tile->addButton());
    // Add asks for the weight, starting from 1.0, instead of adding, and the picker stays open.
    QCOMPARE(m_weightAsked, QList<double>{1.0});
    QVERIFY(m_added.isEmpty());
    QVERIFY(guard);
    if (confirm) {
        // Confirming 0.75 updates the tile and adds one row at the unit price of 59.9, flagged as
        // weighed.
        m_weightThen(0.75);
        QCOMPARE(tile->quantityText(), QStringLiteral("0.75"));
        QCOMPARE(m_added.size(), 1);
        QCOMPARE(m_added.at(0).quantity, 0.75);
        QCOMPARE(m_added.at(0).amount, 59.9);
        QCOMPARE(m_added.at(0).weightScale, std::optional<bool>(true));
    }
    // Even after a confirmed weight the picker stays until the weight dialog itself is closed.
    QVERIFY(guard);
    m_fixture->navigator->close(m_weightDialog);
    QTRY_VERIFY(!guard);
    QCOMPARE(m_added.size(), confirm ? 1 : 0);
    // Only the fixture's first page is left on the navigator.
    QCOMPARE(m_fixture->navigator->count(), 1);
}

void TestItemPicker::itemThatCannotBePricedIsRefused()
{
    // One price cannot be read as a number and the other is missing; both must be shown as zero
    // and refused.
    m_fixture->server().on(QStringLiteral("GET"), kItems,
                           jsonReply(answer(R"({"id":50,"name":"Sem preço","price":"a combinar","available":4},)"
                                   R"({"id":51,"name":"Sem preço nenhum","available":4})")));
    QVERIFY(search(QStringLiteral("sem"), 2));
    for (ProductTile *tile : m_picker->results()->tiles()) {
        QCOMPARE(tile->findChild<QLabel *>(QStringLiteral("productTilePrice"))->text(), QStringLiteral("R$0,00"));
        // Add is disabled, and neither pressing it nor tapping the tile calls addRow.
        QVERIFY(!tile->addButton()->isEnabled());
        click(tile->addButton());
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(3, 3));
    }
    QVERIFY(m_added.isEmpty());
    QCOMPARE(m_fixture->top<ModalProducts>(), m_picker);
}

void TestItemPicker::quantityButtons_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("afterPlus");
    QTest::addColumn<QString>("afterMinus");
    QTest::addColumn<bool>("raisesFromNone");

    // A stock of 3 caps twelve plus clicks at 3.0, and twelve minus clicks stop at 0.0.
    QTest::newRow("stock of 3") << QStringLiteral(R"({"id":1,"name":"A","price":"1","available":3})") << "1.0" << "3.0"
                                << "0.0" << true;
    // With no stock the tile starts at 0.0 with add disabled, and plus cannot raise it.
    QTest::newRow("out of stock") << QStringLiteral(R"({"id":2,"name":"B","price":"1","available":0})") << "0.0" << "0.0"
                                  << "0.0" << false;
    QTest::newRow("no stock figure") << QStringLiteral(R"({"id":3,"name":"C","price":"1","type":"Service"})") << "1.0"
                                     << "10.0" << "0.0" << true;
    // The out-of-stock combo starts at 1.0 but plus never takes it higher.
    QTest::newRow("combo out of stock") << kCombo << "1.0" << "1.0" << "0.0" << false;
}

void TestItemPicker::quantityButtons()
{
    QFETCH(QString, item);
    QFETCH(QString, start);
    QFETCH(QString, afterPlus);
    QFETCH(QString, afterMinus);
    QFETCH(bool, raisesFromNone);
    m_fixture->server().on(QStringLiteral("GET"), kItems, jsonReply(answer(item)));
    QVERIFY(search(QStringLiteral("abc"), 1));
    ProductTile *tile = tileAt(0);
    QCOMPARE(tile->quantityText(), start);
    // Add is enabled exactly when the starting quantity is not zero.
    QCOMPARE(tile->addButton()->isEnabled(), start != QLatin1String("0.0"));

    // Twelve clicks go past both caps seen here, 3 and 10, so each row reaches its limit.
    for (int i = 0; i < 12; ++i)
        click(tile->plusButton());
    QCOMPARE(tile->quantityText(), afterPlus);
    for (int i = 0; i < 12; ++i)
        click(tile->minusButton());
    QCOMPARE(tile->quantityText(), afterMinus);
    QVERIFY(!tile->addButton()->isEnabled());
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(m_added.isEmpty());

    // Reachable by keyboard: the buttons take the focus and Space presses them.
    tile->plusButton()->setFocus();
    QTest::keyClick(tile->plusButton(), Qt::Key_Space);
    QCOMPARE(tile->quantityText(), raisesFromNone ? QStringLiteral("1.0") : QStringLiteral("0.0"));
    if (raisesFromNone) {
        QTest::keyClick(tile->addButton(), Qt::Key_Space);
        QCOMPARE(m_added.size(), 1);
    }
}

void TestItemPicker::quantityIsKeptWhenTheItemComesBack()
{
    FakeBackOffice &server = m_fixture->server();
    // The shampoo reply is reused for the first and third searches, so the same item returns.
    const QByteArray shampoo = answer(R"({"id":10,"name":"Shampoo","price":"12.5","available":5})");
    server.on(QStringLiteral("GET"), kItems, jsonReply(shampoo));
    server.on(QStringLiteral("GET"), kItems, jsonReply(answer(R"({"id":11,"name":"Tesoura","price":"5"})")));
    server.on(QStringLiteral("GET"), kItems, jsonReply(shampoo));

    QVERIFY(search(QStringLiteral("sha"), 1));
    // One plus click takes shampoo from 1.0 to 2.0.
    click(tileAt(0)->plusButton());
    QVERIFY(search(QStringLiteral("tes"), 1));
    QTRY_COMPARE(tileAt(0)->item().id, std::optional<qint64>(11));
    // A different item starts from its own default quantity.
    QCOMPARE(tileAt(0)->quantityText(), QStringLiteral("1.0"));
    QVERIFY(search(QStringLiteral("sha"), 1));
    QTRY_COMPARE(tileAt(0)->item().id, std::optional<qint64>(10));
    // Shampoo comes back still at 2.0, so the quantity outlives the search that showed it.
    QCOMPARE(tileAt(0)->quantityText(), QStringLiteral("2.0"));
}

void TestItemPicker::tileShowsNameCodeAndPrice_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    const QString fifty(50, QLatin1Char('a'));
    // A 50-character name is shown whole; at 51 it is cut to 50 characters followed by "...".
    QTest::newRow("50 characters") << fifty << fifty;
    QTest::newRow("51 characters") << fifty + QStringLiteral("b") << fifty + QStringLiteral("...");
}

void TestItemPicker::tileShowsNameCodeAndPrice()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    const Json item = {{"id", 77}, {"name", name.toStdString()}, {"price", "1234.5"}, {"available", 1}};
    // The reply is built from JSON and sent with status 200.
    m_fixture->server().onJson(QStringLiteral("GET"), kItems, 200, Json{{"content", Json::array({item})}});
    QVERIFY(search(QStringLiteral("aaa"), 1));
    ProductTile *tile = tileAt(0);
    QCOMPARE(tile->findChild<QLabel *>(QStringLiteral("productTileName"))->text(), shown);
    QCOMPARE(tile->findChild<QLabel *>(QStringLiteral("productTileCode"))->text(), QStringLiteral("COD: 77"));
    // 1234.5 is shown in the Brazilian format, with a dot for thousands and a comma for cents.
    QCOMPARE(tile->findChild<QLabel *>(QStringLiteral("productTilePrice"))->text(), QStringLiteral("R$1.234,50"));
    // Each of the three buttons must be announced as a button with a non-empty accessible name.
    for (QPushButton *button : {tile->minusButton(), tile->plusButton(), tile->addButton()}) {
        QVERIFY(!button->accessibleName().isEmpty());
        QCOMPARE(QAccessible::queryAccessibleInterface(button)->role(), QAccessible::Button);
    }
}

void TestItemPicker::comboOpensItsDetails()
{
    m_fixture->server().on(QStringLiteral("GET"), kItems, jsonReply(answer(kCombo)));
    QVERIFY(search(QStringLiteral("cor"), 1));
    ProductTile *tile = tileAt(0);
    QVERIFY(tile->comboButton());
    // The details dialog opens on top of the picker, titled with the combo's name and holding both
    // components.
    click(tile->comboButton());
    auto *details = m_fixture->top<ComboDetailModal>();
    QVERIFY(details);
    QCOMPARE(details->windowTitle(), QStringLiteral("Detalhes de Corte e barba"));
    QCOMPARE(details->item().items->size(), 2);
}

PDV_TEST_MAIN(TestItemPicker)
#include "tst_item_picker.moc"
