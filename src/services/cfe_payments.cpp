/*
 * Turns a sale's payments into the list a CF-e reports. Every amount is converted to bounded cents
 * and marked as cash or not, then PaymentCover splits the amounts against the sale total and the
 * CF-e total. Payments with nothing listed are dropped, and a shortfall stops the whole
 * allocation. The remainder is then squeezed into the layout's payment limit.
 */
#include "services/cfe_payments.h"

#include <algorithm>
#include <stdexcept>

#include "platform/line_cents.h"
#include "platform/payment_cover.h"

namespace {

// Payments and totals beyond R$ 10^12 are no sane sale.
constexpr std::int64_t kMaxSaleCents = 100'000'000'000'000;

// When LineCents::scaled gives no value under the cap, the sale is refused before anything is sent
// to the SAT.
qint64 boundedCents(double value, const char *what)
{
    const std::optional<std::int64_t> cents = LineCents::scaled(value, 2, kMaxSaleCents);
    if (!cents)
        throw std::runtime_error(std::string("O valor ") + what + " da venda está fora dos limites; o CF-e não foi enviado ao SAT");
    return *cents;
}

// Only cash can be tendered beyond what is due. The SEFAZ code decides; the
// method's name only when the payment has no code.
bool isCash(const SalePayment &payment)
{
    // A code of "1" pads to "01" and counts as cash; a blank or whitespace-only code falls back to
    // the method's name.
    if (!payment.sefazID().value_or(QString()).trimmed().isEmpty())
        return CfePayments::code(payment.sefazID()) == CfePayments::kCashCode;
    return payment.paymentMethodName() == QStringLiteral("Dinheiro");
}

QString centsText(qint64 cents)
{
    return QString::fromStdString(LineCents::text(cents, 2));
}

} // namespace

std::string CfePayments::code(const std::optional<QString> &sefazCode)
{
    const QString trimmed = sefazCode.value_or(QString()).trimmed();
    // "1" becomes "01". Codes such as "A1" or "123" become "99". The check for values below 128
    // also turns away digits from other scripts that isDigit accepts.
    const QString padded = trimmed.size() == 1 ? QLatin1Char('0') + trimmed : trimmed;
    const bool twoDigits = padded.size() == 2 && padded.at(0).isDigit() && padded.at(1).isDigit()
                           && padded.at(0).unicode() < 128 && padded.at(1).unicode() < 128;
    return twoDigits ? padded.toStdString() : std::string(kOtherCode);
}

QList<CfePayment> CfePayments::allocate(const Sale &sale, qint64 cfeTotalCents)
{
    std::vector<PaymentCover::Tender> tenders;
    tenders.reserve(std::size_t(sale.salePayments.size()));
    // tenders keeps the order of salePayments, so cover.listed can be read at the same index
    // further down.
    for (const SalePayment &payment : sale.salePayments)
        tenders.push_back({boundedCents(payment.amount(), "de um pagamento"), isCash(payment)});
    const PaymentCover::Cover cover = PaymentCover::allocate(tenders, boundedCents(sale.total, "total"), cfeTotalCents);

    QList<CfePayment> payments;
    for (qsizetype i = 0; i < sale.salePayments.size(); ++i) {
        // Payments with nothing listed are left out, while the remaining ones keep their original
        // order.
        if (cover.listed.at(std::size_t(i)) > 0)
            payments.append({code(sale.salePayments.at(i).sefazID()), cover.listed.at(std::size_t(i))});
    }
    if (payments.isEmpty())
        throw std::runtime_error("A venda não tem pagamento a informar no CF-e");
    if (cover.lacking > 0) {
        throw std::runtime_error(QStringLiteral("Os pagamentos da venda não cobrem o total do CF-e (R$ %1); faltam R$ %2")
                                     .arg(centsText(cfeTotalCents), centsText(cover.lacking))
                                     .toStdString());
    }
    return withinLimit(std::move(payments));
}

// Payments of one method are joined first; what still exceeds the layout's
// limit is listed as one payment of other methods.
QList<CfePayment> CfePayments::withinLimit(QList<CfePayment> payments)
{
    // Example with kMaxPayments at 10: twelve payments that use three codes merge into three
    // entries. Eleven distinct codes keep the first nine, and the tenth and eleventh are added
    // together into a single "99" entry.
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
    // The loop starts at index 9, so the folded entry takes the tenth place and the list ends at
    // exactly kMaxPayments entries.
    for (qsizetype i = kMaxPayments - 1; i < joined.size(); ++i)
        rest.cents += joined.at(i).cents;
    joined.resize(kMaxPayments - 1);
    joined.append(rest);
    return joined;
}
