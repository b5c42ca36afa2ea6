/*
 * Builds the schedule's filter card: a grey header with the title and the refresh button, a
 * fixed-height scroll list of professional rows, and the calendar legend. setProfessionals
 * rebuilds the rows and reports a click by the row's position. setSelected marks one position and
 * is applied again after each rebuild.
 */
#include "app/views/schedule/professionals_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/views/schedule/professional_row.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/calendar/calendar_legend.h"

ProfessionalsPanel::ProfessionalsPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("scheduleProfessionalsPanel"));
    AppStyle::setRole(this, QStringLiteral("card"));
    auto *column = new QVBoxLayout(this);
    column->addWidget(buildHeader());

    auto *listArea = new QScrollArea(this);
    listArea->setObjectName(QStringLiteral("scheduleProfessionalsList"));
    listArea->setAccessibleName(QStringLiteral("Profissionais"));
    listArea->setFixedHeight(kListHeight);
    listArea->setWidgetResizable(true);
    auto *list = new QWidget(listArea);
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    // The trailing stretch keeps the rows at the top; rows are inserted before it, by index.
    m_list->addStretch();
    listArea->setWidget(list);
    column->addWidget(listArea);
    column->addWidget(new CalendarLegend(this));
    column->addStretch();
}

QWidget *ProfessionalsPanel::buildHeader()
{
    auto *strip = new QWidget(this);
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, AppTheme::stripGrey());
    strip->setPalette(palette);
    auto *row = new QHBoxLayout(strip);
    auto *title = new QLabel(QStringLiteral("Filtrar Profissionais"), strip);
    title->setObjectName(QStringLiteral("scheduleFilterTitle"));
    AppStyle::setText(title, 16);
    AppStyle::setTextColour(title, AppTheme::headingGrey());
    m_refresh = new QPushButton(QStringLiteral("Atualizar"), strip);
    m_refresh->setObjectName(QStringLiteral("scheduleRefreshButton"));
    m_refresh->setAccessibleName(QStringLiteral("Atualizar"));
    AppStyle::setRole(m_refresh, QStringLiteral("outlinedAction"));
    // A click is passed straight on as refreshRequested; the panel itself fetches nothing.
    connect(m_refresh, &QPushButton::clicked, this, &ProfessionalsPanel::refreshRequested);
    row->addWidget(title, 1);
    row->addWidget(m_refresh);
    return strip;
}

void ProfessionalsPanel::setProfessionals(const QList<Professional> &professionals)
{
    // The old rows are deleted before the new ones are built, so the list never holds both.
    qDeleteAll(m_rows);
    m_rows.clear();
    for (const Professional &professional : professionals) {
        auto *row = new ProfessionalRow(professional, this);
        const int index = int(m_rows.size());
        // The captured index is the row's position in the list given, which is what
        // professionalTapped reports.
        connect(row, &QPushButton::clicked, this, [this, index] { emit professionalTapped(index); });
        m_list->insertWidget(index, row);
        m_rows.append(row);
    }
    // The stored selection is applied to the new rows; an index beyond the new count marks no row.
    setSelected(m_selected);
}

void ProfessionalsPanel::setSelected(int index)
{
    m_selected = index;
    // Exactly one row is marked when the index is in range; -1 or any out-of-range index clears
    // them all.
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows.at(i)->setSelected(i == index);
}
