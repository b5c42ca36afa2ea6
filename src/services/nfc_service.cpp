#include "services/nfc_service.h"
#include "services/session.h"
#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QRegularExpression>

#include <stdexcept>

#include "platform/line_cents.h"
#include "platform/local_store.h"
#include "platform/settings.h"
#include "platform/xml_to_json.h"
#include "services/api_service.h"
#include "services/cfe_payments.h"
#include "services/fiscal_text.h"
#include "services/xml_parser_service.h"

namespace {

// Limits of the sale-input layout.
constexpr qsizetype kMaxProductLines = 500;
constexpr qsizetype kRecipientNameLength = 60;
constexpr qsizetype kRecipientNameMinimum = 2;
constexpr qsizetype kProductNameLength = 120;

std::string utf8(const QString &text)
{
    return text.toStdString();
}

std::string utf8(const std::optional<QString> &text)
{
    return text ? text->toStdString() : std::string();
}

Json leaf(const char *name, std::string text)
{
    return XmlParserService::leaf(name, std::move(text));
}

Json node(const char *name, Json children)
{
    return XmlParserService::node(name, std::move(children));
}

std::string digitsOf(const std::optional<QString> &text)
{
    return text ? utf8(FiscalText::digitsOf(*text)) : std::string();
}

// A name as the layout takes it: no control characters (the writer would drop
// them after the length was counted), no surrounding blanks, cut at the limit.
QString layoutName(const QString &name, qsizetype limit)
{
    QString clean;
    clean.reserve(name.size());
    for (QChar c : name) {
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF)
            clean.append(c);
    }
    return FiscalText::cut(clean.trimmed(), limit).trimmed();
}

bool isProduction(const Company &company)
{
    return company.envId == 1;
}

Json ide(const Company &company)
{
    const Settings &settings = Settings::instance();
    const bool production = isProduction(company);
    if (!NfcService::hasSoftwareHouse(company))
        throw std::runtime_error(NfcService::kNoSoftwareHouse);
    return node("ide", Json::array({
        leaf("CNPJ", utf8(production ? settings.satSoftwareHouseCnpj : settings.satTestSoftwareHouseCnpj)),
        leaf("signAC", production ? utf8(company.satSignAc) : utf8(settings.satTestSignAc)),
        leaf("numeroCaixa", "001"),
    }));
}

Json emitter(const Company &company)
{
    const Settings &settings = Settings::instance();
    const bool production = isProduction(company);
    return node("emit", Json::array({
        leaf("CNPJ", production ? digitsOf(company.federalTaxId) : utf8(settings.satTestEmitterCnpj)),
        leaf("IE", production ? digitsOf(company.stateTaxId) : utf8(settings.satTestEmitterIe)),
        leaf("cRegTribISSQN", "1"),
        leaf("indRatISSQN", "N"),
    }));
}

// The recipient by the number of digits of the tax id: 11 a CPF, 14 a CNPJ;
// anything else is a sale without recipient.
Json dest(const Sale &sale)
{
    const QString digits = FiscalText::digitsOf(sale.customerTaxId.value_or(QString()));
    if (digits.size() != 11 && digits.size() != 14)
        return node("dest", Json::array({leaf("CPF", "")}));
    Json children = Json::array({leaf(digits.size() == 11 ? "CPF" : "CNPJ", utf8(digits))});
    // Upper-casing may lengthen a name ("ß" becomes "SS"), so it comes before the cut.
    const QString name = layoutName(sale.customerName.value_or(QString()).toUpper(), kRecipientNameLength);
    // The layout takes no name shorter than two characters; without one the element is left out.
    if (name.toUcs4().size() >= kRecipientNameMinimum)
        children.push_back(leaf("xNome", utf8(name)));
    return node("dest", std::move(children));
}

std::string itemCode(const SaleItem &line)
{
    return line.itemId ? std::to_string(*line.itemId) : std::string();
}

std::string productName(const SaleItem &line)
{
    const QString name = layoutName(line.itemName.value_or(QString()), kProductNameLength);
    return name.isEmpty() ? itemCode(line) : utf8(name);
}

// A line in the integers the layout's texts are written from: the quantity in
// thousandths, the unit price and the discount (none below zero) in cents.
struct LineUnits
{
    std::int64_t thousandths = 0;
    std::int64_t priceCents = 0;
    std::int64_t discountCents = 0;
    std::int64_t grossCents = 0;
};

