#pragma once

#include <QList>
#include <QWidget>

#include <optional>

#include "app/models/professional.h"

class ProfessionalRow;
class QPushButton;
class QVBoxLayout;

// The calendar's left card: "Filtrar Profissionais" with "Atualizar", the
// professionals to filter by (430 pixels, scrolling) and the legend.
class ProfessionalsPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kListHeight = 430;

    explicit ProfessionalsPanel(QWidget *parent = nullptr);

    void setProfessionals(const QList<Professional> &professionals);
    // Greys the row at index (none for -1).
    void setSelected(int index);
    int selectedIndex() const { return m_selected; }

    const QList<ProfessionalRow *> &rows() const { return m_rows; }
    QPushButton *refreshButton() const { return m_refresh; }

signals:
    void refreshRequested();
    void professionalTapped(int index);

private:
    QWidget *buildHeader();

    QPushButton *m_refresh = nullptr;
    QVBoxLayout *m_list = nullptr;
    QList<ProfessionalRow *> m_rows;
    int m_selected = -1;
};
