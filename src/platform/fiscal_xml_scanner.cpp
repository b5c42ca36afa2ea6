/*
 * Fills a FiscalXmlFields in one streaming pass. scan keeps a stack of ScanElement, one per open
 * element. Scan::open gives each new element a group from its parent's group and its own name, and
 * a leaf also gets a pointer to the field its text fills. Characters append to the innermost
 * element's field, and Scan::close clears a field whose text was only blanks and marks a repeated
 * member that turned out empty. Repeated members (det, MP, pag, detPag) are appended to their
 * vectors when they open, so the groups below them always fill back().
 */
#include "platform/fiscal_xml_scanner.h"

#include "platform/xml_to_json.h"

#include <QXmlStreamReader>

#include <stdexcept>
#include <string>

namespace {

// The group an element stands for; Other is read past.
enum class Group {
    // Leaf is an element whose text fills a field. Everything under Leaf or Other also reads as
    // Other, so a whole unknown subtree is passed over without filling anything.
    Other, Root, ProcNfe, ProtNfe, InfProt, Info, Supplement, Ide, Emit, EmitAddress, Dest, Det, Prod,
    Total, IcmsTotal, SubtotalAdjust, Pgto, Mp, Pag, DetPag, AdditionalInfo, Leaf,
};

// One element on the scan stack. A target points into the fields and is used only while its
// element is open. In that time no new member of the same list is appended, since a leaf's
// children all read as Other, so a pointer into a vector's back() stays valid.
struct ScanElement
{
    Group group = Group::Other;
    QString *target = nullptr;  // the field a leaf's text fills
    // Set by scan when a child opens; together with the two flags below it decides isEmpty.
    bool hasChild = false;
    bool hasAttributes = false;
    bool hasText = false;       // text other than blanks
};

// An element with neither child elements, attributes nor text.
bool isEmpty(const ScanElement &element)
{
    return !element.hasChild && !element.hasAttributes && !element.hasText;
}

class Scan
{
public:
    // Holds a reference, so the fields must outlive the Scan.
    explicit Scan(FiscalXmlFields &fields) : m_fields(fields) {}

    // The group and the leaf field of an element named name under parent.
    ScanElement open(Group parent, QStringView name, const QXmlStreamAttributes &attributes);
    void close(const ScanElement &element);

private:
    // Both helpers start with all flags false; scan sets hasAttributes after open returns.
    ScanElement leaf(QString *target) { return {Group::Leaf, target}; }
    ScanElement group(Group group) { return {group, nullptr}; }

    ScanElement underRoot(QStringView name);
    ScanElement underInfo(QStringView name, const QXmlStreamAttributes &attributes);
    ScanElement underIde(QStringView name);
    ScanElement underEmit(QStringView name);
    ScanElement underAddress(QStringView name);
    ScanElement underProd(QStringView name);
    ScanElement underTotal(QStringView name);
    ScanElement underIcmsTotal(QStringView name);
    ScanElement underPag(QStringView name);

