#pragma once

#include <QString>

#include <optional>

// A record's optional field as a test compares it: its value, or "<none>".
inline QString shown(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("<none>");
}

inline QString shown(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QStringLiteral("<none>");
}

inline QString shown(const std::optional<bool> &value)
{
    return value ? (*value ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("<none>");
}

inline QString shown(const std::optional<double> &value)
{
    return value ? QString::number(*value) : QStringLiteral("<none>");
}
