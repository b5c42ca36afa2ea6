#include "platform/fiscal_document_reader.h"

#include <nlohmann/json.hpp>

#include "platform/fiscal_document_error.h"
#include "platform/fiscal_document_format.h"
#include "platform/local_date_time.h"
#include "platform/xml_to_json.h"

#include <initializer_list>
#include <vector>

namespace {

const Json *child(const Json *node, const char *key)
{
    if (!node || !node->is_object())
        return nullptr;
    const auto it = node->find(key);
    return it == node->end() ? nullptr : &*it;
}

const Json *path(const Json *node, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        node = child(node, key);
    return node;
}

// The text of an element: its string, or the "value" of an element with attributes.
QString text(const Json *node)
{
    if (!node)
        return {};
    if (node->is_string())
        return QString::fromStdString(node->get<std::string>());
    if (node->is_object())
        return text(child(node, "value"));
    return {};
}

QString text(const Json *node, std::initializer_list<const char *> keys)
{
    return text(path(node, keys));
}

// A repeated element as a list: none, one or many.
std::vector<const Json *> members(const Json *node)
{
    std::vector<const Json *> out;
    if (!node || node->is_null())
        return out;
    if (node->is_array()) {
        for (const Json &member : *node)
            out.push_back(&member);
    } else {
        out.push_back(node);
    }
    return out;
}

QString orZero(const QString &value)
{
    return value.isEmpty() ? QStringLiteral("0.00") : value;
}

[[noreturn]] void fail(const std::string &message)
{
    throw FiscalDocumentError(message);
}

FiscalDocument::Issuer readIssuer(const Json *emitter, const char *addressKey)
{
    FiscalDocument::Issuer issuer;
    issuer.name = text(emitter, {"xNome"});
    issuer.tradeName = text(emitter, {"xFant"});
    issuer.cnpj = text(emitter, {"CNPJ"});
    issuer.stateRegistration = text(emitter, {"IE"});
    issuer.municipalRegistration = text(emitter, {"IM"});
    const Json *address = child(emitter, addressKey);
    issuer.address.street = text(address, {"xLgr"});
    issuer.address.number = text(address, {"nro"});
    issuer.address.complement = text(address, {"xCpl"});
    issuer.address.district = text(address, {"xBairro"});
    issuer.address.city = text(address, {"xMun"});
    issuer.address.state = text(address, {"UF"});
    issuer.address.postalCode = text(address, {"CEP"});
    issuer.address.phone = text(address, {"fone"});
    return issuer;
}

FiscalDocument::Recipient readRecipient(const Json *dest)
{
    return {text(dest, {"CPF"}), text(dest, {"CNPJ"}), text(dest, {"xNome"})};
}

FiscalDocument::Item readItem(const Json *det)
{
    const Json *prod = child(det, "prod");
    if (!prod)
        fail("item sem o grupo prod");
    FiscalDocument::Item item;
    item.number = text(det, {"_nItem"});
    item.code = text(prod, {"cProd"});
    item.name = text(prod, {"xProd"});
    item.unit = text(prod, {"uCom"});
    item.quantity = text(prod, {"qCom"});
    item.unitPrice = text(prod, {"vUnCom"});
    item.grossValue = text(prod, {"vProd"});
    item.discount = text(prod, {"vDesc"});
    item.surcharge = text(prod, {"vOutro"});
    return item;
}

QString keyFromId(const Json *infoNode, const char *prefix)
{
    QString id = text(infoNode, {"_Id"});
    return id.remove(QLatin1String(prefix));
}

// CF-e: emission date and time as AAAAMMDDHHMMSS from dEmi and hEmi.
QDateTime cfeEmission(const QString &date, const QString &time)
{
    return LocalDateTime::at(QDate::fromString(date, QStringLiteral("yyyyMMdd")),
                             QTime::fromString(time, QStringLiteral("HHmmss")));
}

FiscalDocument readCfe(const Json &root)
{
    const Json *inf = child(&root, "infCFe");
    if (!inf || !inf->is_object())
        fail("CF-e sem o grupo infCFe");
    const Json *ide = child(inf, "ide");
    const Json *total = child(inf, "total");

    FiscalDocument doc;
    doc.kind = FiscalDocument::Kind::CfeSat;
    doc.model = text(ide, {"mod"});
    doc.number = text(ide, {"nCFe"});
    doc.series = text(ide, {"numeroCaixa"});
    doc.satSerial = text(ide, {"nserieSAT"});
    doc.environment = text(ide, {"tpAmb"});
    const QString date = text(ide, {"dEmi"});
    const QString time = text(ide, {"hEmi"});
    doc.emittedAt = cfeEmission(date, time);
    doc.accessKey = keyFromId(inf, "CFe");

    doc.issuer = readIssuer(child(inf, "emit"), "enderEmit");
    doc.recipient = readRecipient(child(inf, "dest"));
    for (const Json *det : members(child(inf, "det"))) {
        FiscalDocument::Item item = readItem(det);
        item.value = text(det, {"prod", "vItem"});
        doc.items.append(item);
    }

    const Json *icms = child(total, "ICMSTot");
    doc.totals.products = text(icms, {"vProd"});
    const Json *subtotalAdjust = child(total, "DescAcrEntr");
    doc.totals.discount = orZero(subtotalAdjust ? text(subtotalAdjust, {"vDescSubtot"}) : text(icms, {"vDesc"}));
    doc.totals.surcharge = text(icms, {"vOutro"});
    doc.totals.paid = orZero(text(total, {"vCFe"}));
    doc.totals.taxes = text(total, {"vCFeLei12741"});

    const Json *pgto = child(inf, "pgto");
    doc.hasPayments = pgto != nullptr;
    for (const Json *mp : members(child(pgto, "MP")))
        doc.payments.append({text(mp, {"cMP"}), text(mp, {"vMP"})});
    doc.change = text(pgto, {"vTroco"});

    doc.additionalInfo = text(inf, {"infAdic", "infCpl"});

    const QString signature = text(ide, {"assinaturaQRCODE"});
    if (signature.size() < 50)
        fail("CF-e sem assinaturaQRCODE válida");
    // Standard CF-e QR code: key | emission | total | consumer | signature.
    const QString consumer = doc.recipient.cpf.isEmpty() ? doc.recipient.cnpj : doc.recipient.cpf;
    doc.qrCode = QStringList{doc.accessKey, date + time, text(total, {"vCFe"}), consumer, signature}
                     .join(QLatin1Char('|'));
    return doc;
}

std::vector<FiscalDocument::Payment> readNfePayments(const Json *pag)
{
    std::vector<FiscalDocument::Payment> out;
    for (const Json *group : members(pag)) {
        const Json *details = child(group, "detPag");
        if (details) {
            for (const Json *detail : members(details))
                out.push_back({text(detail, {"tPag"}), text(detail, {"vPag"})});
        } else if (child(group, "tPag")) {
            out.push_back({text(group, {"tPag"}), text(group, {"vPag"})});
        }
    }
    return out;
}

QString nfeItemValue(const FiscalDocument::Item &item)
{
    if (item.grossValue.isEmpty())
        fail("item " + item.number.toStdString() + " sem vProd");
    double value = FiscalDocumentFormat::decimal(item.grossValue);
    if (!item.discount.isEmpty())
        value -= FiscalDocumentFormat::decimal(item.discount);
    if (!item.surcharge.isEmpty())
        value += FiscalDocumentFormat::decimal(item.surcharge);
    return FiscalDocumentFormat::fixed2(value);
}

FiscalDocument readNfe(const Json &nfe, const Json *protocol)
{
    const Json *inf = child(&nfe, "infNFe");
    if (!inf || !inf->is_object())
        fail("NF-e sem o grupo infNFe");
    const Json *ide = child(inf, "ide");
    const Json *icms = path(inf, {"total", "ICMSTot"});

    FiscalDocument doc;
    doc.model = text(ide, {"mod"});
    doc.kind = doc.model == QLatin1String("55") ? FiscalDocument::Kind::Nfe : FiscalDocument::Kind::Nfce;
    doc.number = text(ide, {"nNF"});
    doc.series = text(ide, {"serie"});
    doc.environment = text(ide, {"tpAmb"});
    doc.emittedAt = QDateTime::fromString(text(ide, {"dhEmi"}), Qt::ISODate).toLocalTime();
    doc.accessKey = keyFromId(inf, "NFe");

    doc.issuer = readIssuer(child(inf, "emit"), "enderEmit");
    doc.recipient = readRecipient(child(inf, "dest"));
    for (const Json *det : members(child(inf, "det"))) {
        FiscalDocument::Item item = readItem(det);
        item.value = nfeItemValue(item);
        doc.items.append(item);
    }

    doc.totals.products = text(icms, {"vProd"});
    doc.totals.discount = orZero(text(icms, {"vDesc"}));
    doc.totals.surcharge = text(icms, {"vOutro"});
    doc.totals.paid = orZero(text(icms, {"vNF"}));
    doc.totals.taxes = text(icms, {"vTotTrib"});

    const Json *pag = child(inf, "pag");
    doc.hasPayments = pag != nullptr;
    for (const auto &payment : readNfePayments(pag))
        doc.payments.append(payment);
    for (const Json *group : members(pag)) {
        if (doc.change.isEmpty())
            doc.change = text(group, {"vTroco"});
    }

    doc.additionalInfo = text(inf, {"infAdic", "infCpl"});

    const Json *supl = child(&nfe, "infNFeSupl");
    doc.qrCode = text(supl, {"qrCode"}).trimmed();
    doc.consultationUrl = text(supl, {"urlChave"}).trimmed();

    const Json *infProt = child(protocol, "infProt");
    doc.protocol.number = text(infProt, {"nProt"});
    doc.protocol.receivedAt = text(infProt, {"dhRecbto"});
    doc.protocol.status = text(infProt, {"cStat"});
    doc.protocol.reason = text(infProt, {"xMotivo"});
    return doc;
}

} // namespace

FiscalDocument FiscalDocumentReader::read(const QString &xml)
{
    return fromJson(XmlToJson::convert(xml, true));
}

FiscalDocument FiscalDocumentReader::fromJson(const Json &converted)
{
    if (!converted.is_object() || converted.size() != 1)
        fail("o XML não é um documento fiscal");
    const std::string &rootName = converted.begin().key();
    const Json &root = converted.begin().value();
    if (rootName == "CFe")
        return readCfe(root);
    if (rootName == "NFe")
        return readNfe(root, nullptr);
    if (rootName == "nfeProc") {
        const Json *nfe = child(&root, "NFe");
        if (!nfe)
            fail("nfeProc sem o grupo NFe");
        return readNfe(*nfe, child(&root, "protNFe"));
    }
    fail("o XML não é um documento fiscal (elemento raiz " + rootName + ")");
}
