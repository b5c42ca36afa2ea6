#include "services/nfc_service.h"
#include "services/session.h"
#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/line_cents.h"
#include "platform/local_store.h"
#include "platform/settings.h"
#include "platform/xml_to_json.h"
#include "services/api_service.h"
#include "services/cfe_payments.h"
#include "services/fiscal_text.h"
#include "services/xml_parser_service.h"
#include "services/xml_text_writer.h"

using namespace Qt::StringLiterals;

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

QStringView view(const std::optional<QString> &text)
{
    return text ? QStringView(*text) : QStringView();
}

QString digitText(const std::optional<QString> &text)
{
    return text ? FiscalText::digitsOf(*text) : QString();
}

QString numberText(const std::optional<qint64> &number)
{
    return number ? QString::number(*number) : QString();
}

// A name as the layout takes it: no control characters (the writer would drop
// them after the length was counted), no surrounding blanks, cut at the limit.
QString layoutName(const QString &name, qsizetype limit)
{
    // Printable ASCII within the limit, with no blank at either end, is in form already.
    if (name.size() <= limit && !name.isEmpty() && name.front() != u' ' && name.back() != u' '
        && std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; }))
        return name;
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

void writeIde(XmlTextWriter &xml, const Company &company)
{
    const Settings &settings = Settings::instance();
    const bool production = isProduction(company);
    if (!NfcService::hasSoftwareHouse(company))
        throw std::runtime_error(NfcService::kNoSoftwareHouse);
    xml.start("ide"_L1);
    xml.leaf("CNPJ"_L1, production ? settings.satSoftwareHouseCnpj : settings.satTestSoftwareHouseCnpj);
    xml.leaf("signAC"_L1, production ? view(company.satSignAc) : QStringView(settings.satTestSignAc));
    xml.leaf("numeroCaixa"_L1, u"001");
    xml.end();
}

void writeEmitter(XmlTextWriter &xml, const Company &company)
{
    const Settings &settings = Settings::instance();
    const bool production = isProduction(company);
    xml.start("emit"_L1);
    xml.leaf("CNPJ"_L1, production ? digitText(company.federalTaxId) : settings.satTestEmitterCnpj);
    xml.leaf("IE"_L1, production ? digitText(company.stateTaxId) : settings.satTestEmitterIe);
    xml.leaf("cRegTribISSQN"_L1, u"1");
    xml.leaf("indRatISSQN"_L1, u"N");
    xml.end();
}

// The recipient by the number of digits of the tax id: 11 a CPF, 14 a CNPJ;
// anything else is a sale without recipient.
void writeDest(XmlTextWriter &xml, const Sale &sale)
{
    const QString digits = FiscalText::digitsOf(sale.customerTaxId.value_or(QString()));
    xml.start("dest"_L1);
    if (digits.size() != 11 && digits.size() != 14) {
        xml.leaf("CPF"_L1, QStringView());
        xml.end();
        return;
    }
    xml.leaf(digits.size() == 11 ? "CPF"_L1 : "CNPJ"_L1, digits);
    // Upper-casing may lengthen a name ("ß" becomes "SS"), so it comes before the cut.
    const QString name = layoutName(sale.customerName.value_or(QString()).toUpper(), kRecipientNameLength);
    // The layout takes no name shorter than two characters; without one the element is left out.
    if (name.toUcs4().size() >= kRecipientNameMinimum)
        xml.leaf("xNome"_L1, name);
    xml.end();
}

QString productNameText(const SaleItem &line)
{
    const QString name = layoutName(line.itemName.value_or(QString()), kProductNameLength);
    return name.isEmpty() ? numberText(line.itemId) : name;
}

std::string itemCode(const SaleItem &line)
{
    return utf8(numberText(line.itemId));
}

