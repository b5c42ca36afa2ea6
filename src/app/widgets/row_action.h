#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// One action that a table's rows may offer: painted as a small button in its
// column's cell for the mouse, and repeated as a named button of the table's
// action bar (and, optionally, a key on the table) for the keyboard and
// assistive tools. A row offers it when the model lists its id under
// RecordTableRole::Actions.
struct RowAction {
    enum class Side { Leading, Trailing };

    // Names the action in signals and the bar's button ("Increase" gives saleRowIncrease).
    QString id;
    // Accessible name, tool tip and the bar's text ("Aumentar quantidade").
    QString name;
    int column = 0;
    // Before or after the cell's text; in a cell without text the buttons
    // stand together where the cell's alignment puts them.
    Side side = Side::Trailing;
    // What the painted button shows: an icon, else a glyph of text.
    QIcon icon;
    QString glyph;
    // The painted button's fill; none draws the icon or glyph alone.
    QColor fill;
    // A key on the table that presses the bar's button; Qt::Key_unknown for none.
    int key = Qt::Key_unknown;
    // The bar shows the button only for a row that offers the action, instead
    // of greying it (an action few rows offer need not take room on the bar).
    bool barOnlyWhenOffered = false;
    // A thin border of this colour around the button (an outlined text
    // button); none draws no border. Kept last, as the fields added after the
    // first tables, so that their brace initialisers keep their meaning.
    QColor outline = QColor();
    // The painted button's width; 0 keeps it square (a word needs more).
    int width = 0;

    // The action of that id and name in column, the rest as declared above.
    static RowAction at(const QString &id, const QString &name, int column)
    {
        RowAction action;
        action.id = id;
        action.name = name;
        action.column = column;
        return action;
    }
    // An icon button in column, on fill when one is given.
    static RowAction withIcon(const QString &id, const QString &name, int column, const QIcon &icon,
                              const QColor &fill = QColor())
    {
        RowAction action = at(id, name, column);
        action.icon = icon;
        action.fill = fill;
        return action;
    }
    // A word in an outlined button of that width; the word names the action too.
    static RowAction outlinedWord(const QString &id, const QString &word, int column, const QColor &outline, int width)
    {
        RowAction action = at(id, word, column);
        action.glyph = word;
        action.outline = outline;
        action.width = width;
        return action;
    }
    // Painted by the cell itself, in no column: only the bar's button, and
    // that only for a row that offers it.
    static RowAction onBarOnly(const QString &id, const QString &name)
    {
        RowAction action = at(id, name, -1);
        action.barOnlyWhenOffered = true;
        return action;
    }
};
