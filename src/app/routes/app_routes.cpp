/*
 * Each Routes function allocates a fresh view from its arguments and returns it as a QWidget for
 * the caller to own. Callbacks first pass through routesWhileAlive, which wraps each in a lambda
 * holding a QPointer to the context. Once the context is destroyed, or if it was null from the
 * start, the wrapped call returns a default value instead of running. salesModal also connects the
 * controller's saleRecorded signal with the context as receiver, so Qt drops that connection when
 * the context goes.
 */
#include "app/routes/app_routes.h"

#include <QPointer>

#include "app/controllers/sales_controller.h"

#include "app/views/appointments/appointment_details.h"
#include "app/views/appointments/appointment_new.h"
#include "app/views/appointments/delete_appointment_dialog.h"
#include "app/views/appointments/history_modal.h"
#include "app/views/appointments/time_picker_dialog.h"
#include "app/views/cashier/cashier_details.h"
#include "app/views/cashier/cashier_page.h"
#include "app/views/cashier/close_cashier.h"
#include "app/views/cashier/cost_modal.h"
#include "app/views/cashier/edit_modal.h"
#include "app/views/cashier/entry_modal.h"
#include "app/views/cashier/open_cashier.h"
#include "app/views/cashier/position_cashier.h"
#include "app/views/cashier/reopen_cashier_dialog.h"
#include "app/views/cashier/sales_cashier.h"
#include "app/views/cashier/sangria_modal.h"
#include "app/views/company_selection_dialog.h"
#include "app/views/customers/customer_info.h"
#include "app/views/customers/customer_show.h"
#include "app/views/customers/my_dialog.h"
#include "app/views/finances/delete_entry_dialog.h"
#include "app/views/finances/entry_page.h"
#include "app/views/fit.h"
#include "app/views/forget_password_page.h"
#include "app/views/inventory/product_image_dialog.h"
#include "app/views/inventory/products.h"
#include "app/views/home_page.h"
#include "app/views/login_page.h"
#include "app/views/materials/mymaterials.h"
#include "app/views/materials/new_materials.h"
#include "app/views/reports/details_modal.h"
#include "app/views/reports/sales.h"
#include "app/views/sales/barcode_error_dialog.h"
#include "app/views/sales/cancel_sale_dialog.h"
#include "app/views/sales/cod_modal.h"
#include "app/views/sales/combo_detail_modal.h"
#include "app/views/sales/credit_dialog.h"
#include "app/views/sales/discount_dialog.h"
#include "app/views/sales/empty_fields_dialog.h"
#include "app/views/sales/email_send_modal.h"
#include "app/views/sales/kg_modal.h"
#include "app/views/sales/modal_products.h"
#include "app/views/sales/modal_professional.h"
#include "app/views/sales/modal_sales_type.h"
#include "app/views/sales/remove_item_dialog.h"
#include "app/views/sales/sales_info.h"
#include "app/views/sales/sales_modal.h"
#include "app/views/sales/sales_page.h"
#include "app/views/sales/sales_show.h"
#include "app/views/schedule/schedule_screen.h"
#include "app/views/users/change_password.h"

namespace {

// callback, run only while context lives; an empty callback stays empty.
template <typename R, typename... Args>
std::function<R(Args...)> routesWhileAlive(const QObject *context, std::function<R(Args...)> callback)
{
    // An empty input yields an empty function rather than a wrapper, so a view can still tell that
    // no callback was given.
    if (!callback)
        return {};
    // The QPointer turns null when the context is destroyed; a null context gives a null QPointer
    // from the start. The callback is moved into the lambda, which owns it from then on.
    return [context = QPointer<const QObject>(context), callback = std::move(callback)](Args... args) -> R {
        // R() is nothing for void callbacks and nullptr for AskWeight, which matches that type's
        // "null for none".
        if (!context)
            return R();
        // Arguments are passed on with std::forward, so reference parameters stay references and
        // by-value ones are moved from the lambda's own copies.
        return callback(std::forward<Args>(args)...);
    };
}

} // namespace

