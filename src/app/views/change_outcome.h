#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

#include "app/controllers/controller_action.h"
#include "app/routes/navigator.h"

// What a change sent to the back office (a register's opening, start amount,
// entries and closing, a customer's record) tells the operator once the server
// has answered. The dialog that asked has closed by then: the outcome opens
// over the main window that held it.
struct ChangeOutcome {
    // The home sections a change may return to.
    static constexpr int kSalesCounter = 0;
    static constexpr int kSalesList = 1;

    QString success;
    QString failure;
    // The home section shown afresh once the success card has closed; none
    // leaves the screen as it is.
    std::optional<int> homeSection;

    // The success card or the error dialog over navigator; nothing once the
    // navigator is gone.
    void show(Navigator *navigator, bool done) const;

    // Runs change(*sender), a task telling whether the server confirmed,
    // with the sender's busy flag, then shows its outcome over the navigator.
    template<typename C, typename Change>
    void send(std::shared_ptr<C> sender, Navigator *over, const QString &what, Change change) const
    {
        runAction(std::move(sender), over, what,
                  [outcome = *this, change = std::move(change)](std::shared_ptr<C> controller,
                                                                QPointer<Navigator> navigator) -> QCoro::Task<> {
                      const bool done = co_await change(*controller);
                      outcome.show(navigator, done);
                  });
    }
};
