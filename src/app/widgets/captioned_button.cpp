/*
 * Builds a picker field inside the given widget. It names the field, fixes its width to 200, and
 * sets a wrapped hint caption above an outlined button in a margin-free vertical layout. It
 * returns the button so the caller can set its text and connect it.
 */
#include "app/widgets/captioned_button.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/widgets/app_style.h"

namespace CaptionedButton {

QPushButton *build(QWidget *field, const QString &name, const QString &caption)
{
    field->setObjectName(name);
    field->setFixedWidth(200);
    auto *label = new QLabel(caption, field);
    label->setObjectName(name + QStringLiteral("Label"));
    AppStyle::setRole(label, QStringLiteral("hint"));
    // A caption longer than the column wraps, and sits on its button.
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    auto *button = new QPushButton(field);
    button->setObjectName(name + QStringLiteral("Button"));
    button->setAccessibleName(caption);
    // Keeps the button from becoming the default button of a dialog, so Enter in another field
    // does not press it.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    AppStyle::setRole(button, QStringLiteral("outlined"));
    // A mnemonic in the caption moves focus to the button.
    label->setBuddy(button);

    auto *layout = new QVBoxLayout(field);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(label);
    layout->addWidget(button);
    return button;
}

} // namespace CaptionedButton
