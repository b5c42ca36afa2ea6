#pragma once

#include <QLineEdit>

#include "platform/text_mask.h"

// A text field that keeps its text in a digit mask while the operator types
// or pastes: only digits are taken and the mask's other characters are put in
// place. An empty mask leaves the text as typed. Text set in code is shown as
// given.
class MaskedLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit MaskedLineEdit(QWidget *parent = nullptr);

    void setTextMask(const TextMask &mask);

private:
    void reformat(const QString &edited);

    TextMask m_mask;
};
