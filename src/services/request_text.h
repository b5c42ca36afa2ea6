#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/json.h"

// Texts of values in back-office queries and bodies.
class RequestText
{
public:
    using Query = QList<QPair<QString, QString>>;

    // key=value pairs in the given order, each value percent-encoded as a
    // query component (only letters, digits and "-._~" stay as they are).
    static QString query(const Query &pairs);

    // Shortest text that reads back as the same real, ".0" for whole numbers.
    static QString real(double value);
    // "2024-05-01 14:30:00.000", "Z" at the end for a UTC value.
    static QString queryDateTime(const QDateTime &value);
    // "2024-05-01T14:30:00.000", "Z" at the end for a UTC value.
    static QString isoDateTime(const QDateTime &value);

    // A body value; an absent one goes out as JSON null.
    template<typename T>
    static Json orNull(const std::optional<T> &value)
    {
        return value ? bodyValue(*value) : Json();
    }
    static Json bodyValue(qint64 value) { return Json(value); }
    static Json bodyValue(const QString &value) { return Json(value.toStdString()); }
};
