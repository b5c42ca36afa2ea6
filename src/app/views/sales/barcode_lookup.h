#pragma once

#include <QList>
#include <QObject>

#include <memory>

#include "app/models/product.h"

class CounterController;

// Looks scanned and typed codes up through the counter's controller,
// keeping count of the lookups not answered yet. Every answer is reported
// as it comes.
class BarcodeLookup : public QObject
{
    Q_OBJECT
public:
    BarcodeLookup(std::shared_ptr<CounterController> controller, QObject *parent = nullptr);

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
