// Test SAT device library. Answers EnviarDadosVenda and CancelarUltimaVenda
// as a device of the test environment would:
// - a sale that satisfies the sale-input schema (PDV_SHARED_DIR's
//   fixtures/cfe/CfeDadosVendaAPL_0007.xsd; without it, only its required
//   parts are checked, and it says so once on the console) and
//   whose payments reach its total gets "06000" and an authorised CF-e
//   (base64) whose totals come from the input; any other sale gets "06010",
//   the device's content-validation refusal;
// - a line is computed from its texts by the device's own rule, whatever the
//   application computed: qCom read at its 4 decimals and vUnCom at its 2 or
//   3, vProd = qCom × vUnCom rounded to the cent with halves away from zero,
//   vItem = vProd − vDesc + vOutro; a line whose vDesc exceeds its vProd, a
//   subtotal discount above the items, a number text out of the layout's form
//   and payments below the total are refused;
// - a cancellation of "CFe" + 44 digits with well-formed XML gets "07000"
//   and a cancellation CF-e.
// The environment variable PDV_SAT_TEST_SCRIPT scripts other answers:
// "reject", "disconnected", "six" (a reply of six fields) and "null" (a null
// reply pointer); for a cancellation also "wrapped" (base64 in lines of 76,
// the reply ending in a line break), "windows-1252" (the reply in that
// encoding), "not-cancelled" (code 07001 with a CF-e), "undecodable" (base64
// of text that is not XML) and "not-base64". SatTestLastCall(field) tells what the last call received,
// and "refusal" why the last sale was refused.

#include <QByteArray>
#include <QDateTime>
#include <QDomDocument>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include "services/sat_device_abi.h"

#define SAT_TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Holds the text of the last reply. The pointer an exported function returns points into it and
// stays valid only until the next call replaces it.
std::string g_reply;
// Filled by remember before any other step, so it can be read even when the call then returns null
// or a scripted reply.
std::map<std::string, std::string> g_lastCall;
// Why the last sale was refused. It is empty after an accepted sale, and cancellations leave it as
// it was.
std::string g_refusal;
// Counter behind nCFe. Sales and cancellations both advance it, so numbers run 000001, 000002 and
// so on across both kinds of call.
int g_lastNumber = 0;
// Key of the last accepted sale, as 44 digits without "CFe". A cancellation reports g_lastTotal
// only when it names this key.
QString g_lastKey;
QString g_lastTotal = QStringLiteral("0.00");

// Series written into every access key and into nserieSAT.
const QString kSerie = QStringLiteral("900004019");

QString script()
{
    // The variable is read on every call, so a test can change the script between calls without
    // reloading the library. When it is unset, the result is a null QString, which matches no
    // mode.
    const char *value = std::getenv("PDV_SAT_TEST_SCRIPT");
    return value ? QString::fromUtf8(value) : QString();
}

char *answer(const QString &reply)
{
    // The caller must copy the returned text before the next exported call overwrites g_reply.
    g_reply = reply.toStdString();
    return g_reply.data();
}

// Cents as the layout writes money: digits, a point and two decimals.
QString money(qint64 cents)
{
    const bool negative = cents < 0;
    // The magnitude is taken in unsigned arithmetic, so even the most negative qint64 has one.
    // Example: -1205 gives magnitude 1205 and "-12.05", and 5 gives "0.05".
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(cents) : std::uint64_t(cents);
    const QString fraction = QString::number(magnitude % 100).rightJustified(2, u'0');
    return (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + u'.' + fraction;
}

// A number of the sale data as the device reads it: its digits in units of
// 10^-decimals, exactly as written.
struct DeviceDecimal
{
    // The digits of the text without its point. Example: "12.345" gives units 12345 with decimals
    // 3.
    std::int64_t units = 0;
    int decimals = 0;
};

// The layout's form of a number: 1 to `integerDigits` digits, a point and
// `minDecimals` to `maxDecimals` digits; anything else does not read.
std::optional<DeviceDecimal> deviceDecimal(const QString &text, int integerDigits, int minDecimals, int maxDecimals)
{
    // A text with no point gives -1, and one that starts with its point gives 0. Both fail this
    // test, so "5" and ".50" do not read.
    const qsizetype point = text.indexOf(u'.');
    if (point < 1 || point > integerDigits)
        return std::nullopt;
    const qsizetype decimals = text.size() - point - 1;
    if (decimals < minDecimals || decimals > maxDecimals)
        return std::nullopt;
    DeviceDecimal value;
    value.decimals = int(decimals);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == point)
            continue;
        const char16_t c = text.at(i).unicode();
        // Signs, spaces and a second point fail here, so "-1.00" does not read.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value.units = value.units * 10 + (c - u'0');
    }
    return value;
}

