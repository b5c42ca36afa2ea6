/*
 * Shared drawing helpers for the payment panels. sizedLabel makes a plain-text label with an
 * object name, a pixel size and a weight. colour and rule set the text and line colours through
 * the palette's WindowText role, and grey returns the theme's caption grey.
 */
#include "app/views/sales/payment_look.h"

#include <QFrame>
#include <QLabel>

#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/plain_text.h"

namespace PaymentLook {

QLabel *sizedLabel(const QString &text, const QString &name, int pixelSize, bool bold, QWidget *parent)
{
    auto *label = PlainText::label(text, parent);
    label->setObjectName(name);
    AppStyle::setText(label, pixelSize, AppStyle::boldIf(bold));
    return label;
}

void colour(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    // WindowText is the role QLabel uses for its text, so this recolours the text only.
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QFrame *rule(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, AppTheme::lightGrey());
    line->setPalette(palette);
    return line;
}

QColor grey()
{
    return AppTheme::captionGrey();
}

} // namespace PaymentLook
