#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

#include "app/models/appointments.h"
#include "app/models/check_cashier.h"
#include "app/models/combo_component.h"
#include "app/models/company.h"
#include "app/models/customers.h"
#include "app/models/itens.h"
#include "app/models/payment_details.h"
#include "app/models/position_cashier.h"
#include "app/models/report_payment.h"
#include "app/models/sale.h"
#include "app/models/sale_rows.h"

class QObject;
class QWidget;

// Builds every screen and dialog that is opened by object through the
// Navigator, so that controllers and the home shell need no view headers.
// Each call makes a fresh widget for the Navigator to own; views show it
// with openOver() (navigator_of.h).
//
// A factory with callbacks takes a context first: the callbacks run only
// while the context lives (a null context runs none), so that a dialog that
// outlives the screen that opened it reports to nobody.
namespace Routes {

// Adds a row to the sale in progress: name, quantity, price, item id, item
// type, available, weighed-on-scale flag and the combo's components.
using AddRow = std::function<void(const QString &name, double quantity, double amount, qint64 itemId,
                                  const QString &itemType, double available, std::optional<bool> weightScale,
                                  std::optional<QList<ComboComponent>> items)>;
// Opens the weight dialog with a starting weight; it calls then(weight) when a
// weight is confirmed, and returns the dialog it opened (null for none).
using AskWeight = std::function<QWidget *(double initialWeight, std::function<void(double weight)> then)>;
// Reports the chosen professional: id, name and avatar address.
using OnProfessional = std::function<void(qint64 id, const QString &name, const QString &avatarUrl)>;

QWidget *login();
QWidget *forgetPassword();
QWidget *companySelection(QList<Company> companies);
// The home shell showing one section.
QWidget *home(int section);
// The screen of a home section; any index outside 0..8 gives the
// change-password form.
QWidget *section(int index);
QWidget *changePassword();
// The professional picker of the sale.
QWidget *modalProfessional(const QObject *context, OnProfessional onSelect);
// The components of a combo.
QWidget *comboDetail(Item item);
// The item picker: adds through addRow, asks weights through askWeight.
QWidget *modalProducts(const QObject *context, AddRow addRow, AskWeight askWeight);
// Asks before the sale's row for itemName is removed; onConfirm removes it.
QWidget *removeItemDialog(const QObject *context, QString itemName, std::function<void()> onConfirm);
// Says which of the professional, the operator and the rows a sale still lacks.
QWidget *emptyFieldsDialog(bool noProfessional, bool noOperator, bool noRow);

// The dialogs of the sales counter.
QWidget *discountDialog(const QObject *context, std::function<void(double)> onApply,
                        std::function<void(QVariant)> onRecalculate, std::function<void(QString)> onReason,
                        double initialValue, double maxDiscount, QString initialReason, bool showReason);
QWidget *creditDialog(const QObject *context, QString amountText, std::function<void(PaymentDetails)> onConfirm);
QWidget *codeDialog(const QObject *context, std::function<void(QString)> onConfirm);
QWidget *weightDialog(const QObject *context, double initialWeight, std::function<void(double)> onConfirm);
QWidget *barcodeErrorDialog();

// The register dialogs; the open-register one is shown with taps beside it
// (and Escape) ignored.
QWidget *openCashDialog();
QWidget *startAmountDialog(double startAmount, qint64 cashierId);

// Payment of the sale in progress; the rows are the counter's, read only.
// onFinished runs when the operator finishes the payment, onRecorded once
// the sale is recorded.
QWidget *salesModal(const QObject *context, std::function<void()> onFinished, std::function<void()> onRecorded,
                    SaleRows saleRows, qint64 salesmanId, qint64 operatorId, qint64 cashierId,
                    std::optional<qint64> customerId);
// Customer picker: reports the chosen id (none for "VENDA BALCÃO") and name.
QWidget *customerPicker(const QObject *context, std::function<void(std::optional<qint64>, QString)> onSelected);
// Create (no customer) or edit a customer.
QWidget *customerDialog(std::optional<Customer> customer);
// One customer's details and last sales.
QWidget *customerInfo(qint64 customerId);
QWidget *positionModal(QList<PositionCashier> position, QList<CheckCashier> check);
// The entries of a register and the expense, withdrawal and complement
// dialogs over them; the closing of the register with its closing figure.
QWidget *entryPage(qint64 cashierId);
QWidget *costModal();
QWidget *sangriaModal(std::optional<qint64> categoryId, QString operation, QString title);
QWidget *closeCashierDialog(double amount);
QWidget *salesCashier(QList<Sale> sales);
QWidget *salesInfo(Sale sale);
QWidget *emailSendModal(qint64 saleId);
// Asks for a cancellation reason and hands it to onConfirm.
QWidget *cancelSaleDialog(const QObject *context, std::function<void(QString)> onConfirm);
// The register history's dialogs: a past register's figures and the reopening.
QWidget *cashierDetails(QList<PositionCashier> position);
QWidget *reopenCashierDialog();
// Asks before a finance entry is deleted, and deletes it.
QWidget *deleteEntryDialog(qint64 entryId);

// A product's picture, fetched afresh from its address.
QWidget *productImageDialog(QString address);
// The stock adjustment of one item; onSaved runs once the adjustment is stored.
QWidget *fit(const QObject *context, qint64 itemId, std::function<void()> onSaved);
// A new material; onMaterialCreated runs once it is stored.
QWidget *newMaterials(const QObject *context, std::function<void()> onMaterialCreated);
// One professional's takings of the report by payment method.
QWidget *detailsModal(QList<ReportPayment> payments, QString professionalName);

// The appointment form: creates one at date, or edits the appointment given.
QWidget *appointmentNew(QDateTime date, std::optional<AppoitmentModel> appointment);
// One appointment's details and actions, fetched afresh by its id.
QWidget *appointmentDetails(qint64 appointmentId);
// Asks before the appointment is deleted, and deletes it.
QWidget *deleteAppointmentDialog(AppoitmentModel appointment);
// A time of day, handed to onPicked on "OK".
QWidget *timePicker(const QObject *context, QTime initial, std::function<void(QTime)> onPicked);
// The recorded changes of one appointment.
QWidget *historyModal(QList<AppoitmentModel> history);

} // namespace Routes
