/*
 * Shows one professional's payments as a two-column table of method name and currency amount. The
 * constructor builds the table and fills it at once from the payments, with empty names. It then
 * starts loading the unit's payment methods. When they arrive, rebuild pairs them with the
 * payments again by position. The close button only closes.
 */
#include "app/views/reports/details_modal.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/controllers/report_controller.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "platform/money_text.h"

DetailsModal::DetailsModal(QList<ReportPayment> payments, QString professionalName, QWidget *parent)
    : ModalDialog(QStringLiteral("detailsModal"), QStringLiteral("Métodos de Pagamentos \n") + professionalName,
                  parent)
    , m_payments(std::move(payments))
    , m_controller(bindController<ReportController>(this))
{
    setMinimumWidth(480);
    titleLabel()->setAlignment(Qt::AlignCenter);
    body()->addSpacing(10);
    using Column = RecordColumn<Row>;
    m_model = new RecordTableModel<Row>(
        {Column(QStringLiteral("Método de Pagamento"), [](const Row &r) { return r.method; }),
         Column(QStringLiteral("Valor"), [](const Row &r) { return MoneyText::currency(r.amount); })},
        this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("detailsModalTable"));
    m_view->setAccessibleName(QStringLiteral("Métodos de Pagamento"));
    AppStyle::setRole(m_view, QStringLiteral("recordTable"));
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_view->setMinimumHeight(200);
    body()->addWidget(m_view);
    auto *close = addButton(QStringLiteral("detailsModalCloseButton"), QStringLiteral("Fechar"), AppTheme::disabled());
    connect(close, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    setDefaultButton(close);
    rebuild();
    fetchPaymentMethods();
}

DetailsModal::~DetailsModal() = default;

QList<DetailsModal::Row> DetailsModal::pair(const QList<ReportPayment> &payments, const QList<Payment> &methods)
{
    QList<Row> rows;
    // Starting at 1 skips the leading element. For example, payments of size 4 give 3 rows, and
    // row k takes its amount from payments[k + 1] and its name from methods[k].
    for (qsizetype i = 1; i < payments.size(); ++i) {
        Row row;
        // Payments beyond the end of the method list keep an empty name; extra methods are
        // ignored.
        if (i - 1 < methods.size())
            row.method = methods.at(i - 1).name.value_or(QString());
        row.amount = payments.at(i).amount.value_or(0);
        rows.append(std::move(row));
    }
    return rows;
}

// A failed load leaves every name empty.
void DetailsModal::fetchPaymentMethods()
{
    // The coroutine gets the dialog as a QPointer, so it can tell when the dialog was closed and
    // deleted before the answer arrived.
    startWithoutWaiting(m_controller, this, QStringLiteral("Payment methods"),
                        [](std::shared_ptr<ReportController> controller,
                           QPointer<DetailsModal> dialog) -> QCoro::Task<> {
                            QList<Payment> methods = co_await controller->paymentMethods();
                            // The dialog is gone: the loaded methods are dropped without touching
                            // it.
                            if (!dialog)
                                co_return;
                            dialog->m_paymentMethods = std::move(methods);
                            dialog->rebuild();
                        });
}

void DetailsModal::rebuild()
{
    // Rebuilds every row from the stored payments and the current method list, so it works both
    // before and after the methods load.
    m_model->updateRecords(pair(m_payments, m_paymentMethods));
}
