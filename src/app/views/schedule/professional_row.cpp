/*
 * A flat button showing a professional's round avatar and name on one row. Both child widgets let
 * mouse events through, so a click anywhere on the row reaches the button. setSelected only
 * recolours the name and sets the accessible description; the panel decides which row is selected.
 */
#include "app/views/schedule/professional_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>

#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/calendar/avatar_pixmaps.h"
#include "app/widgets/circle_avatar.h"
#include "app/widgets/plain_text.h"

namespace {

constexpr int kProfessionalAvatarDiameter = 36;
constexpr int kProfessionalRowHeight = 48;

} // namespace

ProfessionalRow::ProfessionalRow(Professional professional, QWidget *parent)
    : QPushButton(parent)
    , m_professional(std::move(professional))
    , m_name(PlainText::label(m_professional.name.value_or(QString()), this))
{
    // The object name ends in the id, or in "none" for the entry without id.
    setObjectName(QStringLiteral("scheduleProfessional_")
                  + (m_professional.id ? QString::number(*m_professional.id) : QStringLiteral("none")));
    setAccessibleName(m_professional.name.value_or(QString()));
    AppStyle::setRole(this, QStringLiteral("flatLine"));
    setFixedHeight(kProfessionalRowHeight);
    const QString address = m_professional.avatarUrl.value_or(QString());
    // Only fetchable addresses are loaded; any other gives an empty URL and so the default avatar.
    auto *avatar = new CircleAvatar(AvatarPixmaps::isFetchable(address) ? QUrl(address) : QUrl(), kProfessionalAvatarDiameter, this);
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    AppStyle::setText(m_name, 14);
    AppStyle::setTextColour(m_name, Qt::black);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->addWidget(avatar);
    row->addWidget(m_name, 1);
}

void ProfessionalRow::setSelected(bool selected)
{
    m_selected = selected;
    AppStyle::setTextColour(m_name, selected ? AppTheme::mutedGrey() : QColor(Qt::black));
    setAccessibleDescription(selected ? QStringLiteral("Selecionado") : QString());
}
