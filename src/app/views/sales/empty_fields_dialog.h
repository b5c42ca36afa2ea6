#pragma once

#include "app/widgets/alert_dialog.h"

// "Campos Vazios": what the sale still lacks before it can be paid.
class EmptyFieldsDialog : public AlertDialog
{
    Q_OBJECT
public:
    EmptyFieldsDialog(bool noProfessional, bool noOperator, bool noRow, QWidget *parent = nullptr);

    static QString message(bool noProfessional, bool noOperator, bool noRow);
};
