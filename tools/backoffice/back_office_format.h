#pragma once

#include "back_office_request.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// Texts and readings the back office shares with its client.
class BackOfficeFormat
{
public:
    // A decimal as the server sends it: text with a fixed number of decimals.
    static std::string decimal(double value, int decimals = 2);
    // A number or a decimal text; no value for anything else.
    static std::optional<double> number(const BackOfficeJson &value);
    // A date-time with its local offset ("2024-05-01T14:30:00.000-03:00").
    static std::string dateTime(const QDateTime &value);
    // A UTC date-time ("2024-05-01T17:30:00.000Z").
    static std::string utc(const QDateTime &value);
    // The calendar day of a query date-time ("2024-05-01 00:00:00.000", with
    // or without "Z"), or an invalid date.
    static QDate queryDay(const QString &text);
    // The local calendar day of a date-time text made by dateTime().
    static QDate localDay(const BackOfficeJson &text);
    // Fields of a request body, tolerant of absent keys and other kinds.
    static std::optional<qint64> integer(const BackOfficeJson &object, const char *key);
    static QString string(const BackOfficeJson &object, const char *key);
    static std::string text(const QString &value) { return value.toStdString(); }
    static QString qtext(const BackOfficeJson &value);
};
