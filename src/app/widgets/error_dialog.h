#pragma once

#include "app/widgets/result_dialog.h"

// The error dialog: "Erro", a fixed text and "Fechar".
class ErrorDialog : public ResultDialog
{
    Q_OBJECT
public:
    explicit ErrorDialog(const QString &text, QWidget *parent = nullptr);

    // Shows the error over navigator's routes; null without a navigator.
    static ErrorDialog *open(Navigator *navigator, const QString &text);
};
