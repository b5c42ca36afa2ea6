/*
 * Builds the XML text of a receipt without fiscal value, rooted at "Cupom", from a Sale and a
 * Company. Each helper in the anonymous namespace returns one JSON node made through
 * XmlParserService::leaf or node. buildSaleXml puts them under infCFe in a fixed order (emit,
 * dest, one det per sale line, total, pgto) and then serialises the tree with hashToXmlString.
 * saleXml first reads the working company from the Session and throws when there is none, while
 * items and payments return single parts of the same tree.
 */
#include "services/cupom_service.h"
#include "services/session.h"
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "platform/local_store.h"
#include "platform/settings.h"
#include "services/fiscal_text.h"
#include "services/xml_parser_service.h"

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

std::string utf8(const std::optional<QString> &text)
{
    return text ? utf8(*text) : std::string();
}

Json leaf(const char *name, Json text)
{
    return XmlParserService::leaf(name, std::move(text));
}

Json parent(const char *name, Json children)
{
    return XmlParserService::node(name, std::move(children));
}

Json emitter(const Company &company)
{
    const Settings &settings = Settings::instance();
    // An envId of 1 is taken as production: only then do the company's own digits and name go in,
    // and otherwise the test CNPJ and IE from Settings and a fixed placeholder name are used.
    const bool production = company.envId == 1;
    return parent("emit", Json::array({
        leaf("CNPJ", production ? utf8(FiscalText::digitsOf(company.federalTaxId.value_or(QString())))
                                : utf8(settings.satTestEmitterCnpj)),
        leaf("IE", production ? utf8(FiscalText::digitsOf(company.stateTaxId.value_or(QString())))
                              : utf8(settings.satTestEmitterIe)),
        leaf("company", production ? utf8(company.name) : std::string("NOME DA SUA EMPRESA")),
        leaf("cRegTribISSQN", "1"),
        leaf("indRatISSQN", "N"),
    }));
}

// The recipient by the number of digits of the tax id: 11 a CPF, 14 a CNPJ;
// anything else is a sale without recipient.
Json recipient(const Sale &sale)
{
    const QString digits = FiscalText::digitsOf(sale.customerTaxId.value_or(QString()));
    // An absent tax id or one with, say, 10 digits still yields a dest node, holding only an empty
    // CPF leaf.
    if (digits.size() != 11 && digits.size() != 14)
        return parent("dest", Json::array({ leaf("CPF", "") }));
    return parent("dest", Json::array({
        leaf(digits.size() == 11 ? "CPF" : "CNPJ", utf8(digits)),
        leaf("xNome", utf8(sale.customerName.value_or(QString()).toUpper())),
    }));
}

Json det(int number, const SaleItem &line)
{
    Json prod = parent("prod", Json::array({
        leaf("cProd", line.itemId ? std::to_string(*line.itemId) : std::string()),
        leaf("xProd", utf8(line.itemName)),
        leaf("qCom", FiscalText::fixed(line.quantity, 4)),
        leaf("vUnCom", FiscalText::fixed(line.price, 2)),
        leaf("indRegra", "A"),
        leaf("vDesc", FiscalText::fixed(line.discount, 2)),
        leaf("vOutro", "0.00"),
        // The line's subtotal is its value with the discount already taken off.
        leaf("vItem", FiscalText::fixed(line.subtotal, 2)),
    }));
    // nItem is an attribute of det; buildItems passes numbers starting at 1.
    return XmlParserService::node("det", Json { { "nItem", number } }, std::move(prod));
}

Json total(const Sale &sale)
{
    return parent("total", Json::array({
        leaf("vProd", sale.subtotal),
        leaf("vDesc", sale.discount),
        leaf("vNF", sale.total),
    }));
}

std::string methodName(const SalePayment &payment)
{
    const std::optional<QString> name = payment.paymentMethodName();
    if (!name)
        return {};
    // An absent name gives an empty cMP, and a name shorter than two characters (for example "X"
    // or "") becomes "Outros".
    return name->size() < 2 ? std::string("Outros") : utf8(*name);
}

Company storedCompany()
{
    const std::optional<Company> company = Session::instance().workingCompany();
    // Thrown before any node is built, so saleXml produces nothing for a session without a
    // company.
    if (!company)
        throw std::runtime_error("Nenhuma empresa armazenada para o cupom.");
    return *company;
}

}

QCoro::Task<QString> cupomService::saleXml(Sale sale)
{
    const Company company = storedCompany();
    co_return buildSaleXml(sale, company);
}

QCoro::Task<Json> cupomService::items(Sale sale)
{
    co_return buildItems(sale);
}

Json cupomService::payments(const QList<SalePayment> &payments)
{
    Json mps = Json::array();
    // One MP per payment, in list order; an empty list still yields an empty pgto node.
    for (const SalePayment &payment : payments)
        mps.push_back(parent("MP", Json::array({
            leaf("cMP", methodName(payment)),
            leaf("vMP", FiscalText::fixed(payment.amount(), 2)),
        })));
    return parent("pgto", std::move(mps));
}

Json cupomService::buildItems(const Sale &sale)
{
    Json dets = Json::array();
    int number = 0;
    // Every sale line is included whatever its item type, numbered 1, 2, 3 through the
    // pre-increment.
    for (const SaleItem &line : sale.saleItems)
        dets.push_back(det(++number, line));
    return dets;
}

QString cupomService::buildSaleXml(const Sale &sale, const Company &company)
{
    Json children = Json::array({ emitter(company), recipient(sale) });
    // The det nodes are moved in after emit and dest, which gives the order emit, dest, det…,
    // total, pgto.
    for (Json &node : buildItems(sale))
        children.push_back(std::move(node));
    children.push_back(total(sale));
    children.push_back(payments(sale.salePayments));
    // The data version "0.07" is written as an attribute of infCFe.
    const Json infCFe = XmlParserService::node("infCFe", Json { { "versaoDadosEnt", "0.07" } }, std::move(children));
    return XmlParserService::hashToXmlString(parent("Cupom", infCFe));
}
