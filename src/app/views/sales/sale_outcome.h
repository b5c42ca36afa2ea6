#pragma once

#include <QString>

#include <memory>

#include "app/models/sale.h"

class Navigator;
class SaleRequest;
class SalesController;

// What recording, cancelling and e-mailing a sale tell the operator. The
// work outlives the dialog that asked for it: each runs with the
// controller's busy flag and opens its outcome over navigator, the main
// window's, while it lives.
namespace SaleOutcome {

// Records the sale, unless the controller is recording one already. The
// success card returns to a fresh home after its delay, issuing the fiscal
// document when the company issues at once; a company that does not offers
// " EMITIR NFE" and "NOVA VENDA" instead. A refused sale opens the error
// dialog.
void record(std::shared_ptr<SalesController> controller, Navigator *navigator, SaleRequest request);
void cancel(std::shared_ptr<SalesController> controller, Navigator *navigator, Sale sale, QString reason);
void sendNfeEmail(std::shared_ptr<SalesController> controller, Navigator *navigator, qint64 saleId, QString email);

} // namespace SaleOutcome
