/*
 * Attaches to a QLineEdit as a child object and reformats its text after each operator edit. The
 * static helpers format and read texts without needing a field.
 */
#include "app/widgets/custom_number_text_input_formatter.h"

#include <QLineEdit>

#include "platform/decimal_text.h"

CustomNumberTextInputFormatter::CustomNumberTextInputFormatter(QLineEdit *field, int decimals)
    : QObject(field)
    , m_field(field)
    , m_decimals(decimals)
{
    // textEdited comes only from the operator's edits, never from setText().
    connect(field, &QLineEdit::textEdited, this, &CustomNumberTextInputFormatter::reformat);
}

QString CustomNumberTextInputFormatter::format(const QString &text, int decimals)
{
    QString digits;
    digits.reserve(text.size() + 1);
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    // Worked with 2 decimals: "1250" becomes "12,50", while "5" stays "5" because it has fewer
    // digits than decimals.
    if (decimals > 0 && digits.size() >= decimals)
        digits.insert(digits.size() - decimals, u',');
    return digits;
}

double CustomNumberTextInputFormatter::value(const QString &text)
{
    QString plain = text;
    plain.replace(u',', u'.');
    bool ok = false;
    const double parsed = plain.toDouble(&ok); // QString::toDouble reads the C locale
    return ok ? parsed : 0.0;
}

std::optional<double> CustomNumberTextInputFormatter::readValue(const QString &text)
{
    QString plain = text;
    plain.replace(u',', u'.');
    return DecimalText::parse(plain.toStdString());
}

void CustomNumberTextInputFormatter::reformat(const QString &text)
{
    const QString formatted = format(text, m_decimals);
    // setText does not emit textEdited, so this cannot call reformat again; an unchanged text is
    // left alone.
    if (formatted != text)
        m_field->setText(formatted);
    // The caret always goes to the end, including after deletions in the middle.
    m_field->setCursorPosition(int(formatted.size()));
}
