/*
 * Formats a valid creation time as text and returns the first HH:mm match, which is the time,
 * since no two digits in the date part are followed by a colon. An absent or invalid time gives an
 * empty string.
 */
#include "app/widgets/created_at_text.h"

#include <QRegularExpression>

QString CreatedAtText::extractHourFromCreatedAt(const std::optional<QDateTime> &createdAt)
{
    if (!createdAt || !createdAt->isValid())
        return {};
    static const QRegularExpression hourMinute(QStringLiteral("\\d{2}:\\d{2}"));
    const QString standard = createdAt->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    const QRegularExpressionMatch match = hourMinute.match(standard);
    return match.hasMatch() ? match.captured() : QString();
}
