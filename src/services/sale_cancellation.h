#pragma once

#include <QString>

struct Sale;

// Cancels a sale on the SAT device: the device is asked with the company read
// at each cancellation, and the cancellation CF-e is kept in the sale and in
// the file folder.
class SaleCancellation
{
public:
    // Sets the sale's cancellation fields; raises std::runtime_error when the
    // device does not cancel it.
    static void cancel(Sale &sale, const QString &reason);
};
