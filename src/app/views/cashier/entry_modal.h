#pragma once

#include <QList>

#include <memory>
#include <optional>

#include "app/models/entries_cashier.h"
#include "app/widgets/modal_dialog.h"
#include "app/widgets/record_table_model.h"

class EntriesController;
class QTableView;

// The entries of the open register, read once when the dialog opens, and the
// way to record an expense, a withdrawal or a complement.
class EntryPage : public ModalDialog
{
    Q_OBJECT
public:
    explicit EntryPage(qint64 cashierId, QWidget *parent = nullptr);
    ~EntryPage() override;

    const QList<EntriesCashier> &entries() const { return m_model->records(); }
    QTableView *table() const { return m_table; }

private:
    void getEntries();
    void openExpense();
    // A withdrawal ("D") or a complement ("C") in the category stored for it.
    void openSangria(std::optional<qint64> categoryId, const QString &operation, const QString &title);

    qint64 m_cashierId;
    std::shared_ptr<EntriesController> m_controller;
    RecordTableModel<EntriesCashier> *m_model = nullptr;
    QTableView *m_table = nullptr;
};
