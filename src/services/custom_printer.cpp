/*
 * Turns an authorised CF-e SAT or NFC-e into the ESC/POS bytes of its printed receipt.
 * receiptBytes makes one EscPosBuilder from the "default" profile, reserves space for it, and has
 * header, items, totals, payments and footer write into it in that order. Items, totals and a
 * present payments block each close with a rule, and the footer ends the job with a cut and a
 * reset. A missing quantity or unit price, or a QR payload that does not fit, throws
 * FiscalDocumentError partway, and no bytes are returned.
 */
#include "services/custom_printer.h"

#include "services/receipt_layout.h"
#include "services/receipt_number.h"
#include "platform/escpos_builder.h"
#include "platform/escpos_encoder.h"
#include "platform/fiscal_document_error.h"
#include "platform/fiscal_document_format.h"

#include <string>

namespace {

using Format = FiscalDocumentFormat;

// Bytes of a receipt without its lines, and of one line at most (two wrapped lines).
constexpr qsizetype kReceiptSizeHint = 2048;
// Used once for each item and each payment in the reserve.
constexpr qsizetype kItemSizeHint = 112;

using namespace ReceiptLayout;

bool shown(const QString &amount)
{
    // Only an empty text or exactly "0.00" hides the optional row; "0.0" or "0,00" would still be
    // shown.
    return !amount.isEmpty() && amount != QLatin1String("0.00");
}

void header(EscPosBuilder &b, const FiscalDocument &doc, const QDateTime &printedAt)
{
    const auto &address = doc.issuer.address;
    // The second identity line joins the street and its number, as in "Rua A, 12".
    ReceiptLayout::header(b, doc.issuer.displayName(), {doc.issuer.cnpj, address.street + QStringLiteral(", ") + address.number},
                          doc.isCfe() ? QStringLiteral("Nota Fiscal Eletronica - SAT ")
                                      : QStringLiteral("Nota Fiscal Eletronica - NFC-E "),
                          consumerLine(doc.recipient.cpf, doc.recipient.cnpj), {QStringLiteral("Nota: ") + doc.number},
                          printedAt);
}

void items(EscPosBuilder &b, const FiscalDocument &doc)
{
    itemTitles(b, kBoldRight);
    ItemCells cells;
    for (const FiscalDocument::Item &item : doc.items) {
        // Checked before any cell of the item is written, so one incomplete item aborts the whole
        // receipt.
        if (item.quantity.isEmpty() || item.unitPrice.isEmpty())
            throw FiscalDocumentError("item " + item.number.toStdString() + " sem quantidade ou valor unitário");
        // The same cells are reused for every item, and clearing them keeps the previous item's
        // bytes out.
        cells.clear();
        // The amounts in the order they are checked: discount, quantity, unit price, value.
        if (item.discount.isEmpty())
            cells.discount.append("R$ 00,00");
        else
            ReceiptNumber::appendMoney(cells.discount, item.discount);
        EscPosEncoder::encodeInto(cells.name, item.name);
        ReceiptNumber::appendQuantity(cells.quantity, item.quantity);
        ReceiptNumber::appendMoney(cells.unitPrice, item.unitPrice);
        ReceiptNumber::appendMoney(cells.value, item.value);
        ReceiptLayout::item(b, cells, kRight);
    }
    b.rule();
}

void totals(EscPosBuilder &b, const FiscalDocument &doc)
{
    // This counts items, not units: three items of 2 units each print as 3.
    pair(b, QStringLiteral("QTD DE ITENS"), Format::quantity(double(doc.items.size())));
    pair(b, QStringLiteral("SUBTOTAL"), ReceiptNumber::money(doc.totals.products), true);
    pair(b, QStringLiteral("DESCONTO"), ReceiptNumber::money(doc.totals.discount));
    if (shown(doc.totals.surcharge))
        pair(b, QStringLiteral("ACRESCIMO"), ReceiptNumber::money(doc.totals.surcharge));
    if (shown(doc.change))
        pair(b, QStringLiteral("TROCO"), ReceiptNumber::money(doc.change));
    // The bold TOTAL shows the paid total, not the subtotal less the discount printed above it.
    pair(b, QStringLiteral("TOTAL"), ReceiptNumber::money(doc.totals.paid), true);
    b.rule();
}

void payments(EscPosBuilder &b, const FiscalDocument &doc)
{
    // Without payments, the heading, the rows and the closing rule are all left out.
    if (!doc.hasPayments)
        return;
    pair(b, QStringLiteral("FORMAS DE PAGAMENTO"), QStringLiteral("VALOR PAGO"), true);
    for (const FiscalDocument::Payment &payment : doc.payments)
        pair(b, Format::paymentName(payment.code), ReceiptNumber::money(payment.amount));
    b.rule();
}

void footer(EscPosBuilder &b, const FiscalDocument &doc)
{
    b.align(EscPosAlign::Center);
    b.text(QStringLiteral("CHAVE DE ACESSO DA NOTA FISCAL"), kCentred);
    b.text(Format::accessKey(doc.accessKey), kTitle);
    b.align(EscPosAlign::Center);
    // Checked before the code is added, so an over-long payload throws rather than printing a
    // broken QR code at level L.
    if (!EscPosBuilder::qrCodeFits(doc.qrCode, EscPosQrLevel::L))
        throw FiscalDocumentError("dados do QR code longos demais para um QR code ("
                                  + std::to_string(doc.qrCode.size()) + " caracteres)");
    b.qrCode(doc.qrCode, 4, EscPosQrLevel::L, EscPosAlign::Center);
    b.align(EscPosAlign::Left);
    // The cut comes before the reset, so the printer is back in its default state for the next
    // job.
    b.cut(5);
    b.reset();
}

} // namespace

QCoro::Task<QByteArray> CustomPrinter::buildReceipt(FiscalDocument document) const
{
    // The print time is taken when the task runs.
    co_return receiptBytes(document, QDateTime::currentDateTime());
}

QByteArray CustomPrinter::receiptBytes(const FiscalDocument &document, const QDateTime &printedAt) const
{
    EscPosBuilder b(EscPosProfile::load(QStringLiteral("default")));
    // For example, 3 items and 1 payment reserve 2048 + 112 × 4 = 2496 bytes.
    b.reserve(kReceiptSizeHint + kItemSizeHint * (document.items.size() + document.payments.size()));
    b.begin();
    header(b, document, printedAt);
    items(b, document);
    totals(b, document);
    payments(b, document);
    footer(b, document);
    return b.bytes();
}
