/*
 * Builds the "Campos Vazios" alert, whose message names each missing field after a fixed opening.
 */
#include "app/views/sales/empty_fields_dialog.h"

namespace {

const QString kEmptyFieldsName = QStringLiteral("emptyFieldsDialog");
const QString kEmptyFieldsTitle = QStringLiteral("Campos Vazios");

} // namespace

EmptyFieldsDialog::EmptyFieldsDialog(bool noProfessional, bool noOperator, bool noRow, QWidget *parent)
    : AlertDialog(kEmptyFieldsName, message(noProfessional, noOperator, noRow), kEmptyFieldsTitle, parent)
{
}

// Each flag appends one field name. With noProfessional and noRow set, the text is "Por favor,
// preencha o campo 'Profissional' Produto/Serviço"; with no flag set, only the opening remains.
QString EmptyFieldsDialog::message(bool noProfessional, bool noOperator, bool noRow)
{
    QString text = QStringLiteral("Por favor, preencha o campo ");
    if (noProfessional)
        text += QStringLiteral("'Profissional' ");
    if (noOperator)
        text += QStringLiteral("'Operador' ");
    if (noRow)
        text += QStringLiteral("Produto/Serviço");
    return text;
}
