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
    // Only text that Qt would take for markup needs escaping; the rest stays as it is.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

QString PlainText::buttonText(const QString &text)
{
    QString doubled = text;
    return doubled.replace(QLatin1Char('&'), QLatin1String("&&"));
}
