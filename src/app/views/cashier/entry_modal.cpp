/*
 * Shows the entries of one cash register in a read-only table inside a modal dialog, with buttons
 * that open the expense, withdrawal and complement dialogs over it. The constructor builds the
 * table on a RecordTableModel whose columns come from entryColumns and wires the four buttons. It
 * then calls getEntries, which reads the entries through the bound EntriesController without
 * waiting and fills the model only if the dialog still exists. The withdrawal and complement
 * buttons share openSangria and differ only in the category id kept in the session, the operation
 * letter and the title.
 */
#include "app/views/cashier/entry_modal.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/controllers/entry_controller.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator_of.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/created_at_text.h"
#include "platform/log.h"
#include "services/session.h"

namespace {

// Each column pairs a header with a function that turns one EntriesCashier into its cell text, and
// the list order is the on-screen column order; a missing optional field shows as empty text.
QList<RecordColumn<EntriesCashier>> entryColumns()
{
    using Column = RecordColumn<EntriesCashier>;
    return {
        Column(QStringLiteral("Horario"),
               [](const EntriesCashier &e) { return CreatedAtText::extractHourFromCreatedAt(e.createdAt); }),
        Column(QStringLiteral("Categoria"), [](const EntriesCashier &e) { return e.category.value_or(QString()); }),
        // The server's amount text as it came.
        Column(QStringLiteral("Valor"), [](const EntriesCashier &e) { return QStringLiteral("R$") + e.amount(); }),
        Column(QStringLiteral("Forma de Pgto."),
               [](const EntriesCashier &e) { return e.paymentMethod.value_or(QString()); }),
        Column(QStringLiteral("Operador"), [](const EntriesCashier &e) { return e.createdBy.value_or(QString()); }),
        Column(QStringLiteral("Descrição"), [](const EntriesCashier &e) { return e.description; }),
    };
}

} // namespace

EntryPage::EntryPage(qint64 cashierId, QWidget *parent)
    : ModalDialog(QStringLiteral("entryPage"), QStringLiteral("LANÇAMENTOS DO CAIXA ATUAL"), parent)
    , m_cashierId(cashierId)
    , m_controller(bindController<EntriesController>(this))
{
    // The model has this dialog as its Qt parent, so it lives as long as the dialog and outlives
    // no read that checks the page first.
    m_model = new RecordTableModel<EntriesCashier>(entryColumns(), this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("entryTable"));
    m_table->setAccessibleName(QStringLiteral("Lançamentos do caixa atual"));
    m_table->setModel(m_model);
    // No selection and no edit triggers make the table display-only.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // Every column stretches, so the available width is shared among all of them.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setMinimumSize(860, 320);
    body()->addWidget(m_table);

    auto *expense = addButton(QStringLiteral("entryExpenseButton"), QStringLiteral("Lançar Despesa"),
                              AppTheme::primary());
    auto *pickup = addButton(QStringLiteral("entryPickupButton"), QStringLiteral("Realizar Sangria"),
                             AppTheme::primary());
    auto *complement = addButton(QStringLiteral("entryComplementButton"), QStringLiteral("Realizar Complemento"),
                                 AppTheme::primary());
    auto *close = addButton(QStringLiteral("entryCloseButton"), QStringLiteral("Fechar"), AppTheme::disabled());
    connect(expense, &QPushButton::clicked, this, &EntryPage::openExpense);
    connect(pickup, &QPushButton::clicked, this, [this] {
        // The category id comes from the session and may be empty; it is passed on as an optional.
        openSangria(Session::instance().pickupId(), QStringLiteral("D"), QStringLiteral("Sangria"));
    });
    connect(complement, &QPushButton::clicked, this, [this] {
        openSangria(Session::instance().complementId(), QStringLiteral("C"), QStringLiteral("Complemento"));
    });
    connect(close, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    // Called last, once m_model exists, because the read writes its result into the model.
    getEntries();
}

EntryPage::~EntryPage() = default;

void EntryPage::getEntries()
{
    // The task captures only the register id, not this, and receives the page as a QPointer so it
    // can tell whether the dialog was destroyed while the read was pending.
    startWithoutWaiting(m_controller, this, QStringLiteral("Register entries"),
                        [cashierId = m_cashierId](std::shared_ptr<EntriesController> controller,
                                                  QPointer<EntryPage> page) -> QCoro::Task<> {
                            // A failed read leaves the list empty.
                            QList<EntriesCashier> entries;
                            try {
                                // A failed read surfaces as an exception from the awaited call.
                                entries = co_await controller->entriesOf(cashierId);
                            } catch (...) {
                                // The failure is only logged; returning here leaves the model as
                                // it was, which after construction is empty.
                                Log::warning(QStringLiteral("Error fetching entries: ")
                                             + ControllerAction::describeFailure(std::current_exception()));
                                co_return;
                            }
                            // The QPointer is null once the dialog is gone, and then the result is
                            // dropped.
                            if (page)
                                page->m_model->setRecords(std::move(entries));
                        });
}

void EntryPage::openExpense()
{
    // The expense dialog opens over this one, and this one stays open beneath it.
    openOver(this, Routes::costModal());
}

void EntryPage::openSangria(std::optional<qint64> categoryId, const QString &operation, const QString &title)
{
    openOver(this, Routes::sangriaModal(categoryId, operation, title));
}
