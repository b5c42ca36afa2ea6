#include "services/nfc_service.h"

#include <QDateTime>
#include <QRegularExpression>

#include <stdexcept>

#include "platform/local_store.h"
#include "platform/settings.h"
#include "platform/xml_to_json.h"
#include "services/api_service.h"
#include "services/fiscal_text.h"
#include "services/xml_parser_service.h"

namespace {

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
    return Json{{"name", name}, {"text", std::move(text)}};
}

Json parent(const char *name, Json children)
{
    return Json{{"name", name}, {"children", std::move(children)}};
}

Json empty(const char *name)
{
    return Json{{"name", name}};
}

QString digitsOf(const QString &text)
{
    return FiscalText::digitsOf(text);
}

std::string digitsOf(const std::optional<QString> &text)
{
    return text ? utf8(digitsOf(*text)) : std::string();
}

std::string fixed(double value, int decimals)
{
    return FiscalText::fixed(value, decimals);
}

bool isProduction(const Company &company)
{
    return company.envId == 1;
}

Json ide(const Company &company)
{
    const Settings &settings = Settings::instance();
    const bool production = isProduction(company);
    return parent("ide", Json::array({
        leaf("CNPJ", utf8(production ? settings.satSoftwareHouseCnpj : settings.satTestSoftwareHouseCnpj)),
        leaf("signAC", production ? utf8(company.satSignAc) : utf8(settings.satTestSignAc)),
        leaf("numeroCaixa", "001"),
    }));
}

Json emitter(const Company &company)
{
    const Settings &settings = Settings::instance();
    const bool production = isProduction(company);
    return parent("emit", Json::array({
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
    const QString digits = sale.customerTaxId ? digitsOf(*sale.customerTaxId) : QString();
    if (digits.size() != 11 && digits.size() != 14)
        return parent("dest", Json::array({leaf("CPF", "")}));
    Json children = Json::array({leaf(digits.size() == 11 ? "CPF" : "CNPJ", utf8(digits))});
    const QString name = sale.customerName.value_or(QString()).toUpper();
    // The layout does not take an empty name; without one the element is left out.
    if (!name.isEmpty())
        children.push_back(leaf("xNome", utf8(name)));
    return parent("dest", std::move(children));
}

Json det(int number, const SaleItem &line, const Product &product)
{
    Json prod = parent("prod", Json::array({
        leaf("cProd", line.itemId ? std::to_string(*line.itemId) : std::string()),
        leaf("xProd", utf8(line.itemName)),
        leaf("NCM", utf8(product.ncm)),
        leaf("CFOP", utf8(product.cfop)),
        leaf("uCom", utf8(product.unit)),
        leaf("qCom", fixed(line.quantity, 4)),
        leaf("vUnCom", fixed(line.price, 2)),
        leaf("indRegra", "A"),
        leaf("vDesc", fixed(line.discount, 2)),
        leaf("vOutro", "0.00"),
    }));
    Json imposto = parent("imposto", Json::array({
        leaf("vItem12741", "0.00"),
        parent("ICMS", parent("ICMSSN102", Json::array({
            leaf("Orig", product.originId ? std::to_string(*product.originId) : std::string()),
            leaf("CSOSN", utf8(product.csosn)),
        }))),
        parent("PIS", parent("PISNT", leaf("CST", utf8(product.pis)))),
        parent("COFINS", parent("COFINSNT", leaf("CST", utf8(product.cofins)))),
    }));
    return Json{{"name", "det"}, {"attrs", {{"nItem", number}}}, {"children", Json::array({prod, imposto})}};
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

std::string paymentCode(const std::optional<QString> &code)
{
    if (!code)
        return std::string();
    return code->size() < 2 ? "0" + utf8(*code) : utf8(*code);
}

Json total()
{
    return parent("total", Json::array({leaf("vCFeLei12741", "0.00")}));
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

Company NfcService::storedCompany()
{
    const Json stored = LocalStore::instance().read(QStringLiteral("company"));
    return stored.is_null() ? Company() : Company::fromJson(stored);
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
        if (line.itemType != QStringLiteral("Product"))
            continue;
        const Product *product = findProduct(products, line.itemId);
        if (!product) {
            const QString id = line.itemId ? QString::number(*line.itemId) : QStringLiteral("sem código");
            throw std::runtime_error(QStringLiteral("O produto %1 (%2) da venda não está na lista de produtos")
                                         .arg(id, line.itemName.value_or(QString()))
                                         .toStdString());
        }
        line.product = *product;
        nodes.push_back(det(++number, line, *product));
    }
    return nodes;
}

Json NfcService::payments(const QList<SalePayment> &payments)
{
    Json methods = Json::array();
    for (const SalePayment &payment : payments) {
        methods.push_back(parent("MP", Json::array({
            leaf("cMP", paymentCode(payment.sefazID())),
            leaf("vMP", fixed(payment.amount(), 2)),
        })));
    }
    return parent("pgto", std::move(methods));
}

QString NfcService::buildSaleXml(Sale &sale, const QList<Product> &products, const Company &company)
{
    Json children = Json::array({ide(company), emitter(company), dest(sale)});
    for (Json &node : buildItems(sale, products))
        children.push_back(std::move(node));
    children.push_back(total());
    children.push_back(payments(sale.salePayments));
    const Json infCFe{{"name", "infCFe"}, {"attrs", {{"versaoDadosEnt", "0.07"}}}, {"children", std::move(children)}};
    return XmlParserService::hashToXmlString(parent("CFe", infCFe));
}

QString NfcService::cancelXml(const QString &accessKey)
{
    const Company company = storedCompany();
    const Json infCFe{{"name", "infCFe"},
                      {"attrs", {{"chCanc", "CFe" + utf8(accessKey)}}},
                      {"children", Json::array({ide(company), empty("emit"), empty("dest"), empty("total")})}};
    return XmlParserService::hashToXmlString(parent("CFeCanc", infCFe));
}

Json NfcService::getInfo(const QString &cfeBase64)
{
    QByteArray encoded = cfeBase64.toLatin1();
    encoded.replace('\n', QByteArray()).replace('\r', QByteArray());
    const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || cfeBase64.isEmpty())
        throw std::runtime_error("O arquivo do CF-e não está em base64");
    const QString xml = QString::fromUtf8(*decoded);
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
