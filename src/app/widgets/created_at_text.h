#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The hour and minute of a record's creation time as the register's lists
// show them: the first "HH:mm" found in its "yyyy-MM-dd HH:mm:ss.zzz" text,
// empty when there is no time.
class CreatedAtText
{
public:
    static QString extractHourFromCreatedAt(const std::optional<QDateTime> &createdAt);
};
