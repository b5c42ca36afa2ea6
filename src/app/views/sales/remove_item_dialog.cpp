/*
 * Builds the removal confirmation on ModalDialog's body: a help icon, the question with the item
 * name in bold, then OK and CANCELAR. OK runs the stored callback and then closes; CANCELAR closes
 * at once.
 */
#include "app/views/sales/remove_item_dialog.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/widgets/accessible_label.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/icons.h"

RemoveItemDialog::RemoveItemDialog(const QString &itemName, std::function<void()> onConfirm, QWidget *parent)
    : ModalDialog(QStringLiteral("removeItemDialog"), QStringLiteral("Remover Item"), parent)
    , m_onConfirm(std::move(onConfirm))
{
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("removeItemDialogIcon"));
    icon->setAccessibleName(QStringLiteral("Ajuda"));
    icon->setPixmap(Icons::pixmap(Icons::Glyph::Help, AppTheme::primary(), 72));
    icon->setFixedSize(72, 72);
    body()->addWidget(icon, 0, Qt::AlignHCenter);

    m_text = addLabel(QStringLiteral("removeItemDialogText"),
                      QStringLiteral("Deseja remover <b>%1</b> da lista de compras?").arg(itemName.toHtmlEscaped()));
    m_text->setTextFormat(Qt::RichText);
    // The accessible name takes the label's plain text, without the bold tags.
    m_text->setAccessibleName(AccessibleLabel::plainText(m_text));

    m_ok = addButton(QStringLiteral("removeItemDialogOkButton"), QStringLiteral("OK"), AppTheme::primary());
    m_cancel = addButton(QStringLiteral("removeItemDialogCancelButton"), QStringLiteral("CANCELAR"),
                         AppTheme::disabled());
    connect(m_ok, &QPushButton::clicked, this, &RemoveItemDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    // OK is set as the dialog's default button.
    setDefaultButton(m_ok);
}

QString RemoveItemDialog::text() const
{
    return m_text->text();
}

void RemoveItemDialog::confirm()
{
    // The callback may destroy the dialog. The QPointer then turns null and closeDialog is
    // skipped.
    QPointer<RemoveItemDialog> self(this);
    // An empty callback is allowed; OK then only closes.
    if (m_onConfirm)
        m_onConfirm();
    if (self)
        closeDialog();
}
