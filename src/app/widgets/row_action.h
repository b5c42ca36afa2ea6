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
};