std::optional<LineUnits> lineUnits(const SaleItem &line)
{
    const auto thousandths = LineCents::thousandths(line.quantity);
    const auto price = LineCents::cents(line.price);
    const auto discount = LineCents::cents(line.discount > 0 ? line.discount : 0.0);
    const auto gross = thousandths && price ? LineCents::product(*thousandths, *price) : std::nullopt;
    if (!gross || !discount)
        return std::nullopt;
    return LineUnits{*thousandths, *price, *discount, *gross};
}

// Lines out of bounds are refused before any document is written.
LineUnits unitsOf(const SaleItem &line)
{
    return lineUnits(line).value_or(LineUnits());
}

// The line's value as the device computes it from the texts written: the
// quantity times the unit price rounded to the cent, less the discount.
qint64 lineCents(const SaleItem &line)
{
    const LineUnits units = unitsOf(line);
    return units.grossCents - units.discountCents;
}

Json det(int number, const SaleItem &line, const Product &product)
{
    const LineUnits units = unitsOf(line);
    Json prod = node("prod", Json::array({
        leaf("cProd", itemCode(line)),
        leaf("xProd", productName(line)),
        leaf("NCM", utf8(product.ncm)),
        leaf("CFOP", utf8(product.cfop)),
        leaf("uCom", utf8(product.unit)),
        leaf("qCom", LineCents::text(units.thousandths * 10, 4)),
        leaf("vUnCom", LineCents::text(units.priceCents, 2)),
        leaf("indRegra", "A"),
        leaf("vDesc", LineCents::text(units.discountCents, 2)),
        leaf("vOutro", "0.00"),
    }));
    Json imposto = node("imposto", Json::array({
        leaf("vItem12741", "0.00"),
        node("ICMS", node("ICMSSN102", Json::array({
            leaf("Orig", product.originId ? std::to_string(*product.originId) : std::string()),
            leaf("CSOSN", utf8(product.csosn)),
        }))),
        node("PIS", node("PISNT", leaf("CST", utf8(product.pis)))),
        node("COFINS", node("COFINSNT", leaf("CST", utf8(product.cofins)))),
    }));
    return XmlParserService::node("det", Json{{"nItem", number}}, Json::array({prod, imposto}));
}

const Product *findProduct(const QList<Product> &products, const std::optional<qint64> &id)
{
    if (!id)
        return nullptr;
    for (const Product &product : products) {
        if (product.id == id)
            return &product;
    }
    return nullptr;
}

bool isProductLine(const SaleItem &line)
{
    return line.itemType == QStringLiteral("Product");
}

QString lineName(const SaleItem &line)
{
    const QString id = line.itemId ? QString::number(*line.itemId) : QStringLiteral("sem código");
    return QStringLiteral("%1 (%2)").arg(id, line.itemName.value_or(QString()));
}

// Sales that no valid document can describe are refused before the device.
void checkProductLines(const Sale &sale)
{
    qsizetype count = 0;
    for (const SaleItem &line : sale.saleItems) {
        if (!isProductLine(line))
            continue;
        ++count;
        if (line.quantity < 0 || line.price < 0) {
            throw std::runtime_error(
                QStringLiteral("O produto %1 tem quantidade ou preço negativo; o CF-e não foi enviado ao SAT")
                    .arg(lineName(line))
                    .toStdString());
        }
        if (!lineUnits(line)) {
            throw std::runtime_error(
                QStringLiteral("O produto %1 tem quantidade, preço ou desconto fora dos limites; o CF-e não foi enviado ao SAT")
                    .arg(lineName(line))
                    .toStdString());
        }
    }
    if (count == 0)
        throw std::runtime_error("A venda não tem produtos; o CF-e não foi enviado ao SAT");
    if (count > kMaxProductLines)
        throw std::runtime_error("A venda tem mais de 500 produtos; o CF-e não foi enviado ao SAT");
}

qint64 totalCents(const Sale &sale)
{
    qint64 total = 0;
    for (const SaleItem &line : sale.saleItems) {
        if (isProductLine(line))
            total += lineCents(line);
    }
    return total;
}

