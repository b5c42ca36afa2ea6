#include <QtTest>
#include <nlohmann/json.hpp>

#include "app/models/model_error.h"
#include "app/models/sale.h"
#include "support/test_registry.h"

namespace {

// Amounts and quantities come as decimal texts here. The second line and the second payment leave
// out optional keys so that their defaults get exercised, and payment_method_id is a number in one
// payment and a text in the other.
Json baseSale()
{
    return Json::parse(R"({
        "id": 501, "created_by_id": 7, "created_at": "2024-03-05T14:07:09.123Z",
        "emission_at": "2024-03-05T14:08:00.000Z", "status": "DONE",
        "total": "90.00", "subtotal": "100.00", "discount": "10.00",
        "customer": {"id": 33, "short_name": "Maria", "federal_tax_id": "123.456.789-09"},
        "cashier": {"id": 88, "status": "OPEN"},
        "canceled_by": null,
        "salesman": {"id": 7, "name": "João"},
        "professional_name": "Ana", "charged_name": "Caixa 1",
        "access_key": "35240312345678000190590001234560000011234567",
        "sale_items": [
            {"id": 1, "qty": "2.000", "item_type": "Product", "item_name": "Shampoo",
             "item_id": 1001, "price": "25.00", "subtotal": "50.00", "discount": "5.00",
             "used_points": 0, "discount_reason": "cliente fiel", "measurement_id": "UN", "parent_id": null},
            {"id": 2, "qty": "1", "item_type": "Service", "item_name": "Corte",
             "item_id": 2002, "price": "50.00", "subtotal": "50.00", "discount": "5.00"}
        ],
        "sale_payments": [
            {"id": 9, "parcels": 3, "amount": "60.00", "payment_method_id": 4,
             "payment_method_name": "Crédito", "nsu": "000123", "payment_method_sefaz_id": "03"},
            {"id": 10, "amount": "30.00", "payment_method_id": "1",
             "payment_method_name": "Dinheiro", "payment_method_sefaz_id": "01"}
        ]
    })");
}

Sale saleWith(const char *patch)
{
    Json map = baseSale();
    // merge_patch merges nested objects key by key, replaces arrays and scalars outright, and
    // deletes a key whose patch value is null. So {"customer": null} tests an absent customer, and
    // a partial customer map only edits the base one.
    map.merge_patch(Json::parse(patch));
    return Sale::fromJson(map);
}

QString optionalText(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("<none>");
}

QString optionalId(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QStringLiteral("<none>");
}

} // namespace

