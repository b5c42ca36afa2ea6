// The CF-e sale document of random recorded sales: product and service lines
// of any quantity, price and discount, payments of any method and amount. The
// builder either refuses with its std::runtime_error or writes a document
// whose lines are worth what they say and whose payments add up to its own
// total plus the sale's real cash change, never more change than the cash.

#include <fuzzer/FuzzedDataProvider.h>

#include <QString>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/models/company.h"
#include "app/models/product.h"
#include "app/models/sale.h"
#include "fuzz_check.h"
#include "fuzz_quiet.h"
#include "platform/decimal_text.h"
#include "platform/line_cents.h"
#include "platform/xml_to_json.h"
#include "services/cfe_payments.h"
#include "services/nfc_service.h"

namespace {

const char *const kProducts = R"json([
    {"id": 1, "name": "Shampoo", "origin_id": 0, "ncm_id": "33051000", "cfop": "5102", "unit_id": "UN",
     "csosn_id": "102", "pis_id": "07", "cofins_id": "07"},
    {"id": 2, "name": "Pomada", "origin_id": 2, "ncm_id": "33059000", "cfop": "5405", "unit_id": "KG",
     "csosn_id": "500", "pis_id": "04", "cofins_id": "06"}
])json";

const char *const kItemTypes[] = {"Product", "Product", "Product", "Service", "Package"};
const char *const kSefazCodes[] = {"01", "1", "03", "04", "17", "99", "", "x"};
const char *const kMethodNames[] = {"Dinheiro", "Cartão de Débito", "Pix"};

// Mostly whole cents or thousandths; now and then any value, or a text.
Json decimal(FuzzedDataProvider &input, std::int64_t maxUnits, double unit)
{
    switch (input.ConsumeIntegralInRange(0, 200)) {
    case 0: return input.ConsumeFloatingPoint<double>();
    case 1: return input.ConsumeRandomLengthString(12);
    default: return LineCents::text(input.ConsumeIntegralInRange<std::int64_t>(1, maxUnits), unit == 1000 ? 3 : 2);
    }
}

