#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "app/controllers/controller.h"
#include "app/models/categories.h"
#include "app/models/entries.h"
#include "app/models/entries_cashier.h"

// Records the entries of the open register (expenses, withdrawals and
// complements) and reads what their dialogs list.
class EntriesController : public Controller
{
    Q_OBJECT
public:
    static std::shared_ptr<EntriesController> create();

    // Whether the server recorded the entry (a failure is logged). Without a
    // category the request carries none and the server decides.
    QCoro::Task<bool> create(std::optional<qint64> categoryId, QString description, double amount,
                             QString operation);

    // The entries of a register. Raises the request's error, as every read
    // of a controller does; the screen that asked decides what it shows.
    QCoro::Task<QList<EntriesCashier>> entriesOf(qint64 cashierId);
    // The financial categories; raises the request's error.
    QCoro::Task<QList<Categorie>> categories();
    // The unit's finance entries of one day; raises the request's error.
    QCoro::Task<QList<Entries>> entriesOfDay(QDateTime day);
    // Deletes an entry; raises the request's error when it could not.
    QCoro::Task<bool> cancelEntry(qint64 entryId);

protected:
    using Controller::Controller;
};
