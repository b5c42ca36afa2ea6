#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

#include "app/models/company.h"
#include "app/models/payment_details.h"

class QWidget;

// Builds every screen and dialog that is opened by object through the
// Navigator, so that controllers and the home shell need no view headers.
// Each call makes a fresh widget for the Navigator to own.
namespace Routes {

QWidget *login();
QWidget *forgetPassword();
QWidget *companySelection(QList<Company> companies);
// The home shell showing one section.
QWidget *home(int section);
// The screen of a home section; any index outside 0..8 gives the
// change-password form.
QWidget *section(int index);
QWidget *changePassword();

// The dialogs of the sales counter.
QWidget *discountDialog(std::function<void(double)> onApply, std::function<void(QVariant)> onRecalculate,
                        std::function<void(QString)> onReason, double initialValue, double maxDiscount,
                        QString initialReason, bool showReason);
QWidget *creditDialog(QString amountText, std::function<void(PaymentDetails)> onConfirm);
QWidget *codeDialog(std::function<void(QString)> onConfirm);
QWidget *weightDialog(double initialWeight, std::function<void(double)> onConfirm);
QWidget *barcodeErrorDialog();

// The register dialogs; the open-register one is shown with taps beside it
// (and Escape) ignored.
QWidget *openCashDialog();
QWidget *startAmountDialog(double startAmount, qint64 cashierId);

} // namespace Routes