Json saleLines(FuzzedDataProvider &input, std::int64_t &linesCents)
{
    Json lines = Json::array();
    const int count = input.ConsumeIntegralInRange(0, 12);
    for (int i = 0; i < count; ++i) {
        const Json qty = decimal(input, 50'000, 1000);
        const Json price = decimal(input, 5'000'000, 100);
        Json discount = decimal(input, 500'000, 100);
        {
            // The payment dialog never records a line's discount above its value.
            const auto q = qty.is_string() ? DecimalText::parse(qty.get<std::string>()) : std::nullopt;
            const auto p = price.is_string() ? DecimalText::parse(price.get<std::string>()) : std::nullopt;
            const auto d = discount.is_string() ? DecimalText::parse(discount.get<std::string>()) : std::nullopt;
            const auto gross = q && p ? LineCents::gross(*q, *p) : std::nullopt;
            const auto off = d ? LineCents::cents(*d) : std::nullopt;
            if (gross && off && *off > *gross)
                discount = LineCents::text(*gross, 2);
        }
        const auto thousandths = qty.is_string() ? DecimalText::parse(qty.get<std::string>()) : std::nullopt;
        const auto cents = price.is_string() ? DecimalText::parse(price.get<std::string>()) : std::nullopt;
        const auto off = discount.is_string() ? DecimalText::parse(discount.get<std::string>()) : std::nullopt;
        std::int64_t value = 0;
        if (thousandths && cents && off)
            value = LineCents::gross(*thousandths, *cents).value_or(0) - LineCents::cents(*off).value_or(0);
        // The counter records the line's value as subtotal; a combo's component
        // records its share of the combo, now and then below its own value.
        if (input.ConsumeIntegralInRange(0, 5) == 0)
            value = input.ConsumeIntegralInRange<std::int64_t>(std::min<std::int64_t>(value, 0) - 100, value);
        lines.push_back({{"id", i + 1},
                         {"item_id", input.ConsumeIntegralInRange(0, 9) == 0 ? 3 : 1 + int(input.ConsumeBool())},
                         {"item_type", input.PickValueInArray(kItemTypes)},
                         {"item_name", input.ConsumeRandomLengthString(30)},
                         {"qty", qty},
                         {"price", price},
                         {"discount", discount},
                         {"subtotal", LineCents::text(value, 2)}});
        linesCents += value;
    }
    return lines;
}

// Payments as the payment dialog takes them: any method up to what is due,
// cash beyond it; now and then an amount of any size.
Json salePayments(FuzzedDataProvider &input, std::int64_t totalCents)
{
    Json payments = Json::array();
    std::int64_t due = std::max<std::int64_t>(totalCents, 1);
    const int count = input.ConsumeIntegralInRange(0, 14);
    for (int i = 0; i < count; ++i) {
        const char *code = input.PickValueInArray(kSefazCodes);
        const bool cash = CfePayments::code(QString::fromLatin1(code)) == CfePayments::kCashCode;
        Json amount;
        if (input.ConsumeIntegralInRange(0, 50) == 0) {
            amount = decimal(input, 100'000'000, 100);
        } else {
            const std::int64_t cents =
                input.ConsumeIntegralInRange<std::int64_t>(1, std::max<std::int64_t>(1, cash ? due + 50'000 : due));
            due = std::max<std::int64_t>(1, due - cents);
            amount = LineCents::text(cents, 2);
        }
        Json payment{{"id", i + 1}, {"amount", amount}, {"payment_method_id", 3},
                     {"payment_method_name", input.PickValueInArray(kMethodNames)}};
        if (*code)
            payment["payment_method_sefaz_id"] = code;
        payments.push_back(std::move(payment));
    }
    // Mostly the sale is paid in full: the last payment is what is still due.
    if (input.ConsumeIntegralInRange(0, 3) != 0) {
        payments.push_back({{"id", count + 1}, {"amount", LineCents::text(due, 2)}, {"payment_method_id", 4},
                            {"payment_method_name", input.PickValueInArray(kMethodNames)},
                            {"payment_method_sefaz_id", input.PickValueInArray(kSefazCodes)}});
    }
    return payments;
}

Json randomSale(FuzzedDataProvider &input)
{
    std::int64_t linesCents = 0;
    Json lines = saleLines(input, linesCents);
    // The recorded total is the lines' value, now and then a few cents off.
    const std::int64_t totalCents = linesCents + (input.ConsumeBool() ? 0 : input.ConsumeIntegralInRange(-5, 5));
    return Json{{"id", 9}, {"cashier", {{"id", 1}}}, {"total", LineCents::text(totalCents, 2)},
                {"sale_items", std::move(lines)}, {"sale_payments", salePayments(input, totalCents)}};
}

std::string textAt(const Json &node, const char *key)
{
    const Json &value = node.at(key);
    FUZZ_CHECK(value.is_string());
    return value.get<std::string>();
}

std::int64_t scaledAt(const Json &node, const char *key, int decimals)
{
    const auto value = DecimalText::parse(textAt(node, key));
    FUZZ_CHECK(value.has_value());
    const auto units = LineCents::scaled(*value, decimals, 1'000'000'000'000'000);
    FUZZ_CHECK(units.has_value());
    return *units;
}

const Json &asList(const Json &node, Json &holder)
{
    if (node.is_array())
        return node;
    holder = Json::array({node});
    return holder;
}

// The document's total as the device computes it from the texts written.
std::int64_t documentTotal(const Json &infCFe)
{
    Json holder;
    std::int64_t total = 0;
    for (const Json &det : asList(infCFe.at("det"), holder)) {
        const Json &prod = det.at("prod");
        const auto gross = LineCents::product(scaledAt(prod, "qCom", 4) / 10, scaledAt(prod, "vUnCom", 2));
        FUZZ_CHECK(gross.has_value());
        const std::int64_t discount = scaledAt(prod, "vDesc", 2);
        FUZZ_CHECK(discount >= 0 && discount <= *gross);
        total += *gross - discount;
    }
    return total;
}

struct Tendered
{
    std::int64_t paid = 0;
    std::int64_t cash = 0;
};

Tendered tendered(const Sale &sale)
{
    Tendered sum;
    for (const SalePayment &payment : sale.salePayments) {
        const std::int64_t cents = LineCents::scaled(payment.amount(), 2, 1'000'000'000'000'000).value_or(0);
        const QString code = payment.sefazID().value_or(QString()).trimmed();
        const bool cash = code.isEmpty() ? payment.paymentMethodName() == QStringLiteral("Dinheiro")
                                         : CfePayments::code(code) == CfePayments::kCashCode;
        sum.paid += cents;
        if (cash)
            sum.cash += cents;
    }
    return sum;
}

void checkDocument(const QString &xml, const Sale &sale)
{
    const Json infCFe = XmlToJson::convert(xml).at("CFe").at("infCFe");
    const std::int64_t total = documentTotal(infCFe);
    Json holder;
    const Json &methods = asList(infCFe.at("pgto").at("MP"), holder);
    FUZZ_CHECK(methods.size() <= std::size_t(CfePayments::kMaxPayments));
    std::int64_t listed = 0;
    for (const Json &method : methods) {
        const std::string code = textAt(method, "cMP");
        FUZZ_CHECK(code.size() == 2 && std::isdigit(static_cast<unsigned char>(code[0]))
                   && std::isdigit(static_cast<unsigned char>(code[1])));
        const std::int64_t cents = scaledAt(method, "vMP", 2);
        FUZZ_CHECK(cents > 0);
        listed += cents;
    }
    const Tendered sum = tendered(sale);
    const std::int64_t saleTotal = LineCents::scaled(sale.total, 2, 1'000'000'000'000'000).value_or(0);
    const std::int64_t change = std::min(std::max<std::int64_t>(sum.paid - saleTotal, 0), sum.cash);
    FUZZ_CHECK(listed == total + change);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QList<Product> products = productsFromJsonArray(Json::parse(kProducts));
    static const Company company = Company::fromJson(
        Json{{"id", 1}, {"env_id", 2}, {"sat_sign_ac", "ASSINATURA"}, {"federal_tax_id", "12.345.678/0001-95"},
             {"state_tax_id", "123.456.789.110"}});

    FuzzedDataProvider input(data, size);
    const Json map = randomSale(input);
    Sale sale;
    QString xml;
    try {
        sale = Sale::fromJson(map);
        Sale building = sale;
        xml = NfcService::buildSaleXml(building, products, company);
    } catch (const std::runtime_error &) {
        // The builder's refusals and the sale reader's ModelError.
        return 0;
    }
    checkDocument(xml, sale);
    return 0;
}
