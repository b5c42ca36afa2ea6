#pragma once

#include <QColor>
#include <QString>

class QFrame;
class QLabel;
class QWidget;

// The labels and rules the payment dialog and its panels are drawn with.
namespace PaymentLook {

QLabel *sizedLabel(const QString &text, const QString &name, int pixelSize, bool bold, QWidget *parent);
void colour(QLabel *label, const QColor &color);
// A thin grey line across.
QFrame *rule(QWidget *parent);
// The grey of headers and of "nothing yet".
QColor grey();

} // namespace PaymentLook
