#pragma once

#include <QList>
#include <QObject>

#include <memory>

#include "app/models/check_cashier.h"

class CounterController;

// The sales counter's check for an open register, through the counter's
// controller: one at a time. Its answer's id becomes the register of the
// session (-1 for none).
class RegisterCheck : public QObject
{
    Q_OBJECT
public:
    RegisterCheck(std::shared_ptr<CounterController> controller, QObject *parent = nullptr);

    // Asks the back office, unless a check is under way.
    void ask();
    bool isChecking() const { return m_checking; }
    // The last answer; empty until one has come.
    const QList<CheckCashier> &answer() const { return m_answer; }
    // -1, or no id at all, says that no register is open: it is no register's id.
    bool hasOpenRegister() const;

signals:
    // An answer came and names no open register.
    void noOpenRegister();

private:
    void apply(QList<CheckCashier> check);

    std::shared_ptr<CounterController> m_controller;
    QList<CheckCashier> m_answer;
    bool m_checking = false;
};