// Money of the layout (up to 13 integer digits, 2 decimals) in cents; an
// absent element is zero.
std::optional<std::int64_t> deviceCents(const QDomElement &parent, const QString &name)
{
    const QDomElement element = parent.firstChildElement(name);
    // Only an absent element counts as zero. An element that is present but empty does not read,
    // and the sale is refused.
    if (element.isNull())
        return 0;
    const auto value = deviceDecimal(element.text(), 13, 2, 2);
    // The form requires exactly two decimals, so the units already are cents.
    return value ? std::optional<std::int64_t>(value->units) : std::nullopt;
}

// Beyond what vProd can hold (13 integer digits) a line does not fit the CF-e.
constexpr std::int64_t kDeviceMaxCents = 999'999'999'999'999;

// qCom × vUnCom rounded to the cent, halves away from zero; no value past
// what the CF-e can hold.
std::optional<std::int64_t> deviceLineValue(const DeviceDecimal &quantity, const DeviceDecimal &price)
{
    __int128 divisor = 1;
    for (int i = 0; i < quantity.decimals + price.decimals - 2; ++i)
        divisor *= 10;
    // The product of the two unit counts is in units of 10^-(qCom decimals + vUnCom decimals). The
    // 128-bit type holds the product of two 15-digit counts without overflow.
    const __int128 exact = __int128(quantity.units) * price.units;
    // Adding half the divisor before dividing rounds halves upward, which is away from zero
    // because both factors are non-negative. Example: qCom "1.5000" (15000, 4 decimals) and vUnCom
    // "3.33" (333, 2 decimals) give 4995000 with divisor 10000. Then (4995000 + 5000) / 10000 =
    // 500 cents, written as 5.00.
    const __int128 cents = (exact + divisor / 2) / divisor;
    if (cents > kDeviceMaxCents)
        return std::nullopt;
    return std::int64_t(cents);
}

QString childText(const QDomElement &parent, const QString &path)
{
    // Follows a path such as "emit/CNPJ" through first children. Once a step is missing, every
    // later step stays null and the result is empty text.
    QDomElement element = parent;
    for (const QString &name : path.split('/'))
        element = element.firstChildElement(name);
    return element.text();
}

