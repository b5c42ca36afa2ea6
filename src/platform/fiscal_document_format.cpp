/*
 * Turns a fiscal document's decimal texts and values into the strings its receipt prints. Text
 * input is trimmed, checked by isDecimalText and parsed by DecimalText before any formatting, so
 * money and quantity accept the same strings. money and fixed2 both take their digits from cents,
 * so they round alike and share its limit and its error.
 */
#include "platform/fiscal_document_format.h"

#include "platform/decimal_text.h"
#include "platform/fiscal_document_error.h"
#include "platform/line_cents.h"
#include "platform/money_text.h"

#include <QHash>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Inserts a point every three digits from the right; going right to left keeps the earlier
// positions valid: 1234567 becomes "1234.567", then "1.234.567". It is called only with
// magnitudes, so no sign is in the way.
QString grouped(long long integer)
{
    QString digits = QString::number(integer);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char('.'));
    return digits;
}

// Needs at least one ASCII digit: "-1.5", ".5" and "1." pass, while "", ".", "+", "1,5", "1e3" and
// non-ASCII digits fail.
bool isDecimalText(const QString &text)
{
    // Optional sign, digits with at most one point, optional exponent is not accepted.
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    bool digit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 0x80)
            digit = true;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

} // namespace

double FiscalDocumentFormat::decimal(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Text that fails the syntax check never reaches DecimalText::parse. Either failure throws,
    // and the message quotes the untrimmed text.
    const std::optional<double> value =
        isDecimalText(trimmed) ? DecimalText::parse(trimmed.toStdString()) : std::nullopt;
    if (!value)
        throw FiscalDocumentError("valor decimal inválido: \"" + text.toStdString() + "\"");
    return *value;
}

QString FiscalDocumentFormat::money(const QString &decimalText)
{
    return money(decimal(decimalText));
}

// Cents as every line is rounded: half away from zero on the decimal value.
long long FiscalDocumentFormat::cents(double value)
{
    const std::optional<std::int64_t> scaled = LineCents::scaled(value, 2, kMaxCents);
    // No value means the value could not be scaled within kMaxCents.
    if (!scaled)
        throw FiscalDocumentError("valor fora do limite: " + MoneyText::fixed(value, 2));
    return *scaled;
}

QString FiscalDocumentFormat::money(double value)
{
    // The sign goes before the symbol: -1234.5 gives cents -123450, then "R$ 1.234,50", then "-R$
    // 1.234,50".
    const long long cents = FiscalDocumentFormat::cents(value);
    const long long magnitude = std::llabs(cents);
    const QString text = QStringLiteral("R$ %1,%2")
                             .arg(grouped(magnitude / 100))
                             .arg(int(magnitude % 100), 2, 10, QLatin1Char('0'));
    return cents < 0 ? QLatin1Char('-') + text : text;
}

QString FiscalDocumentFormat::quantity(const QString &decimalText)
{
    return quantity(decimal(decimalText));
}

QString FiscalDocumentFormat::quantity(double value)
{
    // Half-even to hundredths, like the number pattern "###.##".
    const double hundredths = std::nearbyint(value * 100.0);
    // Sign and digits are split so the fraction can be trimmed. 1.50 gives 150, integer 1 and
    // fraction "50" cut to "5", so "1.5". 0.35 gives no integer part and ".35".
    const long long scaled = std::llabs(static_cast<long long>(hundredths));
    const long long integer = scaled / 100;
    int fraction = int(scaled % 100);
    QString text = integer > 0 ? QString::number(integer) : QString();
    if (fraction != 0) {
        QString decimals = QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
        while (decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
        text += QLatin1Char('.') + decimals;
    }
    // A value that rounds to zero, such as 0.004 or -0.004, returns "0" here without a sign.
    if (text.isEmpty())
        return QStringLiteral("0");
    return hundredths < 0 ? QLatin1Char('-') + text : text;
}

QString FiscalDocumentFormat::dateTime(const QDateTime &dateTime)
{
    return dateTime.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString FiscalDocumentFormat::accessKey(const QString &key)
{
    // The last group holds whatever is left: 10 characters give "xxxx xxxx xx", and an empty key
    // gives an empty string.
    QStringList groups;
    for (qsizetype i = 0; i < key.size(); i += 4)
        groups.append(key.mid(i, 4));
    return groups.join(QLatin1Char(' '));
}

QString FiscalDocumentFormat::cnpj(const QString &digits)
{
    // Only the length is checked, not that the characters are digits; 14 characters split
    // 2-3-3-4-2.
    if (digits.size() != 14)
        return digits;
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(digits.mid(0, 2), digits.mid(2, 3), digits.mid(5, 3), digits.mid(8, 4), digits.mid(12, 2));
}

QString FiscalDocumentFormat::cpf(const QString &digits)
{
    if (digits.size() != 11)
        return digits;
    return QStringLiteral("%1.%2.%3-%4").arg(digits.mid(0, 3), digits.mid(3, 3), digits.mid(6, 3), digits.mid(9, 2));
}

QString FiscalDocumentFormat::paymentName(const QString &code)
{
    // Built once. A code outside the table, including one padded differently such as "1", gives an
    // empty QString.
    static const QHash<QString, QString> names = {
        {QStringLiteral("01"), QStringLiteral("Dinheiro")},
        {QStringLiteral("02"), QStringLiteral("Cheque")},
        {QStringLiteral("03"), QStringLiteral("Cartao de Credito")},
        {QStringLiteral("04"), QStringLiteral("Cartao de Debito")},
        {QStringLiteral("05"), QStringLiteral("Credito Loja")},
        {QStringLiteral("10"), QStringLiteral("Vale Alimentacao")},
        {QStringLiteral("11"), QStringLiteral("Vale Refeicao")},
        {QStringLiteral("12"), QStringLiteral("Vale Presente")},
        {QStringLiteral("13"), QStringLiteral("Vale Combustivel")},
        {QStringLiteral("14"), QStringLiteral("Duplicata Mercantil")},
        {QStringLiteral("15"), QStringLiteral("Boleto Bancario")},
        {QStringLiteral("16"), QString::fromUtf8("Depósito Bancário")},
        {QStringLiteral("17"), QStringLiteral("PIX")},
        {QStringLiteral("18"), QString::fromUtf8("Transferência bancária, Carteira Digital")},
        {QStringLiteral("19"), QString::fromUtf8("Cashback, Cartão Fidelidade")},
        {QStringLiteral("90"), QStringLiteral("Sem Pagamento")},
        {QStringLiteral("99"), QStringLiteral("Outros")},
    };
    return names.value(code);
}

QString FiscalDocumentFormat::fixed2(double value)
{
    // Takes its digits the same way money does, but with a point and neither grouping nor symbol:
    // 1234.5 gives "1234.50".
    const long long cents = FiscalDocumentFormat::cents(value);
    const long long magnitude = std::llabs(cents);
    const QString text = QStringLiteral("%1.%2").arg(magnitude / 100).arg(int(magnitude % 100), 2, 10, QLatin1Char('0'));
    return cents < 0 ? QLatin1Char('-') + text : text;
}
