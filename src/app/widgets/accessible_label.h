#pragma once

#include <QAccessibleWidget>

class QLabel;

// How assistive tools read a label that shows a value beside its caption
// ("TROCO" and "R$0,00"): named by the caption and the text together
// ("TROCO R$0,00"), holding the text as its value, so that a screen reader
// browsing names says both what it is and what it holds, and follows the
// text as it changes.
class AccessibleLabel : public QAccessibleWidget
{
public:
    explicit AccessibleLabel(QLabel *label);

    // From now on label is read as caption followed by its text.
    static void nameAfterCaption(QLabel *label, const QString &caption);
    // The caption label is read with, empty when it has none.
    static QString caption(const QLabel *label);
    // The label's text as read aloud: rich text without its markup.
    static QString plainText(const QLabel *label);

    QString text(QAccessible::Text t) const override;

private:
    static QAccessibleInterface *factory(const QString &className, QObject *object);
};
