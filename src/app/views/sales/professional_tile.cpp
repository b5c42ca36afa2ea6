/*
 * Builds a clickable tile for one professional: a button whose layout holds a 100-pixel round
 * avatar above the wrapped name. Both children ignore the mouse, so a click anywhere on them
 * reaches the button.
 */
#include "app/views/sales/professional_tile.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/widgets/app_style.h"
#include "app/widgets/circle_avatar.h"
#include "app/widgets/plain_text.h"

namespace {

constexpr int kAvatarSize = 100;

} // namespace

ProfessionalTile::ProfessionalTile(Professional professional, int index, QWidget *parent)
    : QPushButton(parent)
    , m_professional(std::move(professional))
{
    // An absent name becomes empty. The label then stays blank while the accessible name falls
    // back to "Profissional sem nome".
    const QString name = m_professional.name.value_or(QString());
    // The index keeps object names distinct, for example professionalTile3.
    setObjectName(QStringLiteral("professionalTile%1").arg(index));
    setAccessibleName(name.isEmpty() ? QStringLiteral("Profissional sem nome") : name);
    setCursor(Qt::PointingHandCursor);
    AppStyle::setRole(this, "tile");

    m_avatar = new CircleAvatar(QUrl(m_professional.avatarUrl.value_or(QString())), kAvatarSize, this);
    m_avatar->setObjectName(QStringLiteral("professionalAvatar"));
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_name = PlainText::label(name, this);
    m_name->setObjectName(QStringLiteral("professionalName"));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setWordWrap(true);
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(m_avatar, 0, Qt::AlignHCenter);
    layout->addWidget(m_name);
    // 100 for the avatar plus 60 for the margins, the spacing and the name line.
    setMinimumHeight(kAvatarSize + 60);
}

QString ProfessionalTile::nameText() const
{
    return m_name->text();
}
