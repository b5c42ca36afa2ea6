/*
 * Turns the sales controller's results for recording, cancelling and e-mailing the NF-e into what
 * the operator sees over the navigator. Each public function hands a coroutine to runAction along
 * with the controller and a QPointer to the navigator. After the awaited call, the navigator is
 * checked again, since it may have been destroyed meanwhile. Recording branches on the
 * controller's autoIssue in showSaleRecorded. Cancelling and e-mailing share showSaleDone, which
 * opens either the success card or the error dialog.
 */
#include "app/views/sales/sale_outcome.h"

#include <QPointer>
#include <QTimer>

#include "app/controllers/controller_action.h"
#include "app/controllers/sales_controller.h"
#include "app/models/sale_request.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/error_dialog.h"
#include "app/widgets/success_card.h"

namespace {

// Milliseconds, so two seconds. This is used for timed success cards and for the wait before going
// home after issuing.
constexpr int kSaleCardMs = 2000;

void goHomeAfterSale(Navigator *navigator)
{
    // The whole route stack is replaced by home(0), so nothing of the finished sale stays
    // underneath.
    if (navigator)
        navigator->replaceAll(Routes::home(0));
}

// The card that waits for the operator to issue the fiscal document or start
// a new sale; it keeps the controller for its buttons.
void offerIssue(Navigator *navigator, const QString &text, std::shared_ptr<SalesController> controller,
                qint64 saleId)
{
    // The buttons' callbacks outlive this call. The QPointer lets them do nothing once the
    // navigator is gone.
    const QPointer<Navigator> home(navigator);
    const SuccessCard::Action issue{QStringLiteral(" EMITIR NFE"), QStringLiteral("emitNfeButton"),
                                    AppTheme::primary(), [home, controller, saleId](SuccessCard *card) {
                                        if (!home)
                                            return;
                                        // The card closes first and the document is issued. The
                                        // trip home waits kSaleCardMs on a timer tied to the
                                        // navigator, so it is dropped if the navigator goes.
                                        home->close(card);
                                        controller->emitNfe(saleId);
                                        QTimer::singleShot(kSaleCardMs, home, [home] { goHomeAfterSale(home); });
                                    }};
    const SuccessCard::Action newSale{QStringLiteral("NOVA VENDA"), QStringLiteral("newSaleButton"),
                                      QColor(Qt::black), [home](SuccessCard *) { goHomeAfterSale(home); }};
    SuccessCard::open(navigator, text, {issue, newSale});
}

void showSaleRecorded(Navigator *navigator, const std::shared_ptr<SalesController> &controller, qint64 saleId)
{
    const QString text = QStringLiteral("Venda concluída com sucesso!");
    // Three cases. With false, the operator is offered both buttons. With true, the timed card
    // shows and the document is issued. With no value, the timed card shows and nothing is issued,
    // since an empty optional equals neither true nor false.
    const std::optional<bool> autoIssue = controller->autoIssue();
    if (autoIssue == false) {
        offerIssue(navigator, text, controller, saleId);
        return;
    }
    const QPointer<Navigator> home(navigator);
    // The card may not open; addSpace runs only on a card that did.
    if (SuccessCard *card = SuccessCard::open(navigator, text, kSaleCardMs, navigator, [home] { goHomeAfterSale(home); }))
        card->addSpace(15);
    if (autoIssue == true)
        controller->emitNfe(saleId);
}

// The success card or the error dialog over navigator, while it lives.
void showSaleDone(Navigator *navigator, bool done, const QString &success, const QString &failure)
{
    // With the navigator gone, the outcome is shown nowhere.
    if (!navigator)
        return;
    if (done)
        SuccessCard::open(navigator, success, kSaleCardMs);
    else
        ErrorDialog::open(navigator, failure);
}

} // namespace

namespace SaleOutcome {

void record(std::shared_ptr<SalesController> recorder, Navigator *over, SaleRequest request)
{
    // A record request while the controller is busy is dropped, so a second tap cannot record the
    // same sale twice.
    if (recorder->isLoading())
        return;
    runAction(std::move(recorder), over, QStringLiteral("Recording the sale"),
              [request = std::move(request)](std::shared_ptr<SalesController> controller,
                                             QPointer<Navigator> navigator) -> QCoro::Task<> {
                  const std::optional<qint64> saleId = co_await controller->record(request);
                  // The navigator may have been destroyed during the await; nothing is shown then.
                  if (!navigator)
                      co_return;
                  // An empty sale id means the sale was refused.
                  if (saleId)
                      showSaleRecorded(navigator, controller, *saleId);
                  else
                      ErrorDialog::open(navigator, QStringLiteral("Não foi possivel realizar a venda!"));
              });
}

void cancel(std::shared_ptr<SalesController> canceller, Navigator *over, Sale sale, QString reason)
{
    runAction(std::move(canceller), over, QStringLiteral("Cancelling the sale"),
              [sale = std::move(sale), reason = std::move(reason)](std::shared_ptr<SalesController> controller,
                                                                   QPointer<Navigator> navigator) -> QCoro::Task<> {
                  const bool cancelled = co_await controller->cancelSale(sale, reason);
                  // showSaleDone checks the navigator itself, so no check is needed here.
                  showSaleDone(navigator, cancelled, QStringLiteral("Venda cancelada com sucesso!"),
                           QStringLiteral("Não foi possivel cancelar a venda!"));
              });
}

void sendNfeEmail(std::shared_ptr<SalesController> sender, Navigator *over, qint64 saleId, QString email)
{
    runAction(std::move(sender), over, QStringLiteral("Sending the NF-e by e-mail"),
              [saleId, email = std::move(email)](std::shared_ptr<SalesController> controller,
                                                 QPointer<Navigator> navigator) -> QCoro::Task<> {
                  const bool sent = co_await controller->nfeEmail(saleId, email);
                  // The same success and failure path as cancelling, with its own texts.
                  showSaleDone(navigator, sent, QStringLiteral("NFE enviada com sucesso!"),
                           QStringLiteral("Não foi possivel enviar, tente novamente!"));
              });
}

} // namespace SaleOutcome
