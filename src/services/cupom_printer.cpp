/*
 * Builds a non-fiscal ESC/POS receipt from a CF-e XML. The XML is converted to JSON, and the
 * Cupom/infCFe node is passed through header, items, totals, payments and footer in that order,
 * all writing into one builder. A missing node resolves to a shared null, so absent data prints as
 * blanks instead of failing.
 */
#include "services/cupom_printer.h"

#include <nlohmann/json.hpp>

#include "services/receipt_layout.h"
#include "services/receipt_number.h"
#include "platform/escpos_builder.h"
#include "platform/escpos_encoder.h"
#include "platform/fiscal_document_format.h"
#include "platform/xml_to_json.h"

#include <vector>

namespace {

using Format = FiscalDocumentFormat;

const EscPosStyle doubleWidth{true, EscPosAlign::Center, 2, 1};

// A child of an object, null when the node is not an object or lacks it.
const Json &child(const Json &node, const char *key)
{
    // A static, so the reference handed back stays valid after the function returns.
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
    // A value that is present but not a string, a number for example, also prints as "".
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

QString money(const Json &node, const char *key)
{
    const QString value = text(node, key);
    // A missing amount stays blank instead of being formatted as a zero.
    return value.isEmpty() ? QString() : ReceiptNumber::money(value);
}

// One element is a map, a repeated one a list of maps.
std::vector<Json> members(const Json &value)
{
    if (value.is_array())
        return std::vector<Json>(value.begin(), value.end());
    // A missing node gives no members; any other single value becomes a list with one entry.
    if (value.is_null())
        return {};
    return { value };
}

void header(EscPosBuilder &b, const Json &info, const QDateTime &printedAt)
{
    const Json &emitter = child(info, "emit");
    const Json &dest = child(info, "dest");
    // The consumer line is built from the buyer's CPF or CNPJ, whichever one the document carries.
    ReceiptLayout::header(b, text(emitter, "company"), {text(emitter, "CNPJ")}, QStringLiteral("RECIBO SEM VALOR FISCAL"),
                          ReceiptLayout::consumerLine(text(dest, "CPF"), text(dest, "CNPJ")), {}, printedAt);
}

// The cell of an amount; a missing value prints as "".
void cupomAppendMoney(QByteArray &out, const Json &node, const char *key)
{
    const QString value = text(node, key);
    if (!value.isEmpty())
        ReceiptNumber::appendMoney(out, value);
}

int items(EscPosBuilder &b, const Json &info)
{
    ReceiptLayout::itemTitles(b, ReceiptLayout::kTitle);
    const std::vector<Json> lines = members(child(info, "det"));
    ReceiptLayout::ItemCells cells;
    for (const Json &det : lines) {
        const Json &prod = child(det, "prod");
        // Cleared on every line so that a cell a line does not fill does not keep the previous
        // line's text.
        cells.clear();
        // The amounts in the order they are checked: discount, quantity, unit price, value.
        if (text(prod, "vDesc").isEmpty())
            cells.discount.append("R$ 00,00");
        else
            cupomAppendMoney(cells.discount, prod, "vDesc");
        EscPosEncoder::encodeInto(cells.name, text(prod, "xProd"));
        const QString quantity = text(prod, "qCom");
        if (!quantity.isEmpty())
            ReceiptNumber::appendQuantity(cells.quantity, quantity);
        cupomAppendMoney(cells.unitPrice, prod, "vUnCom");
        cupomAppendMoney(cells.value, prod, "vItem");
        ReceiptLayout::item(b, cells, ReceiptLayout::kCentred);
    }
    b.rule();
    // The number of det entries, which totals() prints as the item count.
    return int(lines.size());
}

void totals(EscPosBuilder &b, const Json &info, int lineCount)
{
    const Json &total = child(info, "total");
    // This counts lines, not units: two lines with qCom 3 each print as 2.
    ReceiptLayout::pair(b, QStringLiteral("QTD DE ITENS"), Format::quantity(double(lineCount)));
    ReceiptLayout::pair(b, QStringLiteral("SUBTOTAL"), money(total, "vProd"), true);
    ReceiptLayout::pair(b, QStringLiteral("DESCONTO"), money(total, "vDesc"));
    ReceiptLayout::pair(b, QStringLiteral("TOTAL"), money(total, "vNF"), true);
    b.rule();
}

void payments(EscPosBuilder &b, const Json &info)
{
    const Json &pgto = child(info, "pgto");
    // Without "pgto" the section is skipped entirely. A "pgto" that is present but empty prints
    // the heading with no rows under it.
    if (!info.is_object() || !info.contains("pgto"))
        return;
    ReceiptLayout::pair(b, QStringLiteral("FORMAS DE PAGAMENTO"), QStringLiteral("VALOR PAGO"), true);
    for (const Json &mp : members(child(pgto, "MP")))
        ReceiptLayout::pair(b, text(mp, "cMP"), money(mp, "vMP"));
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

// Nothing is awaited here; the receipt is stamped with the time of the call.
QCoro::Task<QByteArray> CupomPrinter::buildReceipt(QString cupomXml) const
{
    co_return receiptBytes(XmlToJson::convert(cupomXml), QDateTime::currentDateTime());
}

// Takes the print time as an argument, so the same map always produces the same bytes for a given
// time.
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
