/*
 * Builds the status legend as a column of rows, each a small colour bar and a bold label in the
 * same colour. rows() is the one table of status labels and colours, read both by the widget and
 * by labelFor.
 */
#include "app/widgets/calendar/calendar_legend.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/widgets/app_style.h"

namespace {

constexpr int kLegendBarWidth = 10;
constexpr int kLegendBarHeight = 20;
constexpr int kLegendBarGap = 5;

// A plain child widget that fills its background with the colour through its Window role; it has
// no painting code of its own.
QWidget *legendColourBar(const QColor &colour, QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setFixedSize(kLegendBarWidth, kLegendBarHeight);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, colour);
    bar->setPalette(palette);
    return bar;
}

} // namespace

CalendarLegend::CalendarLegend(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("calendarLegend"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    for (const Row &row : rows()) {
        auto *line = new QHBoxLayout;
        line->setSpacing(kLegendBarGap);
        line->addWidget(legendColourBar(row.colour, this));
        auto *label = new QLabel(row.label, this);
        // Each label is named after its status, so it can be found by name.
        label->setObjectName(QStringLiteral("calendarLegend_") + row.label);
        AppStyle::setWeight(label, AppStyle::Weight::Bold);
        AppStyle::setTextColour(label, row.colour);
        line->addWidget(label);
        line->addStretch();
        column->addLayout(line);
    }
}

QList<CalendarLegend::Row> CalendarLegend::rows()
{
    // Order here sets the order of the legend's lines, from top to bottom.
    return {{QStringLiteral("ATRASADO"), AppStyle::statusRed()},
            {QStringLiteral("AGENDADO"), AppStyle::statusBlue()},
            {QStringLiteral("CONFIRMADO"), AppStyle::statusGreen()}};
}

QString CalendarLegend::labelFor(const QColor &colour)
{
    // Exact QColor equality, so only the very colours AppStyle returns match. A first match wins.
    for (const Row &row : rows()) {
        if (row.colour == colour)
            return row.label;
    }
    return {};
}
