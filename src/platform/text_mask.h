#pragma once

#include <QString>

// A fixed-width input mask in which "#" stands for one digit and every other
// character is placed as written, e.g. "#####-###". Applying it keeps the
// digits of a text in order, drops everything else and any digit beyond the
// mask, and writes a literal only once a digit follows it.
class TextMask
{
public:
    explicit TextMask(QString pattern = {});

    QString pattern() const { return m_pattern; }
    bool isEmpty() const { return m_pattern.isEmpty(); }
    // How many digits the mask holds.
    int digitCount() const;
    QString apply(const QString &text) const;
    // Whether text is exactly what the mask makes of a full set of digits.
    bool isComplete(const QString &text) const;

    static QString digitsOf(const QString &text);

private:
    QString m_pattern;
};