    FiscalXmlFields &m_fields;
};

// Groups with few children are handled inline, the rest in the helpers below. A name not expected
// under its parent, and any child of Other or Leaf, falls through to Other.
ScanElement Scan::open(Group parent, QStringView name, const QXmlStreamAttributes &attributes)
{
    FiscalDocument::Protocol &protocol = m_fields.protocol;
    switch (parent) {
    case Group::Root:
        return underRoot(name);
    // Inside an nfeProc the NFe element plays the part of the root NFe, so infNFe and infNFeSupl
    // read the same either way.
    case Group::ProcNfe:
        if (name == u"infNFe")
            return group(Group::Info);
        if (name == u"infNFeSupl")
            return group(Group::Supplement);
        break;
    case Group::ProtNfe:
        if (name == u"infProt")
            return group(Group::InfProt);
        break;
    case Group::InfProt:
        if (name == u"nProt") return leaf(&protocol.number);
        if (name == u"dhRecbto") return leaf(&protocol.receivedAt);
        if (name == u"cStat") return leaf(&protocol.status);
        if (name == u"xMotivo") return leaf(&protocol.reason);
        break;
    case Group::Supplement:
        if (name == u"qrCode") return leaf(&m_fields.qrCode);
        if (name == u"urlChave") return leaf(&m_fields.consultationUrl);
        break;
    case Group::Info:
        return underInfo(name, attributes);
    case Group::Ide:
        return underIde(name);
    case Group::Emit:
        return underEmit(name);
    case Group::EmitAddress:
        return underAddress(name);
    case Group::Dest:
        if (name == u"CPF") return leaf(&m_fields.recipient.cpf);
        if (name == u"CNPJ") return leaf(&m_fields.recipient.cnpj);
        if (name == u"xNome") return leaf(&m_fields.recipient.name);
        break;
    case Group::Det:
        if (name == u"prod") {
            // items.back() is the det that underInfo appended when this det opened.
            m_fields.items.back().hasProd = true;
            return group(Group::Prod);
        }
        break;
    case Group::Prod:
        return underProd(name);
    case Group::Total:
        return underTotal(name);
    case Group::IcmsTotal:
        return underIcmsTotal(name);
    case Group::SubtotalAdjust:
        if (name == u"vDescSubtot") return leaf(&m_fields.subtotalDiscount);
        break;
    case Group::Pgto:
        if (name == u"MP") {
            // A new payment is appended for each MP, so cMP and vMP below fill the MP being read;
            // all pgto groups share this one list.
            m_fields.cfePayments.emplace_back();
            return group(Group::Mp);
        }
        if (name == u"vTroco") return leaf(&m_fields.cfeChange);
        break;
    case Group::Mp:
        if (name == u"cMP") return leaf(&m_fields.cfePayments.back().payment.code);
        if (name == u"vMP") return leaf(&m_fields.cfePayments.back().payment.amount);
        break;
    case Group::Pag:
        return underPag(name);
    case Group::DetPag: {
        // This is the detPag that underPag appended when it opened, inside the pag that underInfo
        // appended.
        FiscalDocument::Payment &payment = m_fields.paymentGroups.back().details.back().payment;
        if (name == u"tPag") return leaf(&payment.code);
        if (name == u"vPag") return leaf(&payment.amount);
        break;
    }
    case Group::AdditionalInfo:
        if (name == u"infCpl") return leaf(&m_fields.additionalInfo);
        break;
    case Group::Other:
    case Group::Leaf:
        break;
    }
    return group(Group::Other);
}

ScanElement Scan::underRoot(QStringView name)
{
    const QString &root = m_fields.rootName;
    // The root's name decides which children count: infCFe only under CFe, and infNFe only under
    // NFe, so an element from the other kind is read past.
    if (root == u"CFe" && name == u"infCFe")
        return group(Group::Info);
    if (root == u"NFe") {
        if (name == u"infNFe")
            return group(Group::Info);
        if (name == u"infNFeSupl")
            return group(Group::Supplement);
    }
    if (root == u"nfeProc") {
        // hasNfe is what read checks before accepting an nfeProc.
        if (name == u"NFe") {
            m_fields.hasNfe = true;
            return group(Group::ProcNfe);
        }
        if (name == u"protNFe")
            return group(Group::ProtNfe);
    }
    return group(Group::Other);
}

ScanElement Scan::underInfo(QStringView name, const QXmlStreamAttributes &attributes)
{
    if (name == u"ide") return group(Group::Ide);
    if (name == u"emit") return group(Group::Emit);
    if (name == u"dest") return group(Group::Dest);
    // Each det opens a new item, numbered from its nItem attribute and left empty when that
    // attribute is absent.
    if (name == u"det") {
        FiscalXmlFields::Item &item = m_fields.items.emplace_back();
        item.item.number = attributes.value(QLatin1StringView("nItem")).toString();
        return group(Group::Det);
    }
    if (name == u"total") return group(Group::Total);
    if (name == u"pgto") {
        m_fields.hasPgto = true;
        return group(Group::Pgto);
    }
    // Each pag opens a new payment group, while a repeated pgto only sets its flag again.
    if (name == u"pag") {
        m_fields.hasPag = true;
        m_fields.paymentGroups.emplace_back();
        return group(Group::Pag);
    }
    if (name == u"infAdic") return group(Group::AdditionalInfo);
    return group(Group::Other);
}

ScanElement Scan::underIde(QStringView name)
{
    FiscalXmlFields &f = m_fields;
    // The identification names of both kinds are mapped here; the ones a document does not use
    // stay empty.
    if (name == u"mod") return leaf(&f.model);
    if (name == u"nCFe") return leaf(&f.cfeNumber);
    if (name == u"nNF") return leaf(&f.nfeNumber);
    if (name == u"numeroCaixa") return leaf(&f.cashier);
    if (name == u"serie") return leaf(&f.series);
    if (name == u"nserieSAT") return leaf(&f.satSerial);
    if (name == u"tpAmb") return leaf(&f.environment);
    if (name == u"dEmi") return leaf(&f.cfeDate);
    if (name == u"hEmi") return leaf(&f.cfeTime);
    if (name == u"dhEmi") return leaf(&f.nfeEmission);
    if (name == u"assinaturaQRCODE") return leaf(&f.qrSignature);
    return group(Group::Other);
}

ScanElement Scan::underEmit(QStringView name)
{
    FiscalDocument::Issuer &issuer = m_fields.issuer;
    if (name == u"xNome") return leaf(&issuer.name);
    if (name == u"xFant") return leaf(&issuer.tradeName);
    if (name == u"CNPJ") return leaf(&issuer.cnpj);
    if (name == u"IE") return leaf(&issuer.stateRegistration);
    if (name == u"IM") return leaf(&issuer.municipalRegistration);
    if (name == u"enderEmit") return group(Group::EmitAddress);
    return group(Group::Other);
}

ScanElement Scan::underAddress(QStringView name)
{
    FiscalDocument::Address &address = m_fields.issuer.address;
    if (name == u"xLgr") return leaf(&address.street);
    if (name == u"nro") return leaf(&address.number);
    if (name == u"xCpl") return leaf(&address.complement);
    if (name == u"xBairro") return leaf(&address.district);
    if (name == u"xMun") return leaf(&address.city);
    if (name == u"UF") return leaf(&address.state);
    if (name == u"CEP") return leaf(&address.postalCode);
    if (name == u"fone") return leaf(&address.phone);
    return group(Group::Other);
}

ScanElement Scan::underProd(QStringView name)
{
    // prod is reached only through a det, so items is never empty here.
    FiscalXmlFields::Item &line = m_fields.items.back();
    FiscalDocument::Item &item = line.item;
    if (name == u"cProd") return leaf(&item.code);
    if (name == u"xProd") return leaf(&item.name);
    if (name == u"uCom") return leaf(&item.unit);
    if (name == u"qCom") return leaf(&item.quantity);
    if (name == u"vUnCom") return leaf(&item.unitPrice);
    if (name == u"vProd") return leaf(&item.grossValue);
    if (name == u"vDesc") return leaf(&item.discount);
    if (name == u"vOutro") return leaf(&item.surcharge);
    // vItem is a CF-e item's value; for an NF-e the reader computes the value from the parts
    // above.
    if (name == u"vItem") return leaf(&line.cfeValue);
    return group(Group::Other);
}

ScanElement Scan::underTotal(QStringView name)
{
    if (name == u"ICMSTot") return group(Group::IcmsTotal);
    // Marking the adjust group present makes the reader take its vDescSubtot as the discount, even
    // when that element is absent.
    if (name == u"DescAcrEntr") {
        m_fields.hasSubtotalAdjust = true;
        return group(Group::SubtotalAdjust);
    }
    if (name == u"vCFe") return leaf(&m_fields.cfePaid);
    if (name == u"vCFeLei12741") return leaf(&m_fields.cfeTaxes);
    return group(Group::Other);
}

ScanElement Scan::underIcmsTotal(QStringView name)
{
    if (name == u"vProd") return leaf(&m_fields.products);
    if (name == u"vDesc") return leaf(&m_fields.discount);
    if (name == u"vOutro") return leaf(&m_fields.surcharge);
    if (name == u"vNF") return leaf(&m_fields.nfePaid);
    if (name == u"vTotTrib") return leaf(&m_fields.nfeTaxes);
    return group(Group::Other);
}

ScanElement Scan::underPag(QStringView name)
{
    // paymentGroups is not empty here: a Pag group is only given out when underInfo has just
    // appended one.
    FiscalXmlFields::PaymentGroup &pag = m_fields.paymentGroups.back();
    if (name == u"detPag") {
        pag.hasDetails = true;
        pag.details.emplace_back();
        return group(Group::DetPag);
    }
    // A tPag written directly in pag is the group's one payment when the group has no detPag.
    if (name == u"tPag") {
        pag.hasCode = true;
        return leaf(&pag.direct.code);
    }
    if (name == u"vPag") return leaf(&pag.direct.amount);
    if (name == u"vTroco") return leaf(&pag.change);
    return group(Group::Other);
}

void Scan::close(const ScanElement &element)
{
    // A leaf whose text was blanks only ends empty; any other text is kept exactly as written,
    // blanks included.
    if (element.target && !element.hasText)
        element.target->clear();
    // Only a repeated member with no child, attribute or text is marked, so a det with an nItem
    // attribute never is.
    if (!isEmpty(element))
        return;
    switch (element.group) {
    case Group::Det: m_fields.items.back().empty = true; break;
    case Group::Mp: m_fields.cfePayments.back().empty = true; break;
    case Group::DetPag: m_fields.paymentGroups.back().details.back().empty = true; break;
    default: break;
    }
}

} // namespace

