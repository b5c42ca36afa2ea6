#include "services/custom_printer.h"

#include "services/receipt_number.h"
#include "platform/escpos_builder.h"
#include "platform/fiscal_document_error.h"
#include "platform/fiscal_document_format.h"

#include <string>

namespace {

using Format = FiscalDocumentFormat;

// Bytes of a receipt without its lines, and of one line at most (two wrapped lines).
constexpr qsizetype kReceiptSizeHint = 2048;
constexpr qsizetype kItemSizeHint = 112;

const EscPosStyle title{true, EscPosAlign::Center, 1, 1};
const EscPosStyle centred{false, EscPosAlign::Center, 1, 1};
const EscPosStyle left{false, EscPosAlign::Left, 1, 1};
const EscPosStyle boldLeft{true, EscPosAlign::Left, 1, 1};
const EscPosStyle boldRight{true, EscPosAlign::Right, 1, 1};
const EscPosStyle right{false, EscPosAlign::Right, 1, 1};

void pair(EscPosBuilder &b, const QString &label, const QString &value, bool bold = false)
{
    b.row({{label, 6, bold ? boldLeft : left}, {value, 6, bold ? boldRight : right}});
}

bool shown(const QString &amount)
{
    return !amount.isEmpty() && amount != QLatin1String("0.00");
}

QString consumerLine(const FiscalDocument::Recipient &recipient)
{
    if (!recipient.cpf.isEmpty())
        return QStringLiteral("CPF do consumidor: ") + recipient.cpf;
    if (!recipient.cnpj.isEmpty())
        return QStringLiteral("CNPJ do consumidor: ") + recipient.cnpj;
    return QStringLiteral("Nenhum CPF/CNPJ informado.");
}

void header(EscPosBuilder &b, const FiscalDocument &doc, const QDateTime &printedAt)
{
    const auto &address = doc.issuer.address;
    b.align(EscPosAlign::Center);
    b.text(doc.issuer.displayName(), title);
    b.text(doc.issuer.cnpj, centred);
    b.text(address.street + QStringLiteral(", ") + address.number, centred);
    b.align(EscPosAlign::Left).rule().align(EscPosAlign::Center);
    b.text(doc.isCfe() ? QStringLiteral("Nota Fiscal Eletronica - SAT ")
                       : QStringLiteral("Nota Fiscal Eletronica - NFC-E "),
           title);
    b.align(EscPosAlign::Left);
    b.text(consumerLine(doc.recipient), left);
    b.text(QStringLiteral("Nota: ") + doc.number, left);
    b.text(QStringLiteral("Data: ") + Format::dateTime(printedAt), left);
    b.rule();
}

void items(EscPosBuilder &b, const FiscalDocument &doc)
{
    b.row({{QStringLiteral("DESCRICAO"), 3, boldLeft},
           {QStringLiteral("QTD"), 1, title},
           {QStringLiteral("VLUN"), 3, boldRight},
           {QStringLiteral("DESC"), 2, title},
           {QStringLiteral("VLTOT"), 3, boldRight}});
    for (const FiscalDocument::Item &item : doc.items) {
        if (item.quantity.isEmpty() || item.unitPrice.isEmpty())
            throw FiscalDocumentError("item " + item.number.toStdString() + " sem quantidade ou valor unitário");
        const QString discount = item.discount.isEmpty() ? QStringLiteral("R$ 00,00") : ReceiptNumber::money(item.discount);
        b.row({{item.name, 3, left},
               {ReceiptNumber::quantity(item.quantity), 1, centred},
               {ReceiptNumber::money(item.unitPrice), 3, right},
               {discount, 2, centred},
               {ReceiptNumber::money(item.value), 3, right}});
    }
    b.rule();
}

void totals(EscPosBuilder &b, const FiscalDocument &doc)
{
    pair(b, QStringLiteral("QTD DE ITENS"), Format::quantity(double(doc.items.size())));
    pair(b, QStringLiteral("SUBTOTAL"), ReceiptNumber::money(doc.totals.products), true);
    pair(b, QStringLiteral("DESCONTO"), ReceiptNumber::money(doc.totals.discount));
    if (shown(doc.totals.surcharge))
        pair(b, QStringLiteral("ACRESCIMO"), ReceiptNumber::money(doc.totals.surcharge));
    if (shown(doc.change))
        pair(b, QStringLiteral("TROCO"), ReceiptNumber::money(doc.change));
    pair(b, QStringLiteral("TOTAL"), ReceiptNumber::money(doc.totals.paid), true);
    b.rule();
}

void payments(EscPosBuilder &b, const FiscalDocument &doc)
{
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
    b.text(QStringLiteral("CHAVE DE ACESSO DA NOTA FISCAL"), centred);
    b.text(Format::accessKey(doc.accessKey), title);
    b.align(EscPosAlign::Center);
    if (!EscPosBuilder::qrCodeFits(doc.qrCode, EscPosQrLevel::L))
        throw FiscalDocumentError("dados do QR code longos demais para um QR code ("
                                  + std::to_string(doc.qrCode.size()) + " caracteres)");
    b.qrCode(doc.qrCode, 4, EscPosQrLevel::L, EscPosAlign::Center);
    b.align(EscPosAlign::Left);
    b.cut(5);
    b.reset();
}

} // namespace

QCoro::Task<QByteArray> CustomPrinter::buildReceipt(FiscalDocument document) const
{
    co_return receiptBytes(document, QDateTime::currentDateTime());
}

QByteArray CustomPrinter::receiptBytes(const FiscalDocument &document, const QDateTime &printedAt) const
{
    EscPosBuilder b(EscPosProfile::load(QStringLiteral("default")));
    b.reserve(kReceiptSizeHint + kItemSizeHint * (document.items.size() + document.payments.size()));
    b.begin();
    header(b, document, printedAt);
    items(b, document);
    totals(b, document);
    payments(b, document);
    footer(b, document);
    return b.bytes();
}
