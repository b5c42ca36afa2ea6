#pragma once

#include <QAccessibleWidget>

class QLabel;

// How assistive tools read a label that shows a value beside its caption
// ("TROCO" and "R$0,00"): named by the caption, holding the label's text as
// its value and, unless it has one of its own, its description, so that a
// screen reader says both what it is and what it holds, and follows the text
// as it changes.
class AccessibleLabel : public QAccessibleWidget
{
public:
    explicit AccessibleLabel(QLabel *label);

    // From now on label is read as caption, holding its text.
    static void nameAfterCaption(QLabel *label, const QString &caption);
    // The label's text as read aloud: rich text without its markup.
    static QString plainText(const QLabel *label);

    QString text(QAccessible::Text t) const override;

private:
    static QAccessibleInterface *factory(const QString &className, QObject *object);
};
