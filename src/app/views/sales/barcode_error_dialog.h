#pragma once

#include "app/widgets/alert_dialog.h"

// Shown when a code finds no product that can be added.
class BarcodeErrorDialog : public AlertDialog
{
    Q_OBJECT
public:
    explicit BarcodeErrorDialog(QWidget *parent = nullptr);
};