class TestSaleRecords : public QObject
{
    Q_OBJECT
private slots:
    void readsFullSale()
    {
        const Sale sale = Sale::fromJson(baseSale());
        QCOMPARE(sale.id, 501);
        QCOMPARE(sale.createdById, 7);
        // created_at is expected to match the local-time reading of its digits, while emission_at
        // is compared as a UTC instant, so the trailing Z is honoured only for emission_at.
        QCOMPARE(sale.createdAt, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 123), Qt::LocalTime));
        QCOMPARE(sale.emissionAt->toUTC(), QDateTime(QDate(2024, 3, 5), QTime(14, 8), Qt::UTC));
        QCOMPARE(sale.status, QStringLiteral("DONE"));
        QCOMPARE(sale.total, 90.0);
        QCOMPARE(sale.subtotal, 100.0);
        QCOMPARE(sale.discount, 10.0);
        QCOMPARE(sale.customerId, 33);
        QCOMPARE(sale.customerName, QStringLiteral("Maria"));
        QCOMPARE(sale.customerTaxId, QStringLiteral("123.456.789-09"));
        QCOMPARE(sale.cashierId, 88);
        // A null canceled_by reads as 0, not as no value.
        QCOMPARE(sale.canceledBy, 0);
        QVERIFY(sale.salesman);
        QCOMPARE(sale.salesman->id, 7);
        QCOMPARE(sale.salesman->name, QStringLiteral("João"));
        QCOMPARE(sale.accessKey, QStringLiteral("35240312345678000190590001234560000011234567"));
        // Keys missing from the map leave these optionals empty.
        QVERIFY(!sale.canceledAt && !sale.cancelXml && !sale.reasonForCancel && !sale.authorizationXml);
        QVERIFY(!sale.invoiceNumber && !sale.invoiceSerie);

        QCOMPARE(sale.saleItems.size(), 2);
        const SaleItem &line = sale.saleItems.at(0);
        QCOMPARE(line.id, 1);
        QCOMPARE(line.quantity, 2.0);
        QCOMPARE(line.itemType, QStringLiteral("Product"));
        QCOMPARE(line.itemName, QStringLiteral("Shampoo"));
        QCOMPARE(line.itemId, 1001);
        // amount() gives the unit price of 25, not the line subtotal of 50.
        QCOMPARE(line.amount(), 25.0);
        QCOMPARE(line.subtotal, 50.0);
        QCOMPARE(line.discount, 5.0);
        QCOMPARE(line.usedPoints, 0);
        QCOMPARE(line.discountReason, QStringLiteral("cliente fiel"));
        QCOMPARE(line.measurementId, QStringLiteral("UN"));
        QVERIFY(!line.parentId);
        // cfeProducts starts empty; the map has no key for it.
        QVERIFY(sale.cfeProducts.isEmpty());
        QCOMPARE(sale.saleItems.at(1).itemName, QStringLiteral("Corte"));

        QCOMPARE(sale.salePayments.size(), 2);
        const SalePayment &card = sale.salePayments.at(0);
        QCOMPARE(card.id, 9);
        QCOMPARE(card.parcels, 3);
        QCOMPARE(card.amount(), 60.0);
        // The numeric payment_method_id 4 is kept as the text "4".
        QCOMPARE(card.paymentMethodId, QStringLiteral("4"));
        QCOMPARE(card.paymentMethodName(), QStringLiteral("Crédito"));
        QCOMPARE(card.nsu, QStringLiteral("000123"));
        QCOMPARE(card.sefazID(), QStringLiteral("03"));
        const SalePayment &cash = sale.salePayments.at(1);
        // The second payment has no parcels or nsu keys, which gives 0 and an empty text.
        QCOMPARE(cash.parcels, 0);
        QCOMPARE(cash.paymentMethodId, QStringLiteral("1"));
        QCOMPARE(cash.nsu, QStringLiteral(""));
    }

    // customer and canceled_by accept several shapes. A missing customer gives id 0 and no texts,
    // and a plain text fills both the name and the tax id. canceled_by gives a map's id, no value
    // for a map without an id, and 0 for anything that is not a map.
    void customerAndCanceledBy_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QString>("customerId");
        QTest::addColumn<QString>("customerName");
        QTest::addColumn<QString>("customerTaxId");
        QTest::addColumn<QString>("canceledBy");

        QTest::newRow("customer absent") << R"({"customer": null})" << "0" << "<none>" << "<none>" << "0";
        // This map merges into the base customer, dropping its id and federal_tax_id and replacing
        // short_name. An id missing inside a map gives no value, unlike the 0 for a missing
        // customer.
        QTest::newRow("customer map without id")
            << R"({"customer": {"id": null, "short_name": "Zé", "federal_tax_id": null}})" << "<none>" << "Zé" << "<none>" << "0";
        QTest::newRow("customer as text")
            << R"({"customer": "Consumidor"})" << "0" << "Consumidor" << "Consumidor" << "0";
        QTest::newRow("canceled_by map")
            << R"({"canceled_by": {"id": 12, "name": "Gerente"}})" << "33" << "Maria" << "123.456.789-09" << "12";
        QTest::newRow("canceled_by map without id")
            << R"({"canceled_by": {"name": "Gerente"}})" << "33" << "Maria" << "123.456.789-09" << "<none>";
        // A bare number is not read as an id, and canceled_by falls back to 0.
        QTest::newRow("canceled_by not a map")
            << R"({"canceled_by": 12})" << "33" << "Maria" << "123.456.789-09" << "0";
    }

    void customerAndCanceledBy()
    {
        QFETCH(QString, patch);
        const Sale sale = saleWith(patch.toUtf8().constData());
        QTEST(optionalId(sale.customerId), "customerId");
        QTEST(optionalText(sale.customerName), "customerName");
        QTEST(optionalText(sale.customerTaxId), "customerTaxId");
        QTEST(optionalId(sale.canceledBy), "canceledBy");
    }

    // The sale total accepts a decimal text, a real or an integer. A removed total reads as 0.
    void saleAmounts_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<double>("total");
        QTest::newRow("text 150.00") << R"({"total": "150.00"})" << 150.0;
        QTest::newRow("real 150.0") << R"({"total": 150.0})" << 150.0;
        QTest::newRow("integer 150") << R"({"total": 150})" << 150.0;
        QTest::newRow("absent") << R"({"total": null})" << 0.0;
    }

    void saleAmounts()
    {
        QFETCH(QString, patch);
        QFETCH(double, total);
        QCOMPARE(saleWith(patch.toUtf8().constData()).total, total);
    }

    // A map holding only a cashier parses, because cashier is the key a sale requires. Amounts
    // default to 0, lists to empty, and customerId and canceledBy to 0, while id, salesman and the
    // timestamps stay unset.
    void saleDefaults()
    {
        const Sale sale = Sale::fromJson(Json::parse(R"({"cashier": {"id": 4}})"));
        QCOMPARE(sale.total, 0.0);
        QCOMPARE(sale.subtotal, 0.0);
        QCOMPARE(sale.discount, 0.0);
        QVERIFY(sale.saleItems.isEmpty());
        QVERIFY(sale.salePayments.isEmpty());
        QVERIFY(!sale.hasProducts());
        QCOMPARE(sale.customerId, 0);
        QCOMPARE(sale.canceledBy, 0);
        QVERIFY(!sale.salesman && !sale.createdAt && !sale.emissionAt && !sale.id);
    }

    // The -03:00 offset is applied, so 18:00 at -03:00 is 21:00 UTC.
    void cancellationTimes()
    {
        const Sale sale = saleWith(R"({"status": "CANCELED", "canceled_at": "2024-03-05T18:00:00.000-03:00",
            "reason_for_cancel": "Cliente desistiu da compra", "cancel_xml": "<CFeCanc/>"})");
        QCOMPARE(sale.canceledAt->toUTC(), QDateTime(QDate(2024, 3, 5), QTime(21, 0), Qt::UTC));
        QCOMPARE(sale.reasonForCancel, QStringLiteral("Cliente desistiu da compra"));
        QCOMPARE(sale.cancelXml, QStringLiteral("<CFeCanc/>"));
    }

    // The rows expect hasProducts to be true when a line's item_type is exactly "Product", whether
    // that line comes first or last. Lower case, other types, a missing type or no lines give
    // false.
    void hasProducts_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<bool>("expected");
        QTest::newRow("product and service") << "{}" << true;
        QTest::newRow("no lines") << R"({"sale_items": []})" << false;
        // The null deletes sale_items, so this row checks an absent list.
        QTest::newRow("lines absent") << R"({"sale_items": null})" << false;
        QTest::newRow("service and combo")
            << R"({"sale_items": [{"qty": "1", "item_type": "Service"}, {"qty": "1", "item_type": "Combo"}]})" << false;
        QTest::newRow("lower-case product") << R"({"sale_items": [{"qty": "1", "item_type": "product"}]})" << false;
        QTest::newRow("no type") << R"({"sale_items": [{"qty": "1"}]})" << false;
        QTest::newRow("product last")
            << R"({"sale_items": [{"qty": "1", "item_type": "Combo"}, {"qty": "1", "item_type": "Product"}]})" << true;
    }

    void hasProducts()
    {
        QFETCH(QString, patch);
        QTEST(saleWith(patch.toUtf8().constData()).hasProducts(), "expected");
    }

    // Each map cannot be built into a sale; a bad line or payment fails the whole sale.
    void saleFailures_data()
    {
        QTest::addColumn<QString>("patch");
        // cashier is required and must be a map; an absent cashier or a bare id both fail.
        QTest::newRow("cashier absent") << R"({"cashier": null})";
        QTest::newRow("cashier not a map") << R"({"cashier": 88})";
        QTest::newRow("line without qty") << R"({"sale_items": [{"id": 1}]})";
        QTest::newRow("line qty as true") << R"({"sale_items": [{"qty": true}]})";
        // A decimal text that parses as nan fails, as do "inf" and text with a currency sign or
        // comma decimal further down.
        QTest::newRow("line qty nan") << R"({"sale_items": [{"qty": "nan"}]})";
        QTest::newRow("line price as map") << R"({"sale_items": [{"qty": "1", "price": {}}]})";
        QTest::newRow("line subtotal as list") << R"({"sale_items": [{"qty": "1", "subtotal": [25]}]})";
        QTest::newRow("line discount as false") << R"({"sale_items": [{"qty": "1", "discount": false}]})";
        QTest::newRow("line not a map") << R"({"sale_items": ["x"]})";
        QTest::newRow("lines not a list") << R"({"sale_items": {"qty": "1"}})";
        QTest::newRow("payment without amount") << R"({"sale_payments": [{"id": 1}]})";
        QTest::newRow("payment amount as true") << R"({"sale_payments": [{"amount": true}]})";
        // Payment fields are strict about type: parcels must be a number and nsu a text, unlike
        // payment_method_id, which takes either.
        QTest::newRow("payment parcels as text") << R"({"sale_payments": [{"amount": "1", "parcels": "3"}]})";
        QTest::newRow("payment nsu as number") << R"({"sale_payments": [{"amount": "1", "nsu": 123}]})";
        QTest::newRow("total not a number") << R"({"total": "R$ 10,00"})";
        QTest::newRow("total nan") << R"({"total": "nan"})";
        QTest::newRow("total inf") << R"({"total": "inf"})";
        QTest::newRow("total true") << R"({"total": true})";
        QTest::newRow("professional_name as number") << R"({"professional_name": 3})";
        QTest::newRow("charged_name as map") << R"({"charged_name": {}})";
        QTest::newRow("created_at date only") << R"({"created_at": "2024-03-05"})";
        QTest::newRow("emission_at not a date") << R"({"emission_at": "ontem"})";
        // A number for customer fails, though the customerAndCanceledBy rows accept a text or a
        // map.
        QTest::newRow("customer as number") << R"({"customer": 33})";
        QTest::newRow("customer id as text") << R"({"customer": {"id": "33"}})";
        QTest::newRow("salesman as text") << R"({"salesman": "João"})";
        QTest::newRow("salesman name as number") << R"({"salesman": {"id": 7, "name": 7}})";
        QTest::newRow("salesman id as text") << R"({"salesman": {"id": "7", "name": "João"}})";
        // 9223372036854775808 is one past the largest signed 64-bit value; the id must fail rather
        // than wrap.
        QTest::newRow("id beyond 64 bits") << R"({"id": 9223372036854775808})";
        // A real that holds a whole value is still not accepted as an integer id.
        QTest::newRow("cashier id as real") << R"({"cashier": {"id": 88.0}})";
        // A line holds at most a million units and R$ 10^9.
        QTest::newRow("line qty above a million") << R"({"sale_items": [{"qty": "1000000.001", "price": "0.01"}]})";
        QTest::newRow("line price above R$ 10^9") << R"({"sale_items": [{"qty": "1", "price": "1000000000.01"}]})";
        // Each factor is within bounds, but 1000 × 1000000.01 is 1,000,000,010, just above 10^9,
        // so the bound also applies to qty times price.
        QTest::newRow("line worth above R$ 10^9") << R"({"sale_items": [{"qty": "1000", "price": "1000000.01"}]})";
        // Exponent form is read too: 2e9 is two billion and exceeds the bound.
        QTest::newRow("line subtotal above R$ 10^9") << R"({"sale_items": [{"qty": "1", "subtotal": "2e9"}]})";
        // A finite but huge total still fails.
        QTest::newRow("total 1e70") << R"({"total": "1e70"})";
    }

    void saleFailures()
    {
        QFETCH(QString, patch);
        QVERIFY_THROWS_EXCEPTION(ModelError, saleWith(patch.toUtf8().constData()));
    }

    // A number and a text both give "3". An absent key and a null are expected to give the same
    // result as each other.
    void paymentMethodIdTextForm_data()
    {
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QString>("expected");
        QTest::newRow("number") << R"({"amount": "1", "payment_method_id": 3})" << "3";
        QTest::newRow("text") << R"({"amount": "1", "payment_method_id": "3"})" << "3";
        QTest::newRow("absent") << R"({"amount": "1"})" << "null";
        QTest::newRow("null") << R"({"amount": "1", "payment_method_id": null})" << "null";
    }

    void paymentMethodIdTextForm()
    {
        QFETCH(QString, payment);
        QTEST(SalePayment::fromJson(Json::parse(payment.toStdString())).paymentMethodId, "expected");
    }

    // Explicit nulls behave like absent keys: parcels is 0, nsu is an empty text, and the method
    // name and SEFAZ id stay unset.
    void paymentNullDefaults()
    {
        const SalePayment payment = SalePayment::fromJson(
            Json::parse(R"({"amount": "12.5", "parcels": null, "nsu": null})"));
        QCOMPARE(payment.parcels, 0);
        QCOMPARE(payment.nsu, QStringLiteral(""));
        // isNull tells QString() apart from an empty text, and nsu must be the empty, non-null
        // one.
        QVERIFY(!payment.nsu.isNull());
        QCOMPARE(payment.amount(), 12.5);
        QVERIFY(!payment.paymentMethodName() && !payment.sefazID());
    }

    // qty is the one required line key (see saleFailures). A null price and a missing subtotal and
    // discount all default to 0.
    void lineDefaults()
    {
        const SaleItem line = SaleItem::fromJson(Json::parse(R"({"qty": "0.750", "price": null})"));
        QCOMPARE(line.quantity, 0.75);
        QCOMPARE(line.price, 0.0);
        QCOMPARE(line.subtotal, 0.0);
        QCOMPARE(line.discount, 0.0);
    }

    // Every list parser fails as a whole. A single bad line, or a null element, fails the list
    // even when good sales surround it.
    void listsFailWhole()
    {
        const Json good = baseSale();
        Json bad = baseSale();
        // A null qty counts as missing, which a line does not allow.
        bad["sale_items"][1]["qty"] = nullptr;
        QCOMPARE(salesFromJsonArray(Json::array({good, good})).size(), 2);
        QVERIFY_THROWS_EXCEPTION(ModelError, salesFromJsonArray(Json::array({good, bad, good})));
        QVERIFY_THROWS_EXCEPTION(ModelError, salesFromJsonArray(Json::array({good, nullptr})));
        QVERIFY_THROWS_EXCEPTION(ModelError, saleItemsFromJsonArray(Json::parse(R"([{"qty": "1"}, {}])")));
        QVERIFY_THROWS_EXCEPTION(ModelError, salePaymentsFromJsonArray(Json::parse(R"([{"amount": "1"}, []])")));
        QCOMPARE(salePaymentsFromJsonArray(Json::parse(R"([{"amount": "1"}])")).size(), 1);
    }

    // A register's list keeps a sale whose total alone cannot be read; any
    // other failure still fails the list, and other lists stay strict.
    void registerListKeepsASaleWithAnUnreadableTotal()
    {
        const Json good = baseSale();
        Json unreadable = baseSale();
        // A text that is not a number makes the total unreadable.
        unreadable["total"] = "cinquenta";
        Json alsoBad = unreadable;
        alsoBad["sale_items"][1]["qty"] = nullptr;
        const QList<Sale> sales = registerSalesFromJsonArray(Json::array({good, unreadable}));
        QCOMPARE(sales.size(), 2);
        QVERIFY(sales.at(0).totalRead);
        QVERIFY(!sales.at(1).totalRead);
        // Apart from totalRead, the kept sale still has its other fields, shown by the id and
        // lines matching those of the good copy.
        QCOMPARE(sales.at(1).id, sales.at(0).id);
        QCOMPARE(sales.at(1).saleItems, sales.at(0).saleItems);
        QVERIFY_THROWS_EXCEPTION(ModelError, registerSalesFromJsonArray(Json::array({good, alsoBad})));
        QVERIFY_THROWS_EXCEPTION(ModelError, registerSalesFromJsonArray(Json::array({good, nullptr})));
        // The plain sale list makes no such exception.
        QVERIFY_THROWS_EXCEPTION(ModelError, salesFromJsonArray(Json::array({good, unreadable})));
    }

    // A sale whose amounts and quantities come as JSON numbers reads as the same sale.
    void numbersInPlaceOfDecimalTexts()
    {
        Json numeric = baseSale();
        // update overwrites only the named keys, so each line keeps the rest of its baseSale
        // fields.
        numeric["sale_items"][0].update(Json::parse(R"({"qty": 2, "price": 25, "subtotal": 50.0, "discount": 5})"));
        numeric["sale_items"][1].update(Json::parse(R"({"qty": 1, "price": 50.0, "subtotal": 50, "discount": 5.0})"));
        numeric["sale_payments"][0]["amount"] = 60;
        numeric["sale_payments"][1]["amount"] = 30.0;
        const QList<Sale> sales = salesFromJsonArray(Json::array({baseSale(), numeric}));
        QCOMPARE(sales.size(), 2);
        QCOMPARE(sales.at(1), sales.at(0));
    }

    // An empty salesman map still gives a salesman, with no id and no name; only null gives none.
    // Extra keys such as profile are ignored.
    void salesman_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QString>("expected"); // id/name, or <none>
        QTest::newRow("id and name") << R"({"salesman": {"id": 7, "name": "João"}})" << "7/João";
        QTest::newRow("more keys than a name") << R"({"salesman": {"id": 3, "name": "Ana", "profile": "PROFESSIONAL"}})" << "3/Ana";
        QTest::newRow("name only") << R"({"salesman": {"name": "Ana"}})" << "<none>/Ana";
        QTest::newRow("empty map") << R"({"salesman": {}})" << "<none>/<none>";
        QTest::newRow("null") << R"({"salesman": null})" << "<none>";
    }

    void salesman()
    {
        QFETCH(QString, patch);
        QFETCH(QString, expected);
        // The patch is parsed on its own rather than through saleWith, because merge_patch would
        // keep the base salesman's id and name in the partial rows.
        Json map = Json::parse(patch.toStdString());
        // A cashier map is added because a sale without one fails.
        map["cashier"] = Json{{"id", 1}};
        const Sale sale = Sale::fromJson(map);
        QCOMPARE(sale.salesman ? optionalId(sale.salesman->id) + "/" + optionalText(sale.salesman->name)
                               : QStringLiteral("<none>"),
                 expected);
    }

    // The error text must name both the list key and the field key, and a missing qty is reported
    // with the Type kind.
    void failureMessageNamesTheLine()
    {
        Json bad = baseSale();
        // erase removes the key outright, unlike the null used in listsFailWhole.
        bad["sale_items"][1].erase("qty");
        try {
            salesFromJsonArray(Json::array({baseSale(), bad}));
            // Reaching QFAIL means no exception was thrown, and it ends the slot as a failure.
            QFAIL("expected a failure");
        } catch (const ModelError &error) {
            const QString message = QString::fromUtf8(error.what());
            QVERIFY2(message.contains(QStringLiteral("\"sale_items\"")), error.what());
            QVERIFY2(message.contains(QStringLiteral("\"qty\"")), error.what());
            QCOMPARE(error.kind(), ModelError::Kind::Type);
        }
    }

    // These fields can be set after parsing, and at least one of them takes part in equality, so
    // the changed sale no longer equals a fresh parse.
    void mutableFieldsKeepTheirValues()
    {
        Sale sale = Sale::fromJson(baseSale());
        sale.invoiceNumber = QStringLiteral("123");
        sale.invoiceSerie = QStringLiteral("900001234");
        sale.authorizationXml = QStringLiteral("<CFe/>");
        // Product reads its ncm field from the ncm_id key.
        sale.cfeProducts.append(Product::fromJson(Json::parse(R"({"id": 1001, "ncm_id": "33051000"})")));
        QCOMPARE(sale.cfeProducts.at(0).ncm, QStringLiteral("33051000"));
        QVERIFY(!(sale == Sale::fromJson(baseSale())));
    }

    // A list of many sales keeps one copy of each text the sales repeat.
    void repeatedTextsAreShared()
    {
        const QList<Sale> sales = salesFromJsonArray(Json::array({baseSale(), baseSale()}));
        const Sale &first = sales.at(0);
        const Sale &second = sales.at(1);
        const auto sameData = [](const std::optional<QString> &a, const std::optional<QString> &b) {
            // Equal text is not enough. constData must point to the same buffer, which holds only
            // when both QStrings share one implicitly shared copy.
            return a && b && *a == *b && a->constData() == b->constData();
        };
        QVERIFY(sameData(first.status, second.status));
        QVERIFY(sameData(first.saleItems.at(0).itemType, second.saleItems.at(0).itemType));
        QVERIFY(sameData(first.saleItems.at(1).itemType, second.saleItems.at(1).itemType));
        QVERIFY(sameData(first.saleItems.at(0).measurementId, second.saleItems.at(0).measurementId));
        // Both sales come from the same baseSale, so their payment lists have the same length and
        // line up by index.
        for (qsizetype i = 0; i < first.salePayments.size(); ++i) {
            const SalePayment &a = first.salePayments.at(i);
            const SalePayment &b = second.salePayments.at(i);
            QVERIFY(sameData(a.paymentMethodName(), b.paymentMethodName()));
            QVERIFY(sameData(a.sefazID(), b.sefazID()));
            QVERIFY(sameData(a.paymentMethodId, b.paymentMethodId));
        }
    }
};

PDV_TEST_GUILESS_MAIN(TestSaleRecords)
#include "tst_sale_records.moc"