std::string productName(const SaleItem &line)
{
    return utf8(productNameText(line));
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

// A line sold for less than its quantity times its price (a component of a
// combo carries the catalogue price and its share of the combo as subtotal)
// declares the difference as discount, so the document is worth what was
// charged. A device refuses a discount above the line's value: such a line
// has no units.
std::optional<LineUnits> lineUnits(const SaleItem &line)
{
    const auto thousandths = LineCents::thousandths(line.quantity);
    const auto price = LineCents::cents(line.price);
    const auto discount = LineCents::cents(line.discount > 0 ? line.discount : 0.0);
    const auto subtotal = LineCents::cents(line.subtotal);
    const auto gross = thousandths && price ? LineCents::product(*thousandths, *price) : std::nullopt;
    if (!gross || !discount || !subtotal)
        return std::nullopt;
    const std::int64_t declared = std::max(*discount, *gross - *subtotal);
    if (declared > *gross)
        return std::nullopt;
    return LineUnits{*thousandths, *price, declared, *gross};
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

Json det(int number, const SaleItem &line, const Product &product, const LineUnits &units)
{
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

// A product line of the document: the sale's line, its units (none when out
// of bounds) and, once found, its product.
struct ProductLine
{
    SaleItem *item = nullptr;
    std::optional<LineUnits> units;
    const Product *product = nullptr;
};

// The text of det() written straight into the document, its neighbouring
// tags joined.
void writeDet(XmlTextWriter &xml, int number, const ProductLine &line)
{
    const LineUnits units = line.units.value_or(LineUnits());
    const SaleItem &item = *line.item;
    const Product &product = *line.product;
    xml.markup("<det nItem=\"");
    xml.number(number);
    xml.markup("\"><prod><cProd>");
    if (item.itemId)
        xml.number(*item.itemId);
    xml.markup("</cProd><xProd>");
    xml.text(productNameText(item));
    xml.markup("</xProd><NCM>");
    xml.text(view(product.ncm));
    xml.markup("</NCM><CFOP>");
    xml.text(view(product.cfop));
    xml.markup("</CFOP><uCom>");
    xml.text(view(product.unit));
    xml.markup("</uCom><qCom>");
    xml.fixed(units.thousandths * 10, 4);
    xml.markup("</qCom><vUnCom>");
    xml.fixed(units.priceCents, 2);
    xml.markup("</vUnCom><indRegra>A</indRegra><vDesc>");
    xml.fixed(units.discountCents, 2);
    xml.markup("</vDesc><vOutro>0.00</vOutro></prod><imposto><vItem12741>0.00</vItem12741><ICMS><ICMSSN102><Orig>");
    if (product.originId)
        xml.number(*product.originId);
    xml.markup("</Orig><CSOSN>");
    xml.text(view(product.csosn));
    xml.markup("</CSOSN></ICMSSN102></ICMS><PIS><PISNT><CST>");
    xml.text(view(product.pis));
    xml.markup("</CST></PISNT></PIS><COFINS><COFINSNT><CST>");
    xml.text(view(product.cofins));
    xml.markup("</CST></COFINSNT></COFINS></imposto></det>");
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

// The product lines of the sale, in order, each with its units.
std::vector<ProductLine> productLines(Sale &sale)
{
    std::vector<ProductLine> lines;
    lines.reserve(std::size_t(sale.saleItems.size()));
    for (SaleItem &line : sale.saleItems) {
        if (isProductLine(line))
            lines.push_back({&line, lineUnits(line), nullptr});
    }
    return lines;
}

// Sales that no valid document can describe are refused before the device.
void checkProductLines(const std::vector<ProductLine> &lines)
{
    for (const ProductLine &line : lines) {
        if (line.item->quantity < 0 || line.item->price < 0) {
            throw std::runtime_error(
                QStringLiteral("O produto %1 tem quantidade ou preço negativo; o CF-e não foi enviado ao SAT")
                    .arg(lineName(*line.item))
                    .toStdString());
        }
        if (!line.units) {
            throw std::runtime_error(
                QStringLiteral("O produto %1 tem quantidade, preço ou desconto fora dos limites; o CF-e não foi enviado ao SAT")
                    .arg(lineName(*line.item))
                    .toStdString());
        }
    }
    if (lines.empty())
        throw std::runtime_error("A venda não tem produtos; o CF-e não foi enviado ao SAT");
    if (qsizetype(lines.size()) > kMaxProductLines)
        throw std::runtime_error("A venda tem mais de 500 produtos; o CF-e não foi enviado ao SAT");
}

// Each line's product, found by id in the list (the first product of that
// id), attached to the line and kept beside the sale, in the lines' order. A
// line whose product is not in the list fails.
void attachProducts(Sale &sale, std::vector<ProductLine> &lines, const QList<Product> &products)
{
    sale.cfeProducts.clear();
    QHash<qint64, const Product *> byId;
    byId.reserve(products.size());
    for (const Product &product : products) {
        if (product.id && !byId.contains(*product.id))
            byId.insert(*product.id, &product);
    }
    for (ProductLine &line : lines) {
        line.product = line.item->itemId ? byId.value(*line.item->itemId, nullptr) : nullptr;
        if (!line.product) {
            throw std::runtime_error(
                QStringLiteral("O produto %1 da venda não está na lista de produtos").arg(lineName(*line.item)).toStdString());
        }
        sale.cfeProducts.append(*line.product);
    }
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

void writeTotal(XmlTextWriter &xml)
{
    xml.start("total"_L1);
    xml.leaf("vCFeLei12741"_L1, u"0.00");
    xml.end();
}

void writePayments(XmlTextWriter &xml, const QList<CfePayment> &payments)
{
    xml.start("pgto"_L1);
    for (const CfePayment &payment : payments) {
        xml.start("MP"_L1);
        xml.leaf("cMP"_L1, payment.code);
        xml.leaf("vMP"_L1, LineCents::text(payment.cents, 2));
        xml.end();
    }
    xml.end();
}

// Characters of a product line of the document, for the buffer's reserve.
constexpr qsizetype kLineSizeHint = 560;
constexpr qsizetype kDocumentSizeHint = 900;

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
    std::vector<ProductLine> lines = productLines(sale);
    attachProducts(sale, lines, products);
    Json nodes = Json::array();
    int number = 0;
    for (const ProductLine &line : lines)
        nodes.push_back(det(++number, *line.item, *line.product, line.units.value_or(LineUnits())));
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
    std::vector<ProductLine> lines = productLines(sale);
    checkProductLines(lines);
    XmlTextWriter xml(kDocumentSizeHint + kLineSizeHint * sale.saleItems.size());
    xml.start("CFe"_L1);
    xml.start("infCFe"_L1, "versaoDadosEnt"_L1, u"0.07");
    writeIde(xml, company);
    writeEmitter(xml, company);
    writeDest(xml, sale);
    attachProducts(sale, lines, products);
    int number = 0;
    qint64 total = 0;
    for (const ProductLine &line : lines) {
        writeDet(xml, ++number, line);
        total += line.units->grossCents - line.units->discountCents;
    }
    writeTotal(xml);
    writePayments(xml, CfePayments::allocate(sale, total));
    xml.end();
    xml.end();
    return xml.take();
}

QString NfcService::withoutSignature(QString xml)
{
    static const QRegularExpression signature(QStringLiteral("<signAC>[^<]*</signAC>"));
    return xml.replace(signature, QStringLiteral("<signAC>***</signAC>"));
}

QString NfcService::cancelXml(const QString &accessKey)
{
    const Company company = storedCompany();
    XmlTextWriter xml(kDocumentSizeHint);
    xml.start("CFeCanc"_L1);
    xml.start("infCFe"_L1, "chCanc"_L1, QStringLiteral("CFe") + accessKey);
    writeIde(xml, company);
    for (const QLatin1StringView empty : {"emit"_L1, "dest"_L1, "total"_L1}) {
        xml.start(empty);
        xml.end();
    }
    xml.end();
    xml.end();
    return xml.take();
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

QString NfcService::emitterCnpj(const Company &company)
{
    return isProduction(company) ? digitText(company.federalTaxId) : Settings::instance().satTestEmitterCnpj;
}

qint64 NfcService::documentTotalCents(const Sale &sale)
{
    return totalCents(sale);
}
