#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

// The meaning of the tiles' colours: "ATRASADO" red, "AGENDADO" blue,
// "CONFIRMADO" green, each a 10×20 bar and its bold label in that colour.
class CalendarLegend : public QWidget
{
    Q_OBJECT
public:
    struct Row {
        QString label;
        QColor colour;
    };

    explicit CalendarLegend(QWidget *parent = nullptr);

    static QList<Row> rows();
    // The label of a status colour, empty for any other colour.
    static QString labelFor(const QColor &colour);
};
