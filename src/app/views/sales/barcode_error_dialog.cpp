#include "app/views/sales/barcode_error_dialog.h"

#include "app/routes/navigator.h"

BarcodeErrorDialog::BarcodeErrorDialog(QWidget *parent)
    : AlertDialog(QStringLiteral("barcodeErrorDialog"), QStringLiteral("Código de barras inválido, tente novamente!"),
                  parent)
{
}

BarcodeErrorDialog *BarcodeErrorDialog::openError()
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return nullptr;
    auto *dialog = new BarcodeErrorDialog;
    navigator->showDialog(dialog, true);
    return dialog;
}