namespace Routes {

QWidget *login()
{
    return new LoginPage;
}

QWidget *forgetPassword()
{
    return new ForgetPasswordPage;
}

QWidget *companySelection(QList<Company> companies)
{
    return new CompanySelectionDialog(std::move(companies));
}

QWidget *home(int section)
{
    return new HomePage(section);
}

QWidget *section(int index)
{
    // Indexes 0 to 8 each give one home section.
    switch (index) {
    case 0:
        return new SalesPage;
    case 1:
        return new SalesShow;
    case 2:
        return new CustomerShow;
    case 3:
        return new ScheduleScreen;
    case 4:
        return new Entry;
    case 5:
        return new Cashiers;
    case 6:
        return new Mymaterials;
    case 7:
        return new Products;
    case 8:
        return new Sales;
    default:
        // Every other index, negatives included, builds the same form as the changePassword route.
        return changePassword();
    }
}

QWidget *changePassword()
{
    return new ChangePasswordModal;
}

QWidget *discountDialog(const QObject *context, std::function<void(double)> onApply,
                        std::function<void(QVariant)> onRecalculate, std::function<void(QString)> onReason,
                        double initialValue, double maxDiscount, QString initialReason, bool showReason)
{
    // All three callbacks are wrapped separately against the same context, so all stop together
    // when the context goes.
    return new DiscountDialog(routesWhileAlive(context, std::move(onApply)),
                              routesWhileAlive(context, std::move(onRecalculate)),
                              routesWhileAlive(context, std::move(onReason)), initialValue, maxDiscount,
                              std::move(initialReason), showReason);
}

QWidget *creditDialog(const QObject *context, QString amountText, std::function<void(PaymentDetails)> onConfirm)
{
    // The amount text reaches the dialog as given; only the confirmation callback is guarded.
    return new CreditDialog(std::move(amountText), routesWhileAlive(context, std::move(onConfirm)));
}

QWidget *codeDialog(const QObject *context, std::function<void(QString)> onConfirm)
{
    return new codModal(routesWhileAlive(context, std::move(onConfirm)));
}

QWidget *weightDialog(const QObject *context, double initialWeight, std::function<void(double)> onConfirm)
{
    // The starting weight is passed as given, and the confirmed weight reaches onConfirm only
    // while the context lives.
    return new kGModal(initialWeight, routesWhileAlive(context, std::move(onConfirm)));
}

QWidget *barcodeErrorDialog()
{
    return new BarcodeErrorDialog;
}

QWidget *openCashDialog()
{
    return new OpenCashModal;
}

QWidget *startAmountDialog(double startAmount, qint64 cashierId)
{
    return new EditModal(startAmount, cashierId);
}

QWidget *salesModal(const QObject *context, std::function<void()> onFinished, std::function<void()> onRecorded,
                    SaleRows saleRows, qint64 salesmanId, qint64 operatorId, qint64 cashierId,
                    std::optional<qint64> customerId)
{
    // Only onFinished is wrapped; onRecorded is bound below through a Qt connection instead.
    auto *modal = new SalesModal(routesWhileAlive(context, std::move(onFinished)), std::move(saleRows), salesmanId,
                                 operatorId, cashierId, customerId);
    // onRecorded is connected only when the context, onRecorded and the modal's controller all
    // exist; if any is missing it never runs.
    if (context && onRecorded && modal->controller())
        QObject::connect(modal->controller(), &SalesController::saleRecorded, context,
                         [onRecorded = std::move(onRecorded)] { onRecorded(); });
    return modal;
}

QWidget *customerPicker(const QObject *context, std::function<void(std::optional<qint64>, QString)> onSelected)
{
    // The chosen id and name reach onSelected only while the context lives.
    return new ModalSalesType(routesWhileAlive(context, std::move(onSelected)));
}

QWidget *customerDialog(std::optional<Customer> customer)
{
    return new MyDialog(std::move(customer));
}

QWidget *positionModal(QList<PositionCashier> position, QList<CheckCashier> check)
{
    return new PositionModal(std::move(position), std::move(check));
}

QWidget *entryPage(qint64 cashierId)
{
    return new EntryPage(cashierId);
}

QWidget *costModal()
{
    return new CostModal;
}

QWidget *sangriaModal(std::optional<qint64> categoryId, QString operation, QString title)
{
    // The category, operation and title are passed to the dialog unchanged.
    return new SangriaModal(categoryId, std::move(operation), title);
}

QWidget *closeCashierDialog(double amount)
{
    return new FecharCaixaModal(amount);
}

QWidget *salesCashier(QList<Sale> sales)
{
    return new SalesCashier(std::move(sales));
}

QWidget *cashierDetails(QList<PositionCashier> position)
{
    return new CashierDetailsModal(std::move(position));
}

QWidget *reopenCashierDialog()
{
    return new ReopenCashierDialog;
}

QWidget *deleteEntryDialog(qint64 entryId)
{
    return new DeleteEntryDialog(entryId);
}

QWidget *salesInfo(Sale sale)
{
    // The single sale is handed to SalesInfo inside a braced initializer.
    return new SalesInfo({std::move(sale)});
}

QWidget *emailSendModal(qint64 saleId)
{
    return new EmailSendModal(saleId);
}

QWidget *cancelSaleDialog(const QObject *context, std::function<void(QString)> onConfirm)
{
    // The cancellation reason reaches onConfirm only while the context lives.
    return new CancelSaleDialog(routesWhileAlive(context, std::move(onConfirm)));
}

QWidget *modalProfessional(const QObject *context, OnProfessional onSelect)
{
    // The professional's id, name and avatar reach onSelect only while the context lives.
    return new ModalProfessional(routesWhileAlive(context, std::move(onSelect)));
}

QWidget *comboDetail(Item item)
{
    return new ComboDetailModal(std::move(item));
}

QWidget *modalProducts(const QObject *context, AddRow addRow, AskWeight askWeight)
{
    // Both callbacks are guarded. After the context is destroyed, adding does nothing and
    // askWeight returns nullptr, so no weight dialog is reported.
    return new ModalProducts(routesWhileAlive(context, std::move(addRow)),
                             routesWhileAlive(context, std::move(askWeight)));
}

QWidget *removeItemDialog(const QObject *context, QString itemName, std::function<void()> onConfirm)
{
    // onConfirm, which removes the row, is dropped once the context is gone, so a late
    // confirmation leaves the sale as it is.
    return new RemoveItemDialog(itemName, routesWhileAlive(context, std::move(onConfirm)));
}

QWidget *emptyFieldsDialog(bool noProfessional, bool noOperator, bool noRow)
{
    return new EmptyFieldsDialog(noProfessional, noOperator, noRow);
}

QWidget *customerInfo(qint64 customerId)
{
    return new CustomerInfo(customerId);
}

QWidget *productImageDialog(QString address)
{
    return new ProductImageDialog(address);
}

QWidget *fit(const QObject *context, qint64 itemId, std::function<void()> onSaved)
{
    // onSaved runs after the adjustment is stored only if the context still exists.
    return new Fit(itemId, routesWhileAlive(context, std::move(onSaved)));
}

QWidget *appointmentNew(QDateTime date, std::optional<AppoitmentModel> appointment)
{
    // A null appointment makes the form create one at date; a given appointment is edited.
    return new AppointmentNew(std::move(date), std::move(appointment));
}

QWidget *appointmentDetails(qint64 appointmentId)
{
    return new AppointmentDetails(appointmentId);
}

QWidget *deleteAppointmentDialog(AppoitmentModel appointment)
{
    return new DeleteAppointmentDialog(std::move(appointment));
}

QWidget *timePicker(const QObject *context, QTime initial, std::function<void(QTime)> onPicked)
{
    // The picked time reaches onPicked only while the context lives.
    return new TimePickerDialog(initial, routesWhileAlive(context, std::move(onPicked)));
}

QWidget *historyModal(QList<AppoitmentModel> history)
{
    return new HistoryModal(std::move(history));
}

QWidget *newMaterials(const QObject *context, std::function<void()> onMaterialCreated)
{
    // onMaterialCreated is skipped when the creating screen no longer exists.
    return new NewMaterials(routesWhileAlive(context, std::move(onMaterialCreated)));
}

QWidget *detailsModal(QList<ReportPayment> payments, QString professionalName)
{
    return new DetailsModal(std::move(payments), std::move(professionalName));
}

} // namespace Routes
