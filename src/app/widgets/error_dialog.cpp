/*
 * Builds the error dialog on ResultDialog with its fixed name, title and button, and shows it
 * through a navigator.
 */
#include "app/widgets/error_dialog.h"

#include "app/routes/navigator.h"

ErrorDialog::ErrorDialog(const QString &text, QWidget *parent)
    : ResultDialog(QStringLiteral("errorDialog"), QStringLiteral("Erro"), text, QStringLiteral("Fechar"), parent)
{
}

ErrorDialog *ErrorDialog::open(Navigator *navigator, const QString &text)
{
    if (!navigator)
        return nullptr;
    auto *dialog = new ErrorDialog(text);
    navigator->showDialog(dialog, true);
    return dialog;
}
