/*
 * Builds the outlined form field and draws its floating label itself. While the field is empty and
 * unfocused, the placeholder carries the label. Focus clears the placeholder, and paintEvent then
 * paints the label in small type along the top edge, so the two never show at once. Pressing
 * Return passes the current text to the enter action, if one was given.
 */
#include "app/widgets/fandrico_text_form_field.h"

#include <QPainter>

#include "app/widgets/app_style.h"

FandricoTextFormField::FandricoTextFormField(const QString &label, const QColor &enabledBorder,
                                             const QColor &focusedBorder, const QColor &fill, bool obscured,
                                             EnterAction onEnter, QWidget *parent)
    : QLineEdit(parent)
    , m_label(label)
    , m_enabledBorder(enabledBorder)
    , m_focusedBorder(focusedBorder)
    , m_fill(fill)
    , m_onEnter(std::move(onEnter))
{
    setFixedSize(600, 45);
    setPlaceholderText(label);
    setAccessibleName(label);
    setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    AppStyle::setFormField(this, fill, enabledBorder, focusedBorder);
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (m_onEnter)
            m_onEnter(text());
    });
}

void FandricoTextFormField::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (!hasFocus() && text().isEmpty())
        return; // the placeholder shows the label
    QPainter painter(this);
    painter.setFont(AppStyle::font(painter.font(), 11));
    // The label takes the focused outline colour while focused, otherwise the palette's
    // placeholder colour.
    painter.setPen(hasFocus() ? m_focusedBorder : palette().color(QPalette::PlaceholderText));
    // The label box starts 12 pixels in and is 14 high; a 600-wide field gives a 576-pixel strip.
    painter.drawText(QRect(12, 3, width() - 24, 14), Qt::AlignLeft | Qt::AlignVCenter, m_label);
}

void FandricoTextFormField::showEvent(QShowEvent *event)
{
    QLineEdit::showEvent(event);
    // Only the first show may take focus; showing the field again after hiding it leaves focus
    // where it is.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // Another field that is already on screen keeps the focus it took.
    auto *holder = qobject_cast<FandricoTextFormField *>(window()->focusWidget());
    if (!holder || holder == this || !holder->isVisible())
        setFocus(Qt::OtherFocusReason);
}

void FandricoTextFormField::focusInEvent(QFocusEvent *event)
{
    // The label floats to the top edge; the placeholder would repeat it.
    setPlaceholderText(QString());
    QLineEdit::focusInEvent(event);
}

void FandricoTextFormField::focusOutEvent(QFocusEvent *event)
{
    setPlaceholderText(m_label);
    QLineEdit::focusOutEvent(event);
}
