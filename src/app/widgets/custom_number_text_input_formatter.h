#pragma once

#include <QObject>

#include <optional>

class QLineEdit;

// The money and weight input formatter of the dialogs: keeps only the digits
// of every edit the operator makes and puts "," before the last `decimals` of
// them once there are that many ("1", "12", ",125", "1,250" with three
// decimals), with the caret at the end. Leading zeros stay; no thousands
// separator. Texts the application sets with setText() are left as given.
class CustomNumberTextInputFormatter : public QObject
{
    Q_OBJECT
public:
    // Formats every edit of field; owned by the field.
    CustomNumberTextInputFormatter(QLineEdit *field, int decimals);

    int decimals() const { return m_decimals; }

    static QString format(const QString &text, int decimals);
    // The field's text as a real ("," read as "."); 0 when empty.
    static double value(const QString &text);
    // The same, with no value for a text that does not read as a number
    // (an empty one included).
    static std::optional<double> readValue(const QString &text);

private:
    void reformat(const QString &text);

    QLineEdit *m_field;
    int m_decimals;
};
