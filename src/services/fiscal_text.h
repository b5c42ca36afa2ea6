#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

// Number and character texts shared by the fiscal documents.
class FiscalText
{
public:
    // The decimal digits of text, in order; everything else dropped.
    static QString digitsOf(const QString &text);
    // Fixed-point text with a point and exactly `decimals` digits, rounded on
    // the exact stored value with ties away from zero.
    static std::string fixed(double value, int decimals);
    // The value of fixed(value, decimals) in units of 10^-decimals (cents for 2).
    static qint64 scaled(double value, int decimals);
    // The first `limit` characters of text, counted as the layout counts them
    // (code points, so a surrogate pair is never split).
    static QString cut(const QString &text, qsizetype limit);
    // Text as a device sends it: UTF-8, or Windows-1252 when the bytes are not
    // valid UTF-8.
    static QString fromDeviceBytes(const QByteArray &bytes);
    // Base64 that may be wrapped or end with a line break; nothing when the
    // text is empty or not base64.
    static std::optional<QByteArray> fromBase64(const QString &text);
};
