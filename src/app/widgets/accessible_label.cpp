#include "app/widgets/accessible_label.h"

#include <QLabel>
#include <QTextDocumentFragment>

namespace {

constexpr char kCaptioned[] = "accessibleCaptioned";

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
    label->setProperty(kCaptioned, true);
    label->setAccessibleName(caption);
    // An interface made before would keep reading the text as the name.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label);
    if (iface && !dynamic_cast<AccessibleLabel *>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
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
    case QAccessible::Value:
        return plainText(label);
    case QAccessible::Description:
        return label->accessibleDescription().isEmpty() ? plainText(label) : label->accessibleDescription();
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessibleInterface *AccessibleLabel::factory(const QString &, QObject *object)
{
    auto *label = qobject_cast<QLabel *>(object);
    if (label && label->property(kCaptioned).toBool())
        return new AccessibleLabel(label);
    return nullptr;
}
