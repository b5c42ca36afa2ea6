#include "services/cupom_printer.h"

#include <nlohmann/json.hpp>

#include "services/receipt_number.h"
#include "platform/escpos_builder.h"
#include "platform/fiscal_document_format.h"
#include "platform/xml_to_json.h"

#include <vector>

namespace {

using Format = FiscalDocumentFormat;

const EscPosStyle title{true, EscPosAlign::Center, 1, 1};
const EscPosStyle centred{false, EscPosAlign::Center, 1, 1};
const EscPosStyle left{false, EscPosAlign::Left, 1, 1};
const EscPosStyle boldLeft{true, EscPosAlign::Left, 1, 1};
const EscPosStyle boldRight{true, EscPosAlign::Right, 1, 1};
const EscPosStyle right{false, EscPosAlign::Right, 1, 1};
const EscPosStyle doubleWidth{true, EscPosAlign::Center, 2, 1};

// A child of an object, null when the node is not an object or lacks it.
const Json &child(const Json &node, const char *key)
{
    static const Json none;
    if (!node.is_object())
        return none;
    const auto it = node.find(key);
    return it == node.end() ? none : *it;
}

// What the map holds as text; a missing value prints as "".
QString text(const Json &node, const char *key)
{
    const Json &value = child(node, key);
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

QString money(const Json &node, const char *key)
{
    const QString value = text(node, key);
    return value.isEmpty() ? QString() : ReceiptNumber::money(value);
}

QString quantity(const Json &node, const char *key)
{
    const QString value = text(node, key);
    return value.isEmpty() ? QString() : ReceiptNumber::quantity(value);
}

// One element is a map, a repeated one a list of maps.
std::vector<Json> members(const Json &value)
{
    if (value.is_array())
        return std::vector<Json>(value.begin(), value.end());
    if (value.is_null())
        return {};
    return { value };
}

void pair(EscPosBuilder &b, const QString &label, const QString &value, bool bold = false)
{
    b.row({{label, 6, bold ? boldLeft : left}, {value, 6, bold ? boldRight : right}});
}

QString consumerLine(const Json &dest)
{
    const QString cpf = text(dest, "CPF");
    if (!cpf.isEmpty())
        return QStringLiteral("CPF do consumidor: ") + cpf;
    const QString cnpj = text(dest, "CNPJ");
    if (!cnpj.isEmpty())
        return QStringLiteral("CNPJ do consumidor: ") + cnpj;
    return QStringLiteral("Nenhum CPF/CNPJ informado.");
}

void header(EscPosBuilder &b, const Json &info, const QDateTime &printedAt)
{
    const Json &emitter = child(info, "emit");
    b.align(EscPosAlign::Center);
    b.text(text(emitter, "company"), title);
    b.text(text(emitter, "CNPJ"), centred);
    b.align(EscPosAlign::Left).rule().align(EscPosAlign::Center);
    b.text(QStringLiteral("RECIBO SEM VALOR FISCAL"), title);
    b.align(EscPosAlign::Left);
    b.text(consumerLine(child(info, "dest")), left);
    b.text(QStringLiteral("Data: ") + Format::dateTime(printedAt), left);
    b.rule();
}

int items(EscPosBuilder &b, const Json &info)
{
    b.row({{QStringLiteral("DESCRICAO"), 3, boldLeft},
           {QStringLiteral("QTD"), 1, title},
           {QStringLiteral("VLUN"), 3, title},
           {QStringLiteral("DESC"), 2, title},
           {QStringLiteral("VLTOT"), 3, boldRight}});
    const std::vector<Json> lines = members(child(info, "det"));
    for (const Json &det : lines) {
        const Json &prod = child(det, "prod");
        const QString discount = text(prod, "vDesc").isEmpty() ? QStringLiteral("R$ 00,00") : money(prod, "vDesc");
        b.row({{text(prod, "xProd"), 3, left},
               {quantity(prod, "qCom"), 1, centred},
               {money(prod, "vUnCom"), 3, centred},
               {discount, 2, centred},
               {money(prod, "vItem"), 3, right}});
    }
    b.rule();
    return int(lines.size());
}

void totals(EscPosBuilder &b, const Json &info, int lineCount)
{
    const Json &total = child(info, "total");
    pair(b, QStringLiteral("QTD DE ITENS"), Format::quantity(double(lineCount)));
    pair(b, QStringLiteral("SUBTOTAL"), money(total, "vProd"), true);
    pair(b, QStringLiteral("DESCONTO"), money(total, "vDesc"));
    pair(b, QStringLiteral("TOTAL"), money(total, "vNF"), true);
    b.rule();
}

void payments(EscPosBuilder &b, const Json &info)
{
    const Json &pgto = child(info, "pgto");
    if (!info.is_object() || !info.contains("pgto"))
        return;
    pair(b, QStringLiteral("FORMAS DE PAGAMENTO"), QStringLiteral("VALOR PAGO"), true);
    for (const Json &mp : members(child(pgto, "MP")))
        pair(b, text(mp, "cMP"), money(mp, "vMP"));
    b.rule();
}

void footer(EscPosBuilder &b)
{
    b.row({{QStringLiteral("SIMPLES CONFERENCIA"), 12, doubleWidth}});
    b.row({{QStringLiteral("SEM VALOR FISCAL"), 12, doubleWidth}});
    b.align(EscPosAlign::Center);
    b.cut(5);
    b.reset();
}

} // namespace

QCoro::Task<QByteArray> CupomPrinter::buildReceipt(QString cupomXml) const
{
    co_return receiptBytes(XmlToJson::convert(cupomXml), QDateTime::currentDateTime());
}

QByteArray CupomPrinter::receiptBytes(const Json &map, const QDateTime &printedAt) const
{
    const Json &info = child(child(map, "Cupom"), "infCFe");
    EscPosBuilder b(EscPosProfile::load(QStringLiteral("default")));
    b.begin();
    header(b, info, printedAt);
    const int lineCount = items(b, info);
    totals(b, info, lineCount);
    payments(b, info);
    footer(b);
    return b.bytes();
}
