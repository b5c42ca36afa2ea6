/*
 * Writes the parts both receipts share onto an EscPosBuilder. header emits the issuer block, the
 * document title, consumer and detail lines and the print date between rules; itemTitles and item
 * emit rows with the same column weights so each title lines up with its item values.
 */
#include "services/receipt_layout.h"

#include "platform/fiscal_document_format.h"

namespace ReceiptLayout {

void pair(EscPosBuilder &b, const QString &label, const QString &value, bool bold)
{
    // Both cells get weight 6, splitting the row in halves; bold switches both sides together.
    b.row({{label, 6, bold ? kBoldLeft : kLeft}, {value, 6, bold ? kBoldRight : kRight}});
}

QString consumerLine(const QString &cpf, const QString &cnpj)
{
    // A CPF wins when both are given; the no-document line is used only when both are empty.
    if (!cpf.isEmpty())
        return QStringLiteral("CPF do consumidor: ") + cpf;
    if (!cnpj.isEmpty())
        return QStringLiteral("CNPJ do consumidor: ") + cnpj;
    return QStringLiteral("Nenhum CPF/CNPJ informado.");
}

void header(EscPosBuilder &b, const QString &issuerName, const QStringList &issuerLines, const QString &documentTitle,
            const QString &consumer, const QStringList &details, const QDateTime &printedAt)
{
    b.align(EscPosAlign::Center);
    b.text(issuerName, kTitle);
    for (const QString &line : issuerLines)
        b.text(line, kCentred);
    // The rule is drawn left-aligned, then alignment goes back to centre for the title.
    b.align(EscPosAlign::Left).rule().align(EscPosAlign::Center);
    b.text(documentTitle, kTitle);
    b.align(EscPosAlign::Left);
    b.text(consumer, kLeft);
    for (const QString &line : details)
        b.text(line, kLeft);
    b.text(QStringLiteral("Data: ") + FiscalDocumentFormat::dateTime(printedAt), kLeft);
    b.rule();
}

void itemTitles(EscPosBuilder &b, const EscPosStyle &unitPriceTitle)
{
    // The weights 3, 1, 3, 2, 3 must stay equal to those in item so each value sits under its
    // title.
    b.encodedRow({{"DESCRICAO", 3, kBoldLeft},
                  {"QTD", 1, kTitle},
                  {"VLUN", 3, unitPriceTitle},
                  {"DESC", 2, kTitle},
                  {"VLTOT", 3, kBoldRight}});
}

void ItemCells::clear()
{
    // Empties every cell so one ItemCells can be refilled for the next item.
    name.resize(0);
    quantity.resize(0);
    unitPrice.resize(0);
    discount.resize(0);
    value.resize(0);
}

void item(EscPosBuilder &b, const ItemCells &cells, const EscPosStyle &unitPrice)
{
    b.encodedRow({{cells.name, 3, kLeft},
                  {cells.quantity, 1, kCentred},
                  {cells.unitPrice, 3, unitPrice},
                  {cells.discount, 2, kCentred},
                  {cells.value, 3, kRight}});
}

} // namespace ReceiptLayout
