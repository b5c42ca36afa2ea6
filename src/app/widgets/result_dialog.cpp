/*
 * Builds a result message on ModalDialog: a centred title, a body label and one flat text button
 * that closes the dialog and is made the default, so Return presses it. The public constructor
 * passes the object name "resultDialog" to the protected one, which does all the building. open
 * creates a dialog with no parent and hands it to the navigator to show.
 */
#include "app/widgets/result_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/routes/navigator.h"
#include "app/widgets/app_style.h"

ResultDialog::ResultDialog(const QString &title, const QString &text, const QString &buttonText, QWidget *parent)
    : ResultDialog(QStringLiteral("resultDialog"), title, text, buttonText, parent)
{
}

ResultDialog::ResultDialog(const QString &objectName, const QString &title, const QString &text,
                           const QString &buttonText, QWidget *parent)
    : ModalDialog(objectName, title, parent)
{
    // The width stays between 320 and 560, whatever the title or text.
    setMinimumWidth(320);
    setMaximumWidth(560);
    layout()->setContentsMargins(24, 24, 16, 12);
    // The parts keep the names of the kind, whichever dialog of it this is.
    titleLabel()->setObjectName(QStringLiteral("resultDialogTitle"));
    titleLabel()->setAlignment(Qt::AlignCenter);
    AppStyle::setRole(titleLabel(), QStringLiteral("title"));

    m_text = addLabel(QStringLiteral("resultDialogText"), text);
    AppStyle::setRole(m_text, "bodyText");

    m_button = addButton(QStringLiteral("resultDialogButton"), buttonText, Qt::transparent);
    m_button->setFlat(true);
    AppStyle::setRole(m_button, QStringLiteral("textButton"));
    connect(m_button, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    setDefaultButton(m_button);
}

QString ResultDialog::text() const
{
    return m_text->text();
}

ResultDialog *ResultDialog::open(Navigator *navigator, const QString &title, const QString &text,
                                 const QString &buttonText)
{
    // Without a navigator no dialog is created, so callers must be ready for null.
    if (!navigator)
        return nullptr;
    auto *dialog = new ResultDialog(title, text, buttonText);
    navigator->showDialog(dialog, true);
    return dialog;
}
