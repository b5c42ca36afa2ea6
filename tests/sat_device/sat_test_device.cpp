// Test SAT device library. Answers EnviarDadosVenda and CancelarUltimaVenda
// as a device of the test environment would:
// - a sale that satisfies the sale-input schema (PDV_SHARED_DIR's
//   fixtures/cfe/CfeDadosVendaAPL_0007.xsd; without it, only its required
//   parts are checked, and it says so once on the console) and
//   whose payments reach its total gets "06000" and an authorised CF-e
//   (base64) whose totals come from the input; any other sale gets "06010",
//   the device's content-validation refusal;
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

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include "platform/line_cents.h"
#include "services/sat_device_abi.h"

#define SAT_TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string g_reply;
std::map<std::string, std::string> g_lastCall;
std::string g_refusal;
int g_lastNumber = 0;
QString g_lastKey;
QString g_lastTotal = QStringLiteral("0.00");

const QString kSerie = QStringLiteral("900004019");

QString script()
{
    const char *value = std::getenv("PDV_SAT_TEST_SCRIPT");
    return value ? QString::fromUtf8(value) : QString();
}

char *answer(const QString &reply)
{
    g_reply = reply.toStdString();
    return g_reply.data();
}

QString money(qint64 cents)
{
    return QString::fromStdString(LineCents::text(cents, 2));
}

// A decimal text of the sale data in units of 10^-decimals, as a device reads
// it; a text beyond the bounds reads as zero (the schema bounds it anyway).
qint64 unitsOf(const QString &text, int decimals)
{
    return LineCents::scaled(text.toDouble(), decimals, LineCents::kMaxCents).value_or(0);
}

QString childText(const QDomElement &parent, const QString &path)
{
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
    const int digit = 11 - sum % 11;
    return digit >= 10 ? 0 : digit;
}

QString onlyDigits(QString text)
{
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
    return QFileInfo::exists(QString::fromStdString(path)) ? path : std::string();
}

void collectError(void *context, xmlErrorPtr error)
{
    auto *first = static_cast<std::string *>(context);
    if (first->empty() && error && error->message)
        *first = error->message;
}

