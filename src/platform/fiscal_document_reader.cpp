/*
 * Turns one scan of a fiscal XML into a FiscalDocument. read picks the builder from the root name.
 * cfeOf and nfeOf then copy the scanned texts and refuse the document through fail when a group
 * the receipt needs is missing. They also derive what the XML does not hold directly: the CF-e QR
 * code text and each NF-e item's value. Every refusal is a FiscalDocumentError, raised only after
 * the scanner has read the whole XML.
 */
#include "platform/fiscal_document_reader.h"

#include "platform/fiscal_document_error.h"
#include "platform/fiscal_document_format.h"
#include "platform/fiscal_xml_scanner.h"
#include "platform/local_date_time.h"

#include <span>
#include <vector>

namespace {

QString orZero(const QString &value)
{
    return value.isEmpty() ? QStringLiteral("0.00") : value;
}

[[noreturn]] void fail(const std::string &message)
{
    throw FiscalDocumentError(message);
}

// CF-e: emission date and time as AAAAMMDDHHMMSS from dEmi and hEmi.
QDateTime cfeEmission(const QString &date, const QString &time)
{
    // Both parts must match their formats exactly; a text that does not gives an invalid QDate or
    // QTime to LocalDateTime::at.
    return LocalDateTime::at(QDate::fromString(date, QStringLiteral("yyyyMMdd")),
                             QTime::fromString(time, QStringLiteral("HHmmss")));
}

// Computes vProd minus vDesc plus vOutro, skipping each optional part when it is empty: 10.00 -
// 1.25 + 0.50 gives "9.25". A missing vProd, or any malformed part, throws.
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

// The members of a repeated element: none for one empty element.
template<typename Member>
std::span<const Member> members(const std::vector<Member> &list)
{
    // A list holding one empty element, such as a lone det with nothing in it, yields no members;
    // several elements are all kept, empty or not.
    if (FiscalXmlFields::isNoList(list))
        return {};
    return list;
}

FiscalDocument::Item itemOf(const FiscalXmlFields::Item &line)
{
    // A det without a prod group refuses the whole document.
    if (!line.hasProd)
        fail("item sem o grupo prod");
    return line.item;
}

QString withoutPrefix(QString id, const char *prefix)
{
    // QString::remove drops every occurrence of the prefix, so "CFe" followed by digits leaves
    // only the digits.
    return id.remove(QLatin1String(prefix));
}

FiscalDocument cfeOf(const FiscalXmlFields &f)
{
    if (!f.hasInfo)
        fail("CF-e sem o grupo infCFe");
    FiscalDocument doc;
    doc.kind = FiscalDocument::Kind::CfeSat;
    doc.model = f.model;
    doc.number = f.cfeNumber;
    doc.series = f.cashier;
    doc.satSerial = f.satSerial;
    doc.environment = f.environment;
    doc.emittedAt = cfeEmission(f.cfeDate, f.cfeTime);
    doc.accessKey = withoutPrefix(f.infoId, "CFe");
    doc.issuer = f.issuer;
    doc.recipient = f.recipient;
    doc.items.reserve(qsizetype(f.items.size()));
    for (const FiscalXmlFields::Item &line : members(f.items)) {
        FiscalDocument::Item item = itemOf(line);
        item.value = line.cfeValue;
        doc.items.append(std::move(item));
    }
    doc.totals.products = f.products;
    // When DescAcrEntr is present its vDescSubtot is used, and an empty one gives "0.00" without
    // falling back to vDesc.
    doc.totals.discount = orZero(f.hasSubtotalAdjust ? f.subtotalDiscount : f.discount);
    doc.totals.surcharge = f.surcharge;
    doc.totals.paid = orZero(f.cfePaid);
    doc.totals.taxes = f.cfeTaxes;
    doc.hasPayments = f.hasPgto;
    // Payments and change are read only from a pgto group; without one, hasPayments is false and
    // both stay empty.
    if (f.hasPgto) {
        for (const FiscalXmlFields::Payment &payment : members(f.cfePayments))
            doc.payments.append(payment.payment);
        doc.change = f.cfeChange;
    }
    doc.additionalInfo = f.additionalInfo;
    if (f.qrSignature.size() < 50)
        fail("CF-e sem assinaturaQRCODE válida");
    // Standard CF-e QR code: key | emission | total | consumer | signature.
    const QString consumer = doc.recipient.cpf.isEmpty() ? doc.recipient.cnpj : doc.recipient.cpf;
    // cfePaid goes in as written, not through orZero. Date and time are joined as dEmi followed by
    // hEmi, and the consumer is the CPF, else the CNPJ, else empty.
    doc.qrCode = QStringList{doc.accessKey, f.cfeDate + f.cfeTime, f.cfePaid, consumer, f.qrSignature}
                     .join(QLatin1Char('|'));
    return doc;
}

FiscalDocument nfeOf(const FiscalXmlFields &f)
{
    if (!f.hasInfo)
        fail("NF-e sem o grupo infNFe");
    FiscalDocument doc;
    doc.model = f.model;
    // Any model other than "55", including an empty one, is taken as NFC-e.
    doc.kind = doc.model == QLatin1String("55") ? FiscalDocument::Kind::Nfe : FiscalDocument::Kind::Nfce;
    doc.number = f.nfeNumber;
    doc.series = f.series;
    doc.environment = f.environment;
    // An ISO text with an offset is converted to local time; text that does not parse gives an
    // invalid QDateTime.
    doc.emittedAt = QDateTime::fromString(f.nfeEmission, Qt::ISODate).toLocalTime();
    doc.accessKey = withoutPrefix(f.infoId, "NFe");
    doc.issuer = f.issuer;
    doc.recipient = f.recipient;
    doc.items.reserve(qsizetype(f.items.size()));
    for (const FiscalXmlFields::Item &line : members(f.items)) {
        FiscalDocument::Item item = itemOf(line);
        item.value = nfeItemValue(item);
        doc.items.append(std::move(item));
    }
    doc.totals.products = f.products;
    doc.totals.discount = orZero(f.discount);
    doc.totals.surcharge = f.surcharge;
    doc.totals.paid = orZero(f.nfePaid);
    doc.totals.taxes = f.nfeTaxes;
    doc.hasPayments = f.hasPag;
    // Groups are taken in order. Within a group, detPag members win over a tPag written directly
    // in pag, and a group with neither adds no payment.
    for (const FiscalXmlFields::PaymentGroup &group : f.paymentGroups) {
        if (group.hasDetails) {
            for (const FiscalXmlFields::Payment &payment : members(group.details))
                doc.payments.append(payment.payment);
        } else if (group.hasCode) {
            doc.payments.append(group.direct);
        }
        // The first non-empty vTroco across the groups is kept.
        if (doc.change.isEmpty())
            doc.change = group.change;
    }
    doc.additionalInfo = f.additionalInfo;
    doc.qrCode = f.qrCode.trimmed();
    doc.consultationUrl = f.consultationUrl.trimmed();
    doc.protocol = f.protocol;
    return doc;
}

} // namespace

FiscalDocument FiscalDocumentReader::read(const QString &xml)
{
    const FiscalXmlFields fields = FiscalXmlScanner::scan(xml);
    const QString &root = fields.rootName;
    if (root == u"CFe")
        return cfeOf(fields);
    if (root == u"NFe")
        return nfeOf(fields);
    // An nfeProc whose NFe is missing is refused; its protNFe alone is not enough.
    if (root == u"nfeProc") {
        if (!fields.hasNfe)
            fail("nfeProc sem o grupo NFe");
        return nfeOf(fields);
    }
    // Any other root, including a well-formed XML of another kind, is refused with its name in the
    // message.
    fail("o XML não é um documento fiscal (elemento raiz " + root.toStdString() + ")");
}
