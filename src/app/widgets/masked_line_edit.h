#pragma once

#include <QLineEdit>

#include "platform/text_mask.h"

// A text field that keeps its text in a digit mask while the operator types
// or pastes: only digits are taken and the mask's other characters are put in
// place. An empty mask leaves the text as typed. Text set in code is shown as
// given; setMaskedText runs it through the mask.
class MaskedLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit MaskedLineEdit(QWidget *parent = nullptr);

    TextMask textMask() const { return m_mask; }
    void setTextMask(const TextMask &mask);
    void setMaskedText(const QString &text);

private:
    void reformat(const QString &edited);

    TextMask m_mask;
};