xmlSchemaPtr saleSchema()
{
    static xmlSchemaPtr schema = []() -> xmlSchemaPtr {
        if (saleSchemaPath().empty()) {
            std::fprintf(stderr, "test SAT device: no sale-input schema (PDV_SHARED_DIR unset or without "
                                 "fixtures/cfe); checking well-formedness, lines, totals and payments only\n");
            return nullptr;
        }
        xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(saleSchemaPath().c_str());
        xmlSchemaPtr parsed = parser ? xmlSchemaParse(parser) : nullptr;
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
    if (!input.setContent(QByteArray(data)))
        return "not well-formed XML";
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
    if (!schema && !saleSchemaPath().empty())
        return "the sale-input schema " + saleSchemaPath() + " did not load";
    xmlDocPtr doc = xmlReadMemory(data, int(std::strlen(data)), "dadosVenda.xml", "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return "not well-formed XML";
    if (!schema) {
        xmlFreeDoc(doc);
        return requiredPartsRefusal(data);
    }
    std::string first;
    xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(validator, collectError, &first);
    const int result = xmlSchemaValidateDoc(validator, doc);
    xmlSchemaFreeValidCtxt(validator);
    xmlFreeDoc(doc);
    if (result == 0)
        return {};
    return first.empty() ? "invalid" : first;
}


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
    emission.cnf = QString::number(QRandomGenerator::global()->bounded(1000000)).rightJustified(6, '0');
    emission.date = now.toString(QStringLiteral("yyyyMMdd"));
    emission.time = now.toString(QStringLiteral("HHmmss"));
    emission.stamp = now.toString(QStringLiteral("yyyyMMddHHmmss"));
    QString cnpj = onlyDigits(emitterCnpj).rightJustified(14, '0').right(14);
    const QString body = QStringLiteral("35") + now.toString(QStringLiteral("yyMM")) + cnpj + QStringLiteral("59")
                         + kSerie + emission.number + emission.cnf;
    emission.key = body + QString::number(checkDigit(body));
    QByteArray signature(256, '\0');
    for (char &byte : signature)
        byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
    emission.qrCode = QString::fromLatin1(signature.toBase64());
    return emission;
}

QDomElement add(QDomDocument &doc, QDomElement parent, const QString &name, const QString &text = QString())
{
    QDomElement element = doc.createElement(name);
    if (!text.isNull())
        element.appendChild(doc.createTextNode(text));
    parent.appendChild(element);
    return element;
}

void addIde(QDomDocument &doc, QDomElement infCFe, const QDomElement &inputIde, const Emission &emission)
{
    QDomElement ide = add(doc, infCFe, QStringLiteral("ide"));
    add(doc, ide, QStringLiteral("cUF"), QStringLiteral("35"));
    add(doc, ide, QStringLiteral("cNF"), emission.cnf);
    add(doc, ide, QStringLiteral("mod"), QStringLiteral("59"));
    add(doc, ide, QStringLiteral("nserieSAT"), kSerie);
    add(doc, ide, QStringLiteral("nCFe"), emission.number);
    add(doc, ide, QStringLiteral("dEmi"), emission.date);
    add(doc, ide, QStringLiteral("hEmi"), emission.time);
    add(doc, ide, QStringLiteral("cDV"), emission.key.right(1));
    add(doc, ide, QStringLiteral("tpAmb"), QStringLiteral("2"));
    add(doc, ide, QStringLiteral("CNPJ"), childText(inputIde, QStringLiteral("CNPJ")));
    add(doc, ide, QStringLiteral("signAC"), childText(inputIde, QStringLiteral("signAC")));
    add(doc, ide, QStringLiteral("assinaturaQRCODE"), emission.qrCode);
    add(doc, ide, QStringLiteral("numeroCaixa"), childText(inputIde, QStringLiteral("numeroCaixa")));
}

void addEmit(QDomDocument &doc, QDomElement infCFe, const QDomElement &inputEmit)
{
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
    qint64 products = 0;
    qint64 discounts = 0;
    qint64 others = 0;
    qint64 paid = 0;
    qint64 total() const { return products - discounts + others; }
};

void addDet(QDomDocument &doc, QDomElement infCFe, const QDomElement &inputDet, Totals &totals)
{
    const QDomElement inputProd = inputDet.firstChildElement(QStringLiteral("prod"));
    // The line rule of the application: quantity in thousandths × price in
    // cents, halves away from zero.
    const qint64 thousandths = unitsOf(childText(inputProd, QStringLiteral("qCom")), 3);
    const qint64 unitPrice = unitsOf(childText(inputProd, QStringLiteral("vUnCom")), 2);
    const qint64 discount = unitsOf(childText(inputProd, QStringLiteral("vDesc")), 2);
    const qint64 other = unitsOf(childText(inputProd, QStringLiteral("vOutro")), 2);
    const qint64 gross = LineCents::product(thousandths, unitPrice).value_or(0);
    totals.products += gross;
    totals.discounts += discount;
    totals.others += other;

    QDomElement det = add(doc, infCFe, QStringLiteral("det"));
    det.setAttribute(QStringLiteral("nItem"), inputDet.attribute(QStringLiteral("nItem")));
    QDomElement prod = add(doc, det, QStringLiteral("prod"));
    for (const char *name : {"cProd", "xProd", "NCM", "CFOP", "uCom", "qCom", "vUnCom"})
        add(doc, prod, QString::fromLatin1(name), childText(inputProd, QString::fromLatin1(name)));
    add(doc, prod, QStringLiteral("vProd"), money(gross));
    add(doc, prod, QStringLiteral("indRegra"), childText(inputProd, QStringLiteral("indRegra")));
    add(doc, prod, QStringLiteral("vDesc"), money(discount));
    add(doc, prod, QStringLiteral("vItem"), money(gross - discount + other));
    det.appendChild(inputDet.firstChildElement(QStringLiteral("imposto")).cloneNode(true));
}

void addTotals(QDomDocument &doc, QDomElement infCFe, const Totals &totals)
{
    QDomElement total = add(doc, infCFe, QStringLiteral("total"));
    QDomElement icms = add(doc, total, QStringLiteral("ICMSTot"));
    add(doc, icms, QStringLiteral("vICMS"), QStringLiteral("0.00"));
    add(doc, icms, QStringLiteral("vProd"), money(totals.products));
    add(doc, icms, QStringLiteral("vDesc"), money(totals.discounts));
    add(doc, icms, QStringLiteral("vPIS"), QStringLiteral("0.00"));
    add(doc, icms, QStringLiteral("vCOFINS"), QStringLiteral("0.00"));
    add(doc, icms, QStringLiteral("vPISST"), QStringLiteral("0.00"));
    add(doc, icms, QStringLiteral("vCOFINSST"), QStringLiteral("0.00"));
    add(doc, icms, QStringLiteral("vOutro"), money(totals.others));
    add(doc, total, QStringLiteral("vCFe"), money(totals.total()));
    add(doc, total, QStringLiteral("vCFeLei12741"), QStringLiteral("0.00"));
}

void addPayments(QDomDocument &doc, QDomElement infCFe, const QDomElement &inputPgto, Totals &totals)
{
    QDomElement pgto = add(doc, infCFe, QStringLiteral("pgto"));
    for (QDomElement mp = inputPgto.firstChildElement(QStringLiteral("MP")); !mp.isNull();
         mp = mp.nextSiblingElement(QStringLiteral("MP"))) {
        QDomElement out = add(doc, pgto, QStringLiteral("MP"));
        add(doc, out, QStringLiteral("cMP"), childText(mp, QStringLiteral("cMP")));
        add(doc, out, QStringLiteral("vMP"), childText(mp, QStringLiteral("vMP")));
        totals.paid += unitsOf(childText(mp, QStringLiteral("vMP")), 2);
    }
    add(doc, pgto, QStringLiteral("vTroco"), money(std::max<qint64>(0, totals.paid - totals.total())));
}

QString recipientOf(const QDomElement &inputDest)
{
    const QString cpf = childText(inputDest, QStringLiteral("CPF"));
    return cpf.isEmpty() ? childText(inputDest, QStringLiteral("CNPJ")) : cpf;
}

QString reply(const QStringList &fields)
{
    return fields.join('|');
}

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
    return reply({QString::number(session), code, QStringLiteral("1999"), message, QString(), QString()});
}

