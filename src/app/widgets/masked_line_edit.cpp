#include "app/widgets/masked_line_edit.h"

MaskedLineEdit::MaskedLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setInputMethodHints(Qt::ImhDigitsOnly);
    connect(this, &QLineEdit::textEdited, this, &MaskedLineEdit::reformat);
}

void MaskedLineEdit::setTextMask(const TextMask &mask)
{
    m_mask = mask;
}

void MaskedLineEdit::reformat(const QString &edited)
{
    if (m_mask.isEmpty())
        return;
    // Where the caret stands, counted in digits, so that it stays after the
    // digit just typed once literals are added or removed.
    const int digitsBeforeCaret = int(TextMask::digitsOf(edited.left(cursorPosition())).size());
    const QString masked = m_mask.apply(edited);
    if (masked == edited)
        return;
    setText(masked);
    int caret = 0;
    int seen = 0;
    while (caret < masked.size() && seen < digitsBeforeCaret) {
        if (masked.at(caret).isDigit())
            ++seen;
        ++caret;
    }
    setCursorPosition(caret);
}