Json total()
{
    return node("total", Json::array({leaf("vCFeLei12741", "0.00")}));
}

const Json &member(const Json &map, const char *key)
{
    static const Json none;
    if (!map.is_object())
        return none;
    const auto it = map.find(key);
    return it == map.end() ? none : *it;
}

} // namespace

bool NfcService::hasSoftwareHouse(const Company &company)
{
    return !isProduction(company) || !Settings::instance().satSoftwareHouseCnpj.trimmed().isEmpty();
}

Company NfcService::storedCompany()
{
    return Session::instance().workingCompany().value_or(Company());
}

QCoro::Task<QString> NfcService::saleXml(Sale sale)
{
    const Company company = storedCompany();
    const QList<Product> products = co_await ApiService::getProducts();
    co_return buildSaleXml(sale, products, company);
}

QCoro::Task<Json> NfcService::items(Sale sale)
{
    const QList<Product> products = co_await ApiService::getProducts();
    co_return buildItems(sale, products);
}

Json NfcService::buildItems(Sale &sale, const QList<Product> &products)
{
    Json nodes = Json::array();
    int number = 0;
    for (SaleItem &line : sale.saleItems) {
        if (!isProductLine(line))
            continue;
        const Product *product = findProduct(products, line.itemId);
        if (!product) {
            throw std::runtime_error(
                QStringLiteral("O produto %1 da venda não está na lista de produtos").arg(lineName(line)).toStdString());
        }
        line.product = *product;
        nodes.push_back(det(++number, line, *product));
    }
    return nodes;
}

Json NfcService::payments(const QList<CfePayment> &payments)
{
    Json methods = Json::array();
    for (const CfePayment &payment : payments) {
        methods.push_back(node("MP", Json::array({
            leaf("cMP", payment.code),
            leaf("vMP", LineCents::text(payment.cents, 2)),
        })));
    }
    return node("pgto", std::move(methods));
}

QString NfcService::buildSaleXml(Sale &sale, const QList<Product> &products, const Company &company)
{
    checkProductLines(sale);
    Json children = Json::array({ide(company), emitter(company), dest(sale)});
    for (Json &item : buildItems(sale, products))
        children.push_back(std::move(item));
    children.push_back(total());
    children.push_back(payments(CfePayments::allocate(sale, totalCents(sale))));
    const Json infCFe = XmlParserService::node("infCFe", Json{{"versaoDadosEnt", "0.07"}}, std::move(children));
    return XmlParserService::hashToXmlString(node("CFe", infCFe));
}

QString NfcService::withoutSignature(QString xml)
{
    static const QRegularExpression signature(QStringLiteral("<signAC>[^<]*</signAC>"));
    return xml.replace(signature, QStringLiteral("<signAC>***</signAC>"));
}

QString NfcService::cancelXml(const QString &accessKey)
{
    const Company company = storedCompany();
    const Json infCFe = XmlParserService::node(
        "infCFe", Json{{"chCanc", "CFe" + utf8(accessKey)}},
        Json::array({ide(company), XmlParserService::emptyNode("emit"), XmlParserService::emptyNode("dest"),
                     XmlParserService::emptyNode("total")}));
    return XmlParserService::hashToXmlString(node("CFeCanc", infCFe));
}

Json NfcService::getInfo(const QString &cfeBase64)
{
    const auto decoded = FiscalText::fromBase64(cfeBase64);
    if (!decoded)
        throw std::runtime_error("O arquivo do CF-e não está em base64");
    const QString xml = FiscalText::fromDeviceBytes(*decoded);
    const Json document = XmlToJson::convert(xml);
    const Json &ideNode = member(member(member(document, "CFe"), "infCFe"), "ide");
    if (!ideNode.is_object())
        throw std::runtime_error("O arquivo do SAT não é um CF-e");
    return Json{
        {"xml", utf8(xml)},
        {"invoiceNumber", member(ideNode, "nCFe")},
        {"invoiceSerie", member(ideNode, "numeroCaixa")},
        {"emissionAt", utf8(QDateTime::currentDateTime().toString(Qt::ISODateWithMs))},
    };
}

FiscalAuthorization NfcService::authorization(const SatReply &reply)
{
    return FiscalAuthorization::fromCfeInfo(getInfo(reply.cfeBase64), reply.accessKey());
}