void remember(const char *function, int session, const char *code, const char *chave, const char *data)
{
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
    if (script() == QLatin1String("null"))
        return nullptr;
    if (const QString scripted = scriptedReply(numeroSessao, QStringLiteral("06000")); !scripted.isEmpty())
        return answer(scripted);

    g_refusal = dadosVenda ? schemaRefusal(dadosVenda) : std::string("no sale data");
    QDomDocument input;
    if (!g_refusal.empty() || !input.setContent(QByteArray(dadosVenda)))
        return answer(rejection(numeroSessao, QStringLiteral("06010"),
                                QStringLiteral("Erro na validação do conteúdo: layout do arquivo de entrada inválido")));

    const QDomElement inputInf = input.documentElement().firstChildElement(QStringLiteral("infCFe"));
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
    infCFe.appendChild(inputInf.firstChildElement(QStringLiteral("dest")).cloneNode(true));
    Totals totals;
    for (QDomElement det = inputInf.firstChildElement(QStringLiteral("det")); !det.isNull();
         det = det.nextSiblingElement(QStringLiteral("det")))
        addDet(doc, infCFe, det, totals);
    addTotals(doc, infCFe, totals);
    addPayments(doc, infCFe, inputInf.firstChildElement(QStringLiteral("pgto")), totals);
    if (totals.paid < totals.total()) {
        g_refusal = "payments below the total";
        return answer(rejection(numeroSessao, QStringLiteral("06010"),
                                QStringLiteral("Erro na validação do conteúdo: valor dos pagamentos inferior ao total do CF-e")));
    }

    g_lastKey = emission.key;
    g_lastTotal = money(totals.total());
    const QByteArray xml = doc.toByteArray(-1);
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

    const QString key = QString::fromUtf8(chave ? chave : "");
    static const QRegularExpression keyPattern(QStringLiteral("^CFe\\d{44}$"));
    if (!keyPattern.match(key).hasMatch())
        return answer(rejection(numeroSessao, QStringLiteral("07007"), QStringLiteral("Chave de acesso inválida")));
    QDomDocument input;
    if (!dadosCancelamento || !input.setContent(QByteArray(dadosCancelamento))
        || input.documentElement().tagName() != QLatin1String("CFeCanc"))
        return answer(rejection(numeroSessao, QStringLiteral("07010"), QStringLiteral("Erro na validação do conteúdo")));

    const QString canceledKey = key.mid(3);
    const QString total = canceledKey == g_lastKey ? g_lastTotal : QStringLiteral("0.00");
    const QDomElement inputInf = input.documentElement().firstChildElement(QStringLiteral("infCFe"));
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
    if (mode == QLatin1String("windows-1252")) {
        g_reply = text.toLatin1().toStdString();
        return g_reply.data();
    }
    return answer(text + (mode == QLatin1String("wrapped") ? QStringLiteral("\r\n") : QString()));
}

// What the last call received: "function", "session", "code", "chave", "data";
// "folder" names the folder this copy was built for.
SAT_TEST_EXPORT const char *SatTestLastCall(const char *field)
{
    static std::string value;
    const std::string name = field ? field : "";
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
