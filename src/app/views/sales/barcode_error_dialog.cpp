/*
 * An alert with a fixed invalid-barcode message; the empty third argument passes no extra content.
 */
#include "app/views/sales/barcode_error_dialog.h"

BarcodeErrorDialog::BarcodeErrorDialog(QWidget *parent)
    : AlertDialog(QStringLiteral("barcodeErrorDialog"), QStringLiteral("Código de barras inválido, tente novamente!"),
                  {}, parent)
{
}
