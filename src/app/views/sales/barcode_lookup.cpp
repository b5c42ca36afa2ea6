/*
 * Turns a code's text into a number and sends it to the counter's controller without waiting for
 * the answer. m_inFlight rises when a lookup starts and falls when it settles, with
 * inFlightChanged each time. The result comes back as answered, or as failed when the fetch
 * throws. A lookup whose object is gone by then reports nothing.
 */
#include "app/views/sales/barcode_lookup.h"

#include <QPointer>

#include "app/controllers/controller_action.h"
#include "app/controllers/counter_controller.h"
#include "platform/whole_number_text.h"

BarcodeLookup::BarcodeLookup(std::shared_ptr<CounterController> controller, QObject *parent)
    : QObject(parent)
    , m_controller(std::move(controller))
{
}

std::optional<qint64> BarcodeLookup::codeNumber(const QString &code)
{
    // Any 18-digit number, at most 999999999999999999, is below the qint64 maximum of about
    // 9.22e18; a 19th digit could overflow, so longer text is refused before reading.
    if (code.size() > kMaximumCodeDigits)
        return std::nullopt;
    return WholeNumberText::readDigits(code);
}

void BarcodeLookup::lookUp(qint64 code)
{
    ++m_inFlight;
    emit inFlightChanged();
    // The coroutine gets the controller and a QPointer to this object, so it can tell whether the
    // lookup was destroyed while the fetch was pending.
    startWithoutWaiting(m_controller, this, QStringLiteral("Barcode lookup"),
                        [code](std::shared_ptr<CounterController> controller,
                               QPointer<BarcodeLookup> lookup) -> QCoro::Task<> {
                            QList<Product> products;
                            try {
                                products = co_await controller->fetchProductBarCode(code);
                            } catch (...) {
                                if (lookup) {
                                    // settle() runs before the signal, so listeners already see
                                    // the lower inFlight() count.
                                    lookup->settle();
                                    emit lookup->failed();
                                }
                                // The error is rethrown so startWithoutWaiting still receives it.
                                throw;
                            }
                            if (!lookup)
                                co_return;
                            lookup->settle();
                            emit lookup->answered(std::move(products));
                        });
}

void BarcodeLookup::settle()
{
    --m_inFlight;
    emit inFlightChanged();
}
