#pragma once

#include <QPushButton>

#include "app/models/professional.h"

class QLabel;

// A line of the professionals filter: the round avatar and the name, grey
// while it is the selected one.
class ProfessionalRow : public QPushButton
{
    Q_OBJECT
public:
    explicit ProfessionalRow(Professional professional, QWidget *parent = nullptr);

    const Professional &professional() const { return m_professional; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QLabel *nameLabel() const { return m_name; }

private:
    Professional m_professional;
    QLabel *m_name;
    bool m_selected = false;
};