FiscalXmlFields FiscalXmlScanner::scan(const QString &xml)
{
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);

    FiscalXmlFields fields;
    Scan scan(fields);
    std::vector<ScanElement> open;
    open.reserve(16);
    bool hasRoot = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // Checked before the push, so at most kMaxDepth elements are ever open.
            if (open.size() >= XmlToJson::kMaxDepth)
                throw std::runtime_error("XML inválido: elementos aninhados além do limite de "
                                         + std::to_string(XmlToJson::kMaxDepth) + " níveis");
            const QStringView name = reader.qualifiedName();
            const QXmlStreamAttributes attributes = reader.attributes();
            ScanElement element;
            // The first element opened on an empty stack is the root; its name is kept for
            // underRoot and for the reader.
            if (open.empty()) {
                fields.rootName = name.toString();
                element.group = Group::Root;
            } else {
                // Any child element, even one read past, makes the parent non-empty.
                open.back().hasChild = true;
                element = scan.open(open.back().group, name, attributes);
            }
            element.hasAttributes = !attributes.isEmpty();
            // A leaf that occurs again replaces its earlier text instead of adding to it: two
            // vTroco in one pag leave the second.
            if (element.target)
                element.target->clear();
            // Id is taken from each infCFe or infNFe that opens, so the last one wins.
            if (element.group == Group::Info)
                fields.infoId = attributes.value(QLatin1StringView("Id")).toString();
            open.push_back(element);
            break;
        }
        case QXmlStreamReader::Characters:
            if (!open.empty()) {
                ScanElement &element = open.back();
                const QStringView text = reader.text();
                // Text may arrive in several Characters events, so the flag and the field are
                // updated chunk by chunk and the field is appended to.
                if (!element.hasText && !text.trimmed().isEmpty())
                    element.hasText = true;
                if (element.target)
                    element.target->append(text);
            }
            break;
        case QXmlStreamReader::EndElement: {
            const ScanElement element = open.back();
            open.pop_back();
            // Text alone does not count as content for infCFe or infNFe.
            if (element.group == Group::Info)
                fields.hasInfo = element.hasChild || element.hasAttributes;
            scan.close(element);
            // Set once the root closes, which is the only time the stack becomes empty.
            hasRoot = hasRoot || open.empty();
            break;
        }
        default:
            break;
        }
    }
    // Reader errors go through XmlToJson::fail, so they carry the converter's messages.
    if (reader.hasError())
        XmlToJson::fail(reader);
    // Input in which no root element ever closed is refused here.
    if (!hasRoot)
        throw std::runtime_error("XML inválido: documento sem elemento raiz");
    return fields;
}