// Modulo 11 with weights 2 to 9 from the right; 10 and 11 give 0.
int checkDigit(const QString &digits)
{
    int sum = 0;
    int weight = 2;
    for (int i = digits.size() - 1; i >= 0; --i) {
        sum += digits.at(i).digitValue() * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    // Example: for digits "123", the weights from the right are 2, 3 and 4, giving 3·2 + 2·3 + 1·4
    // = 16. Then 16 % 11 = 5, so the digit is 6. A remainder of 0 or 1 would give 11 or 10, and so
    // 0.
    const int digit = 11 - sum % 11;
    return digit >= 10 ? 0 : digit;
}

QString onlyDigits(QString text)
{
    // Removes every non-digit, so a CNPJ written with dots, a slash and a dash keeps only its
    // digits.
    text.remove(QRegularExpression(QStringLiteral("\\D")));
    return text;
}

// The layout's schema in the shared folder beside the project (PDV_SHARED_DIR);
// empty when there is none.
std::string saleSchemaPath()
{
    const char *shared = std::getenv("PDV_SHARED_DIR");
    if (!shared || !*shared)
        return {};
    const std::string path = std::string(shared) + "/fixtures/cfe/CfeDadosVendaAPL_0007.xsd";
    // A path to a file that does not exist also counts as no schema. Callers therefore see either
    // an empty path or a path that exists.
    return QFileInfo::exists(QString::fromStdString(path)) ? path : std::string();
}

void collectError(void *context, xmlErrorPtr error)
{
    auto *first = static_cast<std::string *>(context);
    // Keeps only the first message of a validation run and drops the later ones. The context is
    // the string that schemaRefusal passes in.
    if (first->empty() && error && error->message)
        *first = error->message;
}

xmlSchemaPtr saleSchema()
{
    // The lambda runs once per process. Its result is kept for every later call, including a null
    // from a missing or unparsable schema, so the console note appears at most once.
    static xmlSchemaPtr schema = []() -> xmlSchemaPtr {
        if (saleSchemaPath().empty()) {
            std::fprintf(stderr, "test SAT device: no sale-input schema (PDV_SHARED_DIR unset or without "
                                 "fixtures/cfe); checking well-formedness, lines, totals and payments only\n");
            return nullptr;
        }
        xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(saleSchemaPath().c_str());
        xmlSchemaPtr parsed = parser ? xmlSchemaParse(parser) : nullptr;
        // The parser context is freed whether or not parsing worked. The parsed schema is kept for
        // as long as the process lives.
        if (parser)
            xmlSchemaFreeParserCtxt(parser);
        return parsed;
    }();
    return schema;
}

// Without the schema: the parts every sale has (its identification, issuer
// and at least one line) must be there.
std::string requiredPartsRefusal(const char *data)
{
    QDomDocument input;
    // Parses again with Qt, because the caller has already freed its libxml document.
    if (!input.setContent(QByteArray(data)))
        return "not well-formed XML";
    // Without an infCFe child, inf is null and every lookup fails, so the refusal reports "missing
    // ide", the first part checked.
    const QDomElement inf = input.documentElement().firstChildElement(QStringLiteral("infCFe"));
    for (const char *part : {"ide", "emit", "det", "total", "pgto"}) {
        if (inf.firstChildElement(QString::fromLatin1(part)).isNull())
            return std::string("missing ") + part;
    }
    return {};
}

// Empty when the sale data satisfies the schema; the first complaint otherwise.
std::string schemaRefusal(const char *data)
{
    xmlSchemaPtr schema = saleSchema();
    // A schema file that exists but did not parse refuses every sale, instead of falling back to
    // the required-parts check.
    if (!schema && !saleSchemaPath().empty())
        return "the sale-input schema " + saleSchemaPath() + " did not load";
    // Network access is off and parse errors are not printed. A failure shows only as a null
    // document.
    xmlDocPtr doc = xmlReadMemory(data, int(std::strlen(data)), "dadosVenda.xml", "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return "not well-formed XML";
    // Without a schema, the libxml parse served only as the well-formedness check.
    if (!schema) {
        xmlFreeDoc(doc);
        return requiredPartsRefusal(data);
    }
    std::string first;
    // Each message goes to collectError with `first` as its context. The validator and document
    // are freed before the result is examined, which is possible because `first` holds its own
    // copy.
    xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(validator, collectError, &first);
    const int result = xmlSchemaValidateDoc(validator, doc);
    xmlSchemaFreeValidCtxt(validator);
    xmlFreeDoc(doc);
    if (result == 0)
        return {};
    // A failed validation that reported no message still refuses, as "invalid".
    return first.empty() ? "invalid" : first;
}


// Values shared by the CF-e of a sale and of a cancellation: the access key, zero-padded numbers,
// emission date and time in the layout's forms, and a random base64 signature used as
// assinaturaQRCODE.
struct Emission
{
    QString key;
    QString number;
    QString cnf;
    QString date;
    QString time;
    QString stamp;
    QString qrCode;
};

Emission newEmission(const QString &emitterCnpj)
{
    Emission emission;
    const QDateTime now = QDateTime::currentDateTime();
    emission.number = QString::number(++g_lastNumber).rightJustified(6, '0');
    // cNF is random between 0 and 999999, padded to six digits.
    emission.cnf = QString::number(QRandomGenerator::global()->bounded(1000000)).rightJustified(6, '0');
    emission.date = now.toString(QStringLiteral("yyyyMMdd"));
    emission.time = now.toString(QStringLiteral("HHmmss"));
    emission.stamp = now.toString(QStringLiteral("yyyyMMddHHmmss"));
    // A short CNPJ is padded with leading zeros and a long one keeps its last 14 digits, so the
    // key always gets exactly 14 digits. An empty CNPJ gives fourteen zeros.
    QString cnpj = onlyDigits(emitterCnpj).rightJustified(14, '0').right(14);
    // The body has 43 digits: "35" (2), yyMM (4), CNPJ (14), "59" (2), series (9), number (6) and
    // cNF (6). The check digit makes 44, the length CancelarUltimaVenda requires after "CFe", and
    // the CNPJ sits at positions 6 to 19.
    const QString body = QStringLiteral("35") + now.toString(QStringLiteral("yyMM")) + cnpj + QStringLiteral("59")
                         + kSerie + emission.number + emission.cnf;
    emission.key = body + QString::number(checkDigit(body));
    // 256 random bytes give 344 base64 characters.
    QByteArray signature(256, '\0');
    for (char &byte : signature)
        byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
    emission.qrCode = QString::fromLatin1(signature.toBase64());
    return emission;
}

QDomElement add(QDomDocument &doc, QDomElement parent, const QString &name, const QString &text = QString())
{
    // A null text leaves the element with no text node. Each element is appended as the parent's
    // last child, so the order of calls sets the order of elements.
    QDomElement element = doc.createElement(name);
    if (!text.isNull())
        element.appendChild(doc.createTextNode(text));
    parent.appendChild(element);
    return element;
}

void addIde(QDomDocument &doc, QDomElement infCFe, const QDomElement &inputIde, const Emission &emission)
{
    QDomElement ide = add(doc, infCFe, QStringLiteral("ide"));
    // The device's own values are written here. Only CNPJ, signAC and numeroCaixa are copied from
    // the input ide.
    add(doc, ide, QStringLiteral("cUF"), QStringLiteral("35"));
    add(doc, ide, QStringLiteral("cNF"), emission.cnf);
    add(doc, ide, QStringLiteral("mod"), QStringLiteral("59"));
    add(doc, ide, QStringLiteral("nserieSAT"), kSerie);
    add(doc, ide, QStringLiteral("nCFe"), emission.number);
    add(doc, ide, QStringLiteral("dEmi"), emission.date);
    add(doc, ide, QStringLiteral("hEmi"), emission.time);
    // The check digit is the key's last character.
    add(doc, ide, QStringLiteral("cDV"), emission.key.right(1));
    add(doc, ide, QStringLiteral("tpAmb"), QStringLiteral("2"));
    add(doc, ide, QStringLiteral("CNPJ"), childText(inputIde, QStringLiteral("CNPJ")));
    add(doc, ide, QStringLiteral("signAC"), childText(inputIde, QStringLiteral("signAC")));
    add(doc, ide, QStringLiteral("assinaturaQRCODE"), emission.qrCode);
    add(doc, ide, QStringLiteral("numeroCaixa"), childText(inputIde, QStringLiteral("numeroCaixa")));
}

void addEmit(QDomDocument &doc, QDomElement infCFe, const QDomElement &inputEmit)
{
    // Names and address are fixed. Only CNPJ, IE and indRatISSQN come from the input.
    QDomElement emitter = add(doc, infCFe, QStringLiteral("emit"));
    add(doc, emitter, QStringLiteral("CNPJ"), childText(inputEmit, QStringLiteral("CNPJ")));
    add(doc, emitter, QStringLiteral("xNome"), QStringLiteral("EMPRESA DE TESTE LTDA"));
    add(doc, emitter, QStringLiteral("xFant"), QStringLiteral("LOJA DE TESTE"));
    QDomElement address = add(doc, emitter, QStringLiteral("enderEmit"));
    add(doc, address, QStringLiteral("xLgr"), QStringLiteral("RUA DE TESTE"));
    add(doc, address, QStringLiteral("nro"), QStringLiteral("100"));
    add(doc, address, QStringLiteral("xBairro"), QStringLiteral("CENTRO"));
    add(doc, address, QStringLiteral("xMun"), QStringLiteral("SAO PAULO"));
    add(doc, address, QStringLiteral("CEP"), QStringLiteral("01001000"));
    add(doc, emitter, QStringLiteral("IE"), childText(inputEmit, QStringLiteral("IE")));
    add(doc, emitter, QStringLiteral("cRegTrib"), QStringLiteral("1"));
    add(doc, emitter, QStringLiteral("indRatISSQN"), childText(inputEmit, QStringLiteral("indRatISSQN")));
}

struct Totals
{
    // Running sums in cents. Example: products 1000, discounts 100 and others 50 give items 950. A
    // subtotal discount of 50 then gives a total of 900.
    qint64 products = 0;
    qint64 discounts = 0;
    qint64 others = 0;
    qint64 subtotalDiscount = 0;
    qint64 subtotalSurcharge = 0;
    qint64 paid = 0;
    qint64 items() const { return products - discounts + others; }
    qint64 total() const { return items() - subtotalDiscount + subtotalSurcharge; }
};

// The reason shared by every case where a number does not read.
const char *const kLayoutRefusal = "layout do arquivo de entrada inválido";

// Empty when the line is computed; why the device refuses it otherwise.
std::string addDet(QDomDocument &doc, QDomElement infCFe, const QDomElement &inputDet, Totals &totals)
{
    const QDomElement inputProd = inputDet.firstChildElement(QStringLiteral("prod"));
    // qCom needs 1 to 11 integer digits and exactly 4 decimals; vUnCom needs 1 to 12 and 2 or 3
    // decimals. A missing prod or element gives empty text, which does not read.
    const auto quantity = deviceDecimal(childText(inputProd, QStringLiteral("qCom")), 11, 4, 4);
    const auto unitPrice = deviceDecimal(childText(inputProd, QStringLiteral("vUnCom")), 12, 2, 3);
    const auto discount = deviceCents(inputProd, QStringLiteral("vDesc"));
    const auto other = deviceCents(inputProd, QStringLiteral("vOutro"));
    // If any one number fails to read, the line is refused before anything is added.
    if (!quantity || !unitPrice || !discount || !other)
        return kLayoutRefusal;
    const auto value = deviceLineValue(*quantity, *unitPrice);
    if (!value)
        return "valor do item acima do limite";
    const qint64 gross = *value;
    // A discount equal to the line value is accepted and leaves vItem equal to vOutro.
    if (*discount > gross)
        return "desconto maior que o valor do item";
    // Totals grow only after every check on the line has passed.
    totals.products += gross;
    totals.discounts += *discount;
    totals.others += *other;

    QDomElement det = add(doc, infCFe, QStringLiteral("det"));
    det.setAttribute(QStringLiteral("nItem"), inputDet.attribute(QStringLiteral("nItem")));
    QDomElement prod = add(doc, det, QStringLiteral("prod"));
    // These texts are copied as written, so qCom and vUnCom keep the input's form, while vProd is
    // the device's own value.
    for (const char *name : {"cProd", "xProd", "NCM", "CFOP", "uCom", "qCom", "vUnCom"})
        add(doc, prod, QString::fromLatin1(name), childText(inputProd, QString::fromLatin1(name)));
    add(doc, prod, QStringLiteral("vProd"), money(gross));
    add(doc, prod, QStringLiteral("indRegra"), childText(inputProd, QStringLiteral("indRegra")));
    add(doc, prod, QStringLiteral("vDesc"), money(*discount));
    add(doc, prod, QStringLiteral("vItem"), money(gross - *discount + *other));
    // The imposto group is copied whole, as the input has it.
    det.appendChild(inputDet.firstChildElement(QStringLiteral("imposto")).cloneNode(true));
    return {};
}

// A discount or surcharge on the subtotal of the items; empty when it reads
// and the discount leaves something to pay.
std::string readSubtotalAdjustment(const QDomElement &inputTotal, Totals &totals)
{
    // Without DescAcrEntr the element is null, and both values read as zero.
    const QDomElement adjustment = inputTotal.firstChildElement(QStringLiteral("DescAcrEntr"));
    const auto discount = deviceCents(adjustment, QStringLiteral("vDescSubtot"));
    const auto surcharge = deviceCents(adjustment, QStringLiteral("vAcresSubtot"));
    if (!discount || !surcharge)
        return kLayoutRefusal;
    // The discount may equal the items' total, leaving zero to pay. The surcharge has no upper
    // check.
    if (*discount > totals.items())
        return "desconto sobre o subtotal maior que o total dos itens";
    totals.subtotalDiscount = *discount;
    totals.subtotalSurcharge = *surcharge;
    return {};
}

void addTotals(QDomDocument &doc, QDomElement infCFe, const Totals &totals)
{
    QDomElement total = add(doc, infCFe, QStringLiteral("total"));
    QDomElement icms = add(doc, total, QStringLiteral("ICMSTot"));
    // Only vProd, vDesc and vOutro come from the lines. The tax sums are written as zero.
    add(doc, icms, QStringLiteral("vICMS"), QStringLiteral("0.00"));
    add(doc, icms, QStringLiteral("vProd"), money(totals.products));
    add(doc, icms, QStringLiteral("vDesc"), money(totals.discounts));
    add(doc, icms, QStringLiteral("vPIS"), QStringLiteral("0.00"));
    add(doc, icms, QStringLiteral("vCOFINS"), QStringLiteral("0.00"));
    add(doc, icms, QStringLiteral("vPISST"), QStringLiteral("0.00"));
    add(doc, icms, QStringLiteral("vCOFINSST"), QStringLiteral("0.00"));
    add(doc, icms, QStringLiteral("vOutro"), money(totals.others));
    add(doc, total, QStringLiteral("vCFe"), money(totals.total()));
    if (totals.subtotalDiscount > 0 || totals.subtotalSurcharge > 0) {
        QDomElement adjustment = add(doc, total, QStringLiteral("DescAcrEntr"));
        // The group is written only when there is an adjustment. It holds vDescSubtot when there
        // is a subtotal discount, and vAcresSubtot otherwise.
        if (totals.subtotalDiscount > 0)
            add(doc, adjustment, QStringLiteral("vDescSubtot"), money(totals.subtotalDiscount));
        else
            add(doc, adjustment, QStringLiteral("vAcresSubtot"), money(totals.subtotalSurcharge));
    }
    add(doc, total, QStringLiteral("vCFeLei12741"), QStringLiteral("0.00"));
}

std::string addPayments(QDomDocument &doc, QDomElement infCFe, const QDomElement &inputPgto, Totals &totals)
{
    QDomElement pgto = add(doc, infCFe, QStringLiteral("pgto"));
    for (QDomElement mp = inputPgto.firstChildElement(QStringLiteral("MP")); !mp.isNull();
         mp = mp.nextSiblingElement(QStringLiteral("MP"))) {
        // Each vMP needs exactly two decimals, so its units are cents. The first payment that does
        // not read refuses the sale. Payments that sum below the total are refused by the caller,
        // not here.
        const auto amount = deviceDecimal(childText(mp, QStringLiteral("vMP")), 13, 2, 2);
        if (!amount)
            return kLayoutRefusal;
        QDomElement out = add(doc, pgto, QStringLiteral("MP"));
        add(doc, out, QStringLiteral("cMP"), childText(mp, QStringLiteral("cMP")));
        // vMP is copied as written. Having read with two decimals, it already has money's form.
        add(doc, out, QStringLiteral("vMP"), childText(mp, QStringLiteral("vMP")));
        totals.paid += amount->units;
    }
    // Change is the amount by which payments exceed the total, and never negative. Example: 1000
    // cents paid against a total of 900 gives "1.00".
    add(doc, pgto, QStringLiteral("vTroco"), money(std::max<qint64>(0, totals.paid - totals.total())));
    return {};
}

QString recipientOf(const QDomElement &inputDest)
{
    const QString cpf = childText(inputDest, QStringLiteral("CPF"));
    // CPF wins when both are present. Without dest, the result is empty.
    return cpf.isEmpty() ? childText(inputDest, QStringLiteral("CNPJ")) : cpf;
}

QString reply(const QStringList &fields)
{
    // Fields are joined as written, so an empty field shows as two adjacent bars.
    return fields.join('|');
}

// The first two characters of `accepted` give the code family: "06" for sales and "07" for
// cancellations, so "reject" on a cancellation answers 07010. "reject" gives seven fields, while
// "disconnected" and "six" give six. Any other mode returns an empty string, which callers take as
// no scripted reply.
QString scriptedReply(int session, const QString &accepted)
{
    const QString number = QString::number(session);
    const QString mode = script();
    if (mode == QLatin1String("reject"))
        return reply({number, accepted.left(2) + QStringLiteral("010"), QStringLiteral("1999"),
                      QStringLiteral("Rejeitado: erro de validação do conteúdo"), QString(), QString(), QString()});
    if (mode == QLatin1String("disconnected"))
        return reply({number, accepted.left(2) + QStringLiteral("098"), QStringLiteral("SAT Desconectado"),
                      QStringLiteral("SAT não conectado"), QString(), QString()});
    if (mode == QLatin1String("six"))
        return reply({number, accepted.left(2) + QStringLiteral("001"), QStringLiteral("1234"),
                      QStringLiteral("Código de ativação inválido"), QStringLiteral("999"),
                      QStringLiteral("Sem resposta")});
    return QString();
}

QString rejection(int session, const QString &code, const QString &message)
{
    // Six fields: session, code, a fixed 1999, the message and two empty fields.
    return reply({QString::number(session), code, QStringLiteral("1999"), message, QString(), QString()});
}

void remember(const char *function, int session, const char *code, const char *chave, const char *data)
{
    // Null pointers are stored as empty strings. The whole map is replaced, so after a sale
    // "chave" is empty.
    g_lastCall = {{"function", function},
                  {"session", std::to_string(session)},
                  {"code", code ? code : ""},
                  {"chave", chave ? chave : ""},
                  {"data", data ? data : ""}};
}

} // namespace

SAT_TEST_EXPORT char *PDV_SAT_CALL EnviarDadosVenda(int numeroSessao, char *codigoDeAtivacao, char *dadosVenda)
{
    remember("EnviarDadosVenda", numeroSessao, codigoDeAtivacao, nullptr, dadosVenda);
    // "null" is checked after remember, so the call is still recorded.
    if (script() == QLatin1String("null"))
        return nullptr;
    // A scripted reply returns before g_refusal is set, so "refusal" still shows the previous
    // sale's reason.
    if (const QString scripted = scriptedReply(numeroSessao, QStringLiteral("06000")); !scripted.isEmpty())
        return answer(scripted);

    g_refusal = dadosVenda ? schemaRefusal(dadosVenda) : std::string("no sale data");
    QDomDocument input;
    // Schema and well-formedness refusals answer with the generic layout message. The detailed
    // reason is available only through SatTestLastCall("refusal").
    if (!g_refusal.empty() || !input.setContent(QByteArray(dadosVenda)))
        return answer(rejection(numeroSessao, QStringLiteral("06010"),
                                QStringLiteral("Erro na validação do conteúdo: layout do arquivo de entrada inválido")));

    const QDomElement inputInf = input.documentElement().firstChildElement(QStringLiteral("infCFe"));
    // The issuer CNPJ from the input goes into the access key.
    const Emission emission = newEmission(childText(inputInf, QStringLiteral("emit/CNPJ")));

    QDomDocument doc;
    QDomElement cfe = doc.createElement(QStringLiteral("CFe"));
    doc.appendChild(cfe);
    QDomElement infCFe = add(doc, cfe, QStringLiteral("infCFe"));
    infCFe.setAttribute(QStringLiteral("Id"), QStringLiteral("CFe") + emission.key);
    infCFe.setAttribute(QStringLiteral("versao"), QStringLiteral("0.07"));
    infCFe.setAttribute(QStringLiteral("versaoDadosEnt"), inputInf.attribute(QStringLiteral("versaoDadosEnt")));
    infCFe.setAttribute(QStringLiteral("versaoSB"), QStringLiteral("010000"));
    addIde(doc, infCFe, inputInf.firstChildElement(QStringLiteral("ide")), emission);
    addEmit(doc, infCFe, inputInf.firstChildElement(QStringLiteral("emit")));
    // dest is copied whole from the input.
    infCFe.appendChild(inputInf.firstChildElement(QStringLiteral("dest")).cloneNode(true));
    Totals totals;
    // Lines are handled in document order, and the loop stops at the first refused line. The
    // partly built document is then dropped.
    for (QDomElement det = inputInf.firstChildElement(QStringLiteral("det")); !det.isNull() && g_refusal.empty();
         det = det.nextSiblingElement(QStringLiteral("det")))
        g_refusal = addDet(doc, infCFe, det, totals);
    // The subtotal discount is checked against the items' total, and payments are checked against
    // the final total. So the order lines, adjustment, totals, payments must stay as it is.
    if (g_refusal.empty())
        g_refusal = readSubtotalAdjustment(inputInf.firstChildElement(QStringLiteral("total")), totals);
    if (g_refusal.empty()) {
        addTotals(doc, infCFe, totals);
        g_refusal = addPayments(doc, infCFe, inputInf.firstChildElement(QStringLiteral("pgto")), totals);
    }
    if (!g_refusal.empty())
        return answer(rejection(numeroSessao, QStringLiteral("06010"),
                                QStringLiteral("Erro na validação do conteúdo: ") + QString::fromStdString(g_refusal)));
    // Paying exactly the total is accepted, with vTroco 0.00.
    if (totals.paid < totals.total()) {
        g_refusal = "payments below the total";
        return answer(rejection(numeroSessao, QStringLiteral("06010"),
                                QStringLiteral("Erro na validação do conteúdo: valor dos pagamentos inferior ao total do CF-e")));
    }

    // Only an accepted sale updates the key and total that a cancellation can match.
    g_lastKey = emission.key;
    g_lastTotal = money(totals.total());
    // An indent of -1 gives compact XML, which is then base64-encoded.
    const QByteArray xml = doc.toByteArray(-1);
    // Twelve fields: session, code, 0000, message, two empty fields, the CF-e in base64,
    // timestamp, "CFe" plus key, total, recipient CPF or CNPJ, and the QR signature.
    return answer(reply({QString::number(numeroSessao), QStringLiteral("06000"), QStringLiteral("0000"),
                         QStringLiteral("Emitido com sucesso + conteúdo notas."), QString(), QString(),
                         QString::fromLatin1(xml.toBase64()), emission.stamp, QStringLiteral("CFe") + emission.key,
                         g_lastTotal, recipientOf(inputInf.firstChildElement(QStringLiteral("dest"))),
                         emission.qrCode}));
}

SAT_TEST_EXPORT char *PDV_SAT_CALL CancelarUltimaVenda(int numeroSessao, char *codigoDeAtivacao, char *chave,
                                                       char *dadosCancelamento)
{
    remember("CancelarUltimaVenda", numeroSessao, codigoDeAtivacao, chave, dadosCancelamento);
    if (script() == QLatin1String("null"))
        return nullptr;
    if (const QString scripted = scriptedReply(numeroSessao, QStringLiteral("07000")); !scripted.isEmpty())
        return answer(scripted);

    // A null key is treated as empty, so it fails the pattern.
    const QString key = QString::fromUtf8(chave ? chave : "");
    // Exactly "CFe" and 44 digits, with nothing before or after.
    static const QRegularExpression keyPattern(QStringLiteral("^CFe\\d{44}$"));
    if (!keyPattern.match(key).hasMatch())
        return answer(rejection(numeroSessao, QStringLiteral("07007"), QStringLiteral("Chave de acesso inválida")));
    QDomDocument input;
    // The data must be well-formed with CFeCanc as its root. Nothing else in it is checked.
    if (!dadosCancelamento || !input.setContent(QByteArray(dadosCancelamento))
        || input.documentElement().tagName() != QLatin1String("CFeCanc"))
        return answer(rejection(numeroSessao, QStringLiteral("07010"), QStringLiteral("Erro na validação do conteúdo")));

    // A key other than the last accepted sale's still cancels, but with vCFe 0.00.
    const QString canceledKey = key.mid(3);
    const QString total = canceledKey == g_lastKey ? g_lastTotal : QStringLiteral("0.00");
    const QDomElement inputInf = input.documentElement().firstChildElement(QStringLiteral("infCFe"));
    // Positions 6 to 19 of the key hold its CNPJ, after "35" and yyMM. The cancellation's own key
    // therefore carries the same issuer.
    const Emission emission = newEmission(canceledKey.mid(6, 14));

    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("CFeCanc"));
    doc.appendChild(root);
    QDomElement infCFe = add(doc, root, QStringLiteral("infCFe"));
    infCFe.setAttribute(QStringLiteral("Id"), QStringLiteral("CFe") + emission.key);
    infCFe.setAttribute(QStringLiteral("chCanc"), key);
    infCFe.setAttribute(QStringLiteral("versao"), QStringLiteral("0.07"));
    add(doc, infCFe, QStringLiteral("dEmi"), emission.date);
    add(doc, infCFe, QStringLiteral("hEmi"), emission.time);
    // ide is built from the input's infCFe/ide. Missing parts give empty elements.
    addIde(doc, infCFe, inputInf.firstChildElement(QStringLiteral("ide")), emission);
    QDomElement emitter = add(doc, infCFe, QStringLiteral("emit"));
    add(doc, emitter, QStringLiteral("CNPJ"), canceledKey.mid(6, 14));
    add(doc, emitter, QStringLiteral("xNome"), QStringLiteral("EMPRESA DE TESTE LTDA"));
    add(doc, infCFe, QStringLiteral("dest"));
    QDomElement totalElement = add(doc, infCFe, QStringLiteral("total"));
    add(doc, totalElement, QStringLiteral("vCFe"), total);

    const QByteArray xml = doc.toByteArray(-1);
    const QString mode = script();
    QString code = QStringLiteral("07000");
    QString base64 = QString::fromLatin1(xml.toBase64());
    // The first break goes in at 76, and each later one 78 further on, because the two characters
    // just inserted shift the text. A final break is then appended to the base64 itself.
    if (mode == QLatin1String("wrapped")) {
        for (qsizetype at = 76; at < base64.size(); at += 78)
            base64.insert(at, QStringLiteral("\r\n"));
        base64 += QStringLiteral("\r\n");
    } else if (mode == QLatin1String("not-cancelled")) {
        code = QStringLiteral("07001");
    } else if (mode == QLatin1String("undecodable")) {
        base64 = QString::fromLatin1(QByteArray("isto não é um CF-e").toBase64());
    } else if (mode == QLatin1String("not-base64")) {
        base64 = QStringLiteral("@@@@ não é base64 @@@@");
    }
    const QString text = reply({QString::number(numeroSessao), code, QStringLiteral("0000"),
                                QStringLiteral("Cupom cancelado com sucesso + conteúdo CF-e-SAT cancelado."), QString(),
                                QString(), base64, emission.stamp, QStringLiteral("CFe") + emission.key, total,
                                QString(), emission.qrCode});
    // The reply becomes Latin-1 bytes, which for the accented letters of these messages are the
    // same as windows-1252. It skips answer, which would encode the reply as UTF-8.
    if (mode == QLatin1String("windows-1252")) {
        g_reply = text.toLatin1().toStdString();
        return g_reply.data();
    }
    // In wrapped mode the whole reply also ends with a line break, after the one that closes the
    // base64.
    return answer(text + (mode == QLatin1String("wrapped") ? QStringLiteral("\r\n") : QString()));
}

// What the last call received: "function", "session", "code", "chave", "data";
// "folder" names the folder this copy was built for.
SAT_TEST_EXPORT const char *SatTestLastCall(const char *field)
{
    // Static so that the returned pointer outlives the call. It is valid until the next call.
    static std::string value;
    // A null field counts as empty. Unknown names give an empty string.
    const std::string name = field ? field : "";
    // "refusal" returns g_refusal, which only sales change.
    if (name == "folder")
        value = SAT_TEST_FOLDER;
    else if (name == "refusal")
        value = g_refusal;
    else if (const auto it = g_lastCall.find(name); it != g_lastCall.end())
        value = it->second;
    else
        value.clear();
    return value.c_str();
}
