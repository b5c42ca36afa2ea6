#pragma once

#include <QPushButton>

#include "app/models/professional.h"

class CircleAvatar;
class QLabel;

// One professional to choose: the round avatar and, below it, the name.
class ProfessionalTile : public QPushButton
{
    Q_OBJECT
public:
    ProfessionalTile(Professional professional, int index, QWidget *parent = nullptr);

    const Professional &professional() const { return m_professional; }
    CircleAvatar *avatar() const { return m_avatar; }
    QString nameText() const;

private:
    Professional m_professional;
    CircleAvatar *m_avatar = nullptr;
    QLabel *m_name = nullptr;
};
