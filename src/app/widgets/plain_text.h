#pragma once

#include <QString>

class QLabel;
class QWidget;

// Text that comes from the server or that an operator typed (a name, an
// e-mail, a note, a message) is shown exactly as it stands. A label left to
// guess reads "<img src=...>" or "<font ...>" as markup: it would load a
// picture from the disk or draw a badge of its own. Every label that shows
// such text is made or set here; only our own fixed markup is rich, and says
// so where it is set.
class PlainText
{
public:
    // A label that shows its text as typed, whatever is set on it later.
    static QLabel *label(const QString &text, QWidget *parent = nullptr);
    static QLabel *label(QWidget *parent = nullptr);
    // Makes a label built elsewhere (a dialog's title, a subclass) show text as typed.
    static void set(QLabel *label, const QString &text);

    // A tooltip that shows text as typed: Qt reads a tooltip that looks like
    // markup as rich text, so such a text goes escaped into a paragraph of its own.
    static QString toolTip(const QString &text);

    // A button's text as typed: a button reads "&" as the mark of its
    // keyboard shortcut, so "M&M" would show "MM" and answer Alt+M.
    static QString buttonText(const QString &text);
};
