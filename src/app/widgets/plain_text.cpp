#include "app/widgets/plain_text.h"

#include <QLabel>
#include <QTextDocument>

QLabel *PlainText::label(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    set(label, text);
    return label;
}

QLabel *PlainText::label(QWidget *parent)
{
    return label(QString(), parent);
}

void PlainText::set(QLabel *label, const QString &text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

QString PlainText::toolTip(const QString &text)
{
    return text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}
