/*
 * Builds a warning on ModalDialog's frame, whose title label, body layout, addLabel, addButton,
 * setDefaultButton and closeDialog it uses. The text label and OK button are kept for text() and
 * okButton(), and open() hands a new alert to the Navigator to be shown.
 */
#include "app/widgets/alert_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/routes/navigator.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/icons.h"

AlertDialog::AlertDialog(const QString &objectName, const QString &text, const QString &title, QWidget *parent)
    : ModalDialog(objectName, title, parent)
{
    // With no title, the text becomes the window title and accessible name as well, so the dialog
    // always has a name to be announced by.
    if (title.isEmpty()) {
        setWindowTitle(text);
        setAccessibleName(text);
    }
    titleLabel()->setAlignment(Qt::AlignCenter);
    layout()->setContentsMargins(20, 20, 20, 20);

    auto *icon = new QLabel(this);
    icon->setObjectName(objectName + QStringLiteral("Icon"));
    icon->setAccessibleName(QStringLiteral("Erro"));
    icon->setPixmap(Icons::pixmap(Icons::Glyph::Close, AppStyle::statusRed(), 50));
    icon->setFixedSize(50, 50);
    body()->addWidget(icon, 0, Qt::AlignHCenter);

    m_text = addLabel(objectName + QStringLiteral("Text"), text);
    m_text->setAlignment(Qt::AlignCenter);
    AppStyle::setText(m_text, 24, AppStyle::Weight::Bold);

    m_ok = addButton(objectName + QStringLiteral("OkButton"), QStringLiteral("OK"), AppTheme::primary());
    connect(m_ok, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    setDefaultButton(m_ok);
}

QString AlertDialog::text() const
{
    return m_text->text();
}

AlertDialog *AlertDialog::open(Navigator *navigator, const QString &objectName, const QString &text)
{
    // Without a navigator nothing is built and the caller gets null, so the result must be
    // checked.
    if (!navigator)
        return nullptr;
    auto *dialog = new AlertDialog(objectName, text);
    navigator->showDialog(dialog, true);
    return dialog;
}
