#pragma once

#include "platform/escpos_builder.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// What the receipts (the fiscal receipt and the receipt without fiscal value)
// print alike: their styles, the issuer's header, the label and value pairs
// and the columns of the item table.
namespace ReceiptLayout {

inline constexpr EscPosStyle kTitle{true, EscPosAlign::Center, 1, 1};
inline constexpr EscPosStyle kCentred{false, EscPosAlign::Center, 1, 1};
inline constexpr EscPosStyle kLeft{false, EscPosAlign::Left, 1, 1};
inline constexpr EscPosStyle kBoldLeft{true, EscPosAlign::Left, 1, 1};
inline constexpr EscPosStyle kBoldRight{true, EscPosAlign::Right, 1, 1};
inline constexpr EscPosStyle kRight{false, EscPosAlign::Right, 1, 1};

// A label on the left half, its value on the right half.
void pair(EscPosBuilder &b, const QString &label, const QString &value, bool bold = false);

// "CPF do consumidor: ...", "CNPJ do consumidor: ..." or "Nenhum CPF/CNPJ informado.".
QString consumerLine(const QString &cpf, const QString &cnpj);

// The issuer's name (title) and its lines below it (centred), a rule, the
// document's title, the consumer line, the detail lines and "Data: " with
// printedAt, then a rule.
void header(EscPosBuilder &b, const QString &issuerName, const QStringList &issuerLines, const QString &documentTitle,
            const QString &consumer, const QStringList &details, const QDateTime &printedAt);

// The titles of the item table; the unit price's title in its own style.
void itemTitles(EscPosBuilder &b, const EscPosStyle &unitPriceTitle);

// One item of the table, its texts in printer bytes; the unit price in its own style.
struct ItemCells
{
    QByteArray name;
    QByteArray quantity;
    QByteArray unitPrice;
    QByteArray discount;
    QByteArray value;

    void clear();
};
void item(EscPosBuilder &b, const ItemCells &cells, const EscPosStyle &unitPrice);

} // namespace ReceiptLayout
