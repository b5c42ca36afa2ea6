#include "services/cfe_payments.h"

#include <algorithm>
#include <stdexcept>

#include "services/fiscal_text.h"

namespace {

qint64 centsOf(const SalePayment &payment)
{
    return std::max<qint64>(0, FiscalText::scaled(payment.amount(), 2));
}

// Only cash can be tendered beyond what is due. The SEFAZ code decides; the
// method's name only when the payment has no code.
bool isCash(const SalePayment &payment)
{
    if (!payment.sefazID().value_or(QString()).trimmed().isEmpty())
        return CfePayments::code(payment.sefazID()) == CfePayments::kCashCode;
    return payment.paymentMethodName() == QStringLiteral("Dinheiro");
}

QString money(qint64 cents)
{
    return QString::fromStdString(FiscalText::fixed(double(cents) / 100.0, 2));
}

} // namespace

std::string CfePayments::code(const std::optional<QString> &sefazCode)
{
    const QString trimmed = sefazCode.value_or(QString()).trimmed();
    const QString padded = trimmed.size() == 1 ? QLatin1Char('0') + trimmed : trimmed;
    const bool twoDigits = padded.size() == 2 && padded.at(0).isDigit() && padded.at(1).isDigit()
                           && padded.at(0).unicode() < 128 && padded.at(1).unicode() < 128;
    return twoDigits ? padded.toStdString() : std::string(kOtherCode);
}

// What was tendered beyond the sale's total; only cash gives change.
qint64 CfePayments::cashChange(const Sale &sale)
{
    qint64 paid = 0;
    qint64 cash = 0;
    for (const SalePayment &payment : sale.salePayments) {
        paid += centsOf(payment);
        if (isCash(payment))
            cash += centsOf(payment);
    }
    return std::clamp<qint64>(paid - FiscalText::scaled(sale.total, 2), 0, cash);
}

QList<CfePayment> CfePayments::allocate(const Sale &sale, qint64 cfeTotalCents)
{
    const qsizetype count = sale.salePayments.size();
    QList<qint64> net(count);
    QList<qint64> change(count, 0);
    for (qsizetype i = 0; i < count; ++i)
        net[i] = centsOf(sale.salePayments.at(i));
    qint64 changeLeft = cashChange(sale);
    for (qsizetype i = count - 1; i >= 0 && changeLeft > 0; --i) {
        if (!isCash(sale.salePayments.at(i)))
            continue;
        change[i] = std::min(net[i], changeLeft);
        net[i] -= change[i];
        changeLeft -= change[i];
    }

    QList<CfePayment> payments;
    qint64 lacking = cfeTotalCents;
    for (qsizetype i = 0; i < count; ++i) {
        const qint64 taken = std::clamp<qint64>(lacking, 0, net[i]);
        lacking -= taken;
        if (taken + change[i] > 0)
            payments.append({code(sale.salePayments.at(i).sefazID()), taken + change[i]});
    }
    if (payments.isEmpty())
        throw std::runtime_error("A venda não tem pagamento a informar no CF-e");
    if (lacking > 0) {
        throw std::runtime_error(QStringLiteral("Os pagamentos da venda não cobrem o total do CF-e (R$ %1); faltam R$ %2")
                                     .arg(money(cfeTotalCents), money(lacking))
                                     .toStdString());
    }
    return withinLimit(std::move(payments));
}

// Payments of one method are joined first; what still exceeds the layout's
// limit is listed as one payment of other methods.
QList<CfePayment> CfePayments::withinLimit(QList<CfePayment> payments)
{
    if (payments.size() <= kMaxPayments)
        return payments;
    QList<CfePayment> joined;
    for (const CfePayment &payment : payments) {
        const auto same = std::find_if(joined.begin(), joined.end(),
                                       [&](const CfePayment &other) { return other.code == payment.code; });
        if (same == joined.end())
            joined.append(payment);
        else
            same->cents += payment.cents;
    }
    if (joined.size() <= kMaxPayments)
        return joined;
    CfePayment rest{kOtherCode, 0};
    for (qsizetype i = kMaxPayments - 1; i < joined.size(); ++i)
        rest.cents += joined.at(i).cents;
    joined.resize(kMaxPayments - 1);
    joined.append(rest);
    return joined;
}
