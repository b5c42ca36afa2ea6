#include "app/widgets/status_badge.h"

#include "app/widgets/app_style.h"

namespace {

const QColor kDone(0x4c, 0xaf, 0x50);
const QColor kCanceled(0xf4, 0x43, 0x36);

} // namespace

StatusBadge::StatusBadge(const QString &text, const QColor &background, QWidget *parent)
    : QLabel(text, parent)
    , m_background(background)
{
    setObjectName(QStringLiteral("statusBadge"));
    setAccessibleName(text);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    AppStyle::setBadge(this, background);
}

std::optional<StatusBadge::Look> StatusBadge::lookForSale(const std::optional<QString> &status,
                                                          const QString &doneText)
{
    if (status == QStringLiteral("DONE") || status == QStringLiteral("ISSUED"))
        return Look{doneText, kDone};
    if (status == QStringLiteral("CANCELED"))
        return Look{QStringLiteral("CANCELADA"), kCanceled};
    return std::nullopt;
}

StatusBadge *StatusBadge::forSale(const std::optional<QString> &status, const QString &doneText, QWidget *parent)
{
    const std::optional<Look> look = lookForSale(status, doneText);
    return look ? new StatusBadge(look->text, look->background, parent) : nullptr;
}
