/*
 * Builds the sale-status badge: lookForSale maps a status string to a text and a colour, and
 * forSale makes a label only when such a look exists, so callers place a badge only for known
 * states.
 */
#include "app/widgets/status_badge.h"

#include "app/widgets/app_style.h"

StatusBadge::StatusBadge(const QString &text, const QColor &background, QWidget *parent)
    : QLabel(text, parent)
    , m_background(background)
{
    setObjectName(QStringLiteral("statusBadge"));
    setAccessibleName(text);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // AppStyle paints the colour, and m_background keeps it so that background() can report it.
    AppStyle::setBadge(this, background);
}

std::optional<StatusBadge::Look> StatusBadge::lookForSale(const std::optional<QString> &status,
                                                          const QString &doneText)
{
    // Comparing the optional with a string is false when status is absent, so a missing status
    // falls through to none.
    if (status == QStringLiteral("DONE") || status == QStringLiteral("ISSUED"))
        return Look{doneText, AppStyle::statusGreen()};
    if (status == QStringLiteral("CANCELED"))
        return Look{QStringLiteral("CANCELADA"), AppStyle::statusRed()};
    return std::nullopt;
}

StatusBadge *StatusBadge::forSale(const std::optional<QString> &status, const QString &doneText, QWidget *parent)
{
    const std::optional<Look> look = lookForSale(status, doneText);
    return look ? new StatusBadge(look->text, look->background, parent) : nullptr;
}
