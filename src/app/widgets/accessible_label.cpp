#include "app/widgets/accessible_label.h"

#include <QLabel>
#include <QTextDocumentFragment>

namespace {

constexpr char kAccessibleLabelCaption[] = "accessibleCaption";

} // namespace

AccessibleLabel::AccessibleLabel(QLabel *label)
    : QAccessibleWidget(label, QAccessible::StaticText)
{
}

void AccessibleLabel::nameAfterCaption(QLabel *label, const QString &caption)
{
    // Installed once the application exists, so that it is asked before
    // the factory of Qt's own widgets.
    static const bool installed = [] {
        QAccessible::installFactory(&AccessibleLabel::factory);
        return true;
    }();
    Q_UNUSED(installed);
    label->setProperty(kAccessibleLabelCaption, caption);
    // No accessible name of its own: QLabel then tells assistive tools that
    // the name changed whenever its text does.
    label->setAccessibleName(QString());
    // An interface made before would keep reading the text as the name.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label);
    if (iface && !dynamic_cast<AccessibleLabel *>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

QString AccessibleLabel::caption(const QLabel *label)
{
    return label->property(kAccessibleLabelCaption).toString();
}

QString AccessibleLabel::plainText(const QLabel *label)
{
    const QString text = label->text();
    const bool rich = label->textFormat() == Qt::RichText
                      || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

QString AccessibleLabel::text(QAccessible::Text t) const
{
    const auto *label = static_cast<const QLabel *>(widget());
    switch (t) {
    case QAccessible::Name: {
        const QString shown = plainText(label).simplified();
        const QString heading = caption(label).trimmed();
        if (shown.isEmpty() || heading.isEmpty())
            return heading.isEmpty() ? shown : heading;
        return heading + QLatin1Char(' ') + shown;
    }
    case QAccessible::Value:
        return plainText(label);
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessibleInterface *AccessibleLabel::factory(const QString &, QObject *object)
{
    auto *label = qobject_cast<QLabel *>(object);
    if (label && !caption(label).isEmpty())
        return new AccessibleLabel(label);
    return nullptr;
}
