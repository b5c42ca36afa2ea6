#pragma once

#include <QList>
#include <QObject>

#include <QString>

#include <memory>
#include <optional>

#include "app/models/product.h"

class CounterController;

// Looks scanned and typed codes up through the counter's controller,
// keeping count of the lookups not answered yet. Every answer is reported
// as it comes.
class BarcodeLookup : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaximumCodeDigits = 18;

    BarcodeLookup(std::shared_ptr<CounterController> controller, QObject *parent = nullptr);

    // A code goes to the server as a whole number: digits only, as many as a
    // 64-bit integer always holds. No value for any other code.
    static std::optional<qint64> codeNumber(const QString &code);

    void lookUp(qint64 code);
    int inFlight() const { return m_inFlight; }

signals:
    // inFlight() has changed.
    void inFlightChanged();
    void answered(QList<Product> products);
    void failed();

private:
    void settle();

    std::shared_ptr<CounterController> m_controller;
    int m_inFlight = 0;
};
