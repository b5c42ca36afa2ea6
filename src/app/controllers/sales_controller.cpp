/*
 * Records sales and carries out each one's fiscal follow-up: in SP a CF-e through the SAT device,
 * elsewhere an NFC-e through the server, then sync, file writes and printing. It also handles
 * cancellation, e-mail and the sales reads. Work started without waiting is handed a shared_ptr to
 * the controller, so the controller outlives the call that started it. A process-wide map of
 * authorised CF-es whose file could not be written, together with the sale_<id>_cfe_autorizado.xml
 * files, keeps an authorised sale away from the device. Failures show as persistent snack bars
 * keyed per sale.
 */
#include "app/controllers/sales_controller.h"

#include <QDateTime>
#include <QHash>
#include <QObject>

#include <exception>

#include "app/controllers/controller_action.h"
#include "app/controllers/printer_controller.h"
#include "app/models/cfe_sync_answer.h"
#include "app/models/fiscal_authorization.h"
#include "app/models/sale_request.h"
#include "app/models/sat_reply.h"
#include "app/routes/main_navigator.h"
#include "app/routes/navigator.h"
#include "platform/fiscal_document_reader.h"
#include "platform/line_cents.h"
#include "platform/log.h"
#include "services/api_service.h"
#include "services/cupom_service.h"
#include "services/io_service.h"
#include "services/nfc_service.h"
#include "services/sale_cancellation.h"
#include "services/sat_service.h"
#include "services/session.h"

namespace {

// 3 * 3600 + 15 * 60 = 11700 seconds after emission; inDeviceWindow allows a device cancellation
// only before then.
constexpr qint64 kDeviceCancelWindowSecs = 3 * 3600 + 15 * 60;

// What a fiscal failure tells the operator: our own fixed texts, never a
// server's or a device's words. They stay on screen until closed.
const QString kFiscalFailure = QStringLiteral("Não foi possível emitir o documento fiscal");
const QString kDeviceRefused = QStringLiteral("O SAT recusou o cupom fiscal; o documento fiscal não foi emitido.");
const QString kLibraryMissing =
    QStringLiteral("A biblioteca do SAT não foi encontrada; o documento fiscal não foi emitido.");
const QString kServerRefused = QStringLiteral("O servidor recusou a emissão da NFC-e.");
const QString kSyncFailed =
    QStringLiteral("O cupom fiscal foi emitido, mas não foi sincronizado com o servidor.");
const QString kDocumentRefused =
    QStringLiteral("A venda não forma um cupom fiscal válido; nada foi enviado ao SAT.");
const QString kDisconnected = QStringLiteral("SAT não está conectado.");
const QString kCfeFileNotSaved = QStringLiteral("Não foi possível salvar o arquivo do cupom fiscal.");

// Suffix of the file that holds a sale's authorised CF-e; issue reads its existence as the device
// having already authorised the sale.
constexpr const char *kAuthorisedCfe = "_cfe_autorizado.xml";

// The fiscal follow-up and printing outlive every screen: they act for none.
QObject *const kNoScreen = nullptr;

// Does nothing when there is no main navigator; every snack-bar helper below behaves the same way.
void snack(const QString &text)
{
    if (Navigator *navigator = mainNavigator())
        navigator->showSnackBar(text);
}

// A sale's fiscal failures stay on screen until its next follow-up starts
// or succeeds.
QString fiscalFailureKey(qint64 saleId)
{
    // For example, sale 42 gives "fiscal-follow-up-42". fiscalFailure and closeFiscalFailures
    // share this key, so a single withdraw clears every failure shown for that sale.
    return QStringLiteral("fiscal-follow-up-") + QString::number(saleId);
}

void fiscalFailure(qint64 saleId, const QString &text)
{
    if (Navigator *navigator = mainNavigator())
        navigator->showPersistentSnackBar(text, fiscalFailureKey(saleId));
}

void closeFiscalFailures(qint64 saleId)
{
    if (Navigator *navigator = mainNavigator())
        navigator->withdrawSnackBars(fiscalFailureKey(saleId));
}

// The authorised CF-e of each sale whose file could not be written, held for
// the rest of the run so that the device never sees the sale again; its
// write is tried again at the sale's next follow-up.
QHash<qint64, QString> &unsavedAuthorisedCfes()
{
    // A function-local static: created on first use and shared by every SalesController in the
    // process.
    static QHash<qint64, QString> kept;
    return kept;
}

bool hasAccessKey(const Sale &sale)
{
    // An access key that is present but empty counts as none.
    return sale.accessKey && !sale.accessKey->isEmpty();
}

// Why a kept authorised CF-e is not the fetched sale's (a sale id the back
// office gave again, a unit moved to another environment or company); empty
// when it is: its emitter is the one the company's documents name and its
// total is the sale's.
QString keptCfeMismatch(const QString &xml, const Sale &sale, const Company &company)
{
    FiscalDocument document;
    try {
        document = FiscalDocumentReader::read(xml);
    } catch (...) {
        // Any failure to read, whatever its type, counts as a mismatch rather than propagating.
        return QStringLiteral("it does not read as a CF-e");
    }
    if (!document.isCfe())
        return QStringLiteral("it is not a CF-e");
    if (document.issuer.cnpj != NfcService::emitterCnpj(company))
        return QStringLiteral("its emitter is not the company of this environment");
    bool read = false;
    // The paid text is parsed as a double and compared in whole cents. For example, "25.90"
    // matches a sale whose document total is 2590 cents; an unparsable text is a mismatch.
    const double total = document.totals.paid.toDouble(&read);
    if (!read || LineCents::cents(total) != NfcService::documentTotalCents(sale))
        return QStringLiteral("its total is not the sale's");
    return QString();
}

QString saleFile(qint64 saleId, const char *suffix)
{
    // For example, sale 7 with kAuthorisedCfe gives "sale_7_cfe_autorizado.xml".
    return QStringLiteral("sale_") + QString::number(saleId) + QLatin1String(suffix);
}

QString cancelFile(const Sale &sale)
{
    // A sale without an id gives "cancel_sale_null_cfe.xml". cancelOnDevice treats the file's
    // existence as the device step having already succeeded.
    return QStringLiteral("cancel_sale_") + (sale.id ? QString::number(*sale.id) : QStringLiteral("null"))
        + QStringLiteral("_cfe.xml");
}

QString failureText(std::exception_ptr error)
{
    // Rethrows only to read the message; an exception that is not a std::exception gives a fixed
    // text.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

std::shared_ptr<SalesController> SalesController::create()
{
    return std::shared_ptr<SalesController>(new SalesController);
}

// The working company is captured once, at construction; isSp, autoIssue and the activation code
// all read this value.
SalesController::SalesController()
    : m_company(Session::instance().workingCompany())
{
}

std::shared_ptr<SalesController> SalesController::self()
{
    // Relies on the controller being owned by a shared_ptr, which create provides.
    return std::static_pointer_cast<SalesController>(shared_from_this());
}

bool SalesController::isSp() const
{
    // False when there is no working company.
    return m_company && m_company->state == QStringLiteral("SP");
}

// Recording

QCoro::Task<std::optional<qint64>> SalesController::record(SaleRequest request)
{
    const std::optional<qint64> saleId = co_await ControllerAction::attempt(ApiService::postSales(std::move(request)),
                                                                            QStringLiteral("Recording the sale"));
    // saleRecorded is emitted only when attempt yields an id.
    if (saleId)
        emit saleRecorded(*saleId);
    co_return saleId;
}

std::optional<bool> SalesController::autoIssue() const
{
    // No value both when there is no company and when the company leaves the setting unset.
    return m_company ? m_company->autoIssue : std::nullopt;
}

// Fiscal follow-up

void SalesController::emitNfe(qint64 saleId)
{
    // Returns at once. The lambda receives the controller as a shared_ptr, and kNoScreen ties the
    // work to no screen.
    startWithoutWaiting(self(), kNoScreen, QStringLiteral("Issuing the fiscal document"),
                        [saleId](std::shared_ptr<SalesController> controller, QPointer<QObject>) -> QCoro::Task<> {
                            co_await controller->issue(saleId);
                        });
}

QCoro::Task<> SalesController::issue(qint64 saleId)
{
    // The sale's earlier failures are withdrawn first, so only this run's outcome stays on screen.
    closeFiscalFailures(saleId);
    // failure holds the text to show if anything below throws; it is switched around the step it
    // names.
    QString failure = kFiscalFailure;
    try {
        std::optional<Sale> fetched;
        // A CF-e the device authorised is never sent to it again: the one
        // held since its file could not be written, else the sale's own on disk.
        if (isSp()) {
            std::optional<QString> kept;
            bool onDisk = false;
            // A held CF-e gets its write tried again before anything else; if that write fails
            // too, the CF-e stays held.
            if (unsavedAuthorisedCfes().contains(saleId)) {
                kept = unsavedAuthorisedCfes().value(saleId);
                co_await keepAuthorisedCfe(saleId, *kept);
            } else {
                onDisk = co_await IoService::exists(saleFile(saleId, kAuthorisedCfe));
            }
            // For a sale the device already authorised: if the fetched sale has an access key, it
            // is only printed. Otherwise the held or matching on-disk XML is resynced. A
            // mismatching file leaves kept empty, and the sale goes on to be issued anew without
            // being fetched a second time.
            if (kept || onDisk) {
                Sale sale = co_await ApiService::getSale(saleId);
                if (hasAccessKey(sale)) {
                    co_await printFiscal(std::move(sale));
                    co_return;
                }
                if (!kept)
                    kept = co_await authorisedCfeOnDisk(saleId, sale);
                if (kept) {
                    co_await resyncCfe(std::move(sale), *kept);
                    co_return;
                }
                fetched = std::move(sale);
            }
        }
        // In SP the device library is loaded before anything is fetched.
        std::optional<SatService> sat;
        if (isSp()) {
            // failure reads kLibraryMissing only while the SatService is being constructed, so a
            // throw there shows that text; it then reverts to the general text.
            failure = kLibraryMissing;
            sat.emplace(NfcService::storedCompany().satModel().value_or(QString()));
            failure = kFiscalFailure;
        }
        Sale sale;
        if (fetched)
            sale = std::move(*fetched);
        else
            sale = co_await ApiService::getSale(saleId);
        // A sale that carries an access key is already authorised on the server, so only its
        // receipt is printed.
        if (hasAccessKey(sale)) {
            co_await printFiscal(std::move(sale));
            co_return;
        }
        if (sat) {
            co_await issueCfe(std::move(sale), *sat);
        } else if (sale.hasProducts()) {
            failure = kServerRefused;
            co_await issueNfce(std::move(sale));
        }
    } catch (...) {
        ControllerAction::logFailure(QStringLiteral("Issuing the fiscal document of sale %1").arg(saleId),
                                     std::current_exception());
        fiscalFailure(saleId, failure);
    }
}

QCoro::Task<> SalesController::issueCfe(Sale sale, SatService &sat)
{
    // 0 stands in the logs and file names for a sale without an id.
    const qint64 saleId = sale.id.value_or(0);
    // A CF-e covers goods only, and the device refuses one without a product line.
    if (!sale.hasProducts()) {
        Log::info(QStringLiteral("Sale %1 has services only: no CF-e is due, nothing was sent to the SAT device")
                      .arg(saleId));
        co_return;
    }
    const Company company = NfcService::storedCompany();
    if (!NfcService::hasSoftwareHouse(company)) {
        Log::warning(QStringLiteral("Sale %1: the build names no software-house CNPJ for production; "
                                    "nothing was sent to the SAT device")
                         .arg(saleId));
        fiscalFailure(saleId, QString::fromUtf8(NfcService::kNoSoftwareHouse));
        co_return;
    }
    // An error fetching the product catalogue propagates to issue's catch and shows the general
    // failure text.
    const QList<Product> products = co_await ApiService::getProducts();
    QString xml;
    // A build error is kept as an exception_ptr, then logged and shown as kDocumentRefused, so
    // nothing reaches the device.
    std::exception_ptr refusal;
    try {
        xml = NfcService::buildSaleXml(sale, products, company);
    } catch (...) {
        refusal = std::current_exception();
    }
    if (refusal) {
        ControllerAction::logFailure(QStringLiteral("Building the CF-e of sale %1").arg(saleId), refusal);
        fiscalFailure(saleId, kDocumentRefused);
        co_return;
    }

    // m_company is non-null here, since issueCfe runs only after issue found isSp true. An unset
    // activation code is sent as an empty string.
    const QString activationCode = m_company->satActivationCode.value_or(QString());
    const SatReply reply = sat.sendSale(activationCode, xml);
    // The reply and the document carry the customer's tax id and name: only
    // codes and messages go to the console.
    Log::info(QStringLiteral("SAT: sale %1, reply %2 %3: %4").arg(saleId).arg(reply.code, reply.status, reply.message));

    // The disconnection is checked before the CF-e, so its more specific text is the one shown.
    if (reply.isDisconnected()) {
        fiscalFailure(saleId, kDisconnected);
        co_return;
    }
    if (!reply.hasCfe()) {
        Log::warning(QStringLiteral("The SAT device issued no CF-e for sale %1").arg(saleId));
        fiscalFailure(saleId, kDeviceRefused);
        co_return;
    }
    snack(QStringLiteral("Cupom Fiscal Emitido com sucesso"));
    NfcService::authorization(reply).applyTo(sale);
    Log::info(QStringLiteral("SAT: sale %1 authorised, access key %2").arg(saleId).arg(*sale.accessKey));

    // The XML that was sent is written without waiting; the authorised XML is awaited next.
    writeFile(saleFile(saleId, "_cfe.xml"), xml);
    // The authorised document is kept before the sync, so that a failed sync
    // loses no fiscal document.
    co_await keepAuthorisedCfe(saleId, sale.authorizationXml.value_or(QString()));
    co_await syncAndPrint(std::move(sale));
}

QCoro::Task<> SalesController::keepAuthorisedCfe(qint64 saleId, QString xml)
{
    // Held before the write, so that no follow-up meanwhile finds it nowhere.
    unsavedAuthorisedCfes().insert(saleId, xml);
    std::exception_ptr failure;
    try {
        co_await IoService::write(saleFile(saleId, kAuthorisedCfe), xml);
    } catch (...) {
        failure = std::current_exception();
    }
    // On failure the entry stays in the map and the failure is shown; the sale's next issue tries
    // the write again.
    if (failure) {
        ControllerAction::logFailure(QStringLiteral("Writing the authorised CF-e of sale %1").arg(saleId), failure);
        fiscalFailure(saleId, kCfeFileNotSaved);
        co_return;
    }
    unsavedAuthorisedCfes().remove(saleId);
}

QCoro::Task<std::optional<QString>> SalesController::authorisedCfeOnDisk(qint64 saleId, Sale sale)
{
    const QString name = saleFile(saleId, kAuthorisedCfe);
    // A read error propagates to issue, which shows the general failure text.
    QString xml = co_await IoService::read(name);
    const QString mismatch = keptCfeMismatch(xml, sale, NfcService::storedCompany());
    if (mismatch.isEmpty())
        co_return xml;
    // A timestamp down to the millisecond precedes the original name, so repeated set-asides of
    // the same file never collide.
    const QString aside = QStringLiteral("set_aside_")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmsszzz_")) + name;
    QString where = QStringLiteral("set aside as ") + aside;
    try {
        // If the rename fails, the file stays in place and the next follow-up meets it again;
        // either way the sale is issued anew.
        co_await IoService::rename(name, aside);
    } catch (const std::exception &error) {
        where = QStringLiteral("left in place (%1)").arg(QString::fromUtf8(error.what()));
    }
    Log::warning(QStringLiteral("SAT: the kept CF-e file of sale %1 is another sale's: %2; %3. The sale is issued anew")
                     .arg(saleId)
                     .arg(mismatch, where));
    co_return std::nullopt;
}

QCoro::Task<> SalesController::resyncCfe(Sale sale, QString xml)
{
    const qint64 saleId = sale.id.value_or(0);
    // Throws if the XML no longer reads; issue's catch then shows the failure.
    const FiscalDocument document = FiscalDocumentReader::read(xml);
    // The authorization is rebuilt from the document's own number, series, emission time and
    // access key.
    FiscalAuthorization{xml, document.number, document.series, document.emittedAt, document.accessKey}.applyTo(sale);
    Log::info(QStringLiteral("SAT: sale %1 already has the authorised CF-e %2; synchronising it again")
                  .arg(saleId)
                  .arg(document.accessKey));
    co_await syncAndPrint(std::move(sale));
}

// A sync the server refused outright prints nothing; an answer other than
// success still prints the authorised CF-e.
QCoro::Task<> SalesController::syncAndPrint(Sale sale)
{
    const qint64 saleId = sale.id.value_or(0);
    CfeSyncAnswer answer;
    std::exception_ptr refusal;
    try {
        answer = co_await ApiService::syncCfe(sale);
    } catch (...) {
        refusal = std::current_exception();
    }
    // A sync that throws ends the follow-up without printing, leaving kSyncFailed on screen.
    if (refusal) {
        ControllerAction::logFailure(QStringLiteral("Synchronising the CF-e of sale %1").arg(saleId), refusal);
        fiscalFailure(saleId, kSyncFailed);
        co_return;
    }
    Log::info(QStringLiteral("Sale %1: CF-e sync answered \"%2\"").arg(saleId).arg(answer.result));
    if (answer.succeeded()) {
        // Nothing is left to tell of the sale, unless its file is still unsaved.
        if (!unsavedAuthorisedCfes().contains(saleId))
            closeFiscalFailures(saleId);
        snack(QStringLiteral("Cupom Fiscal Sincronizado com sucesso"));
    } else {
        Log::warning(QStringLiteral("The CF-e of sale %1 was not synchronised").arg(saleId));
        fiscalFailure(saleId, kSyncFailed);
    }
    // Reached both after a successful answer and after any other answer.
    co_await printFiscal(std::move(sale));
}

QCoro::Task<> SalesController::issueNfce(Sale sale)
{
    const qint64 saleId = sale.id.value_or(0);
    (co_await ApiService::issueNfce(saleId)).applyTo(sale);
    Log::info(QStringLiteral("NFC-e: sale %1 authorised, number %2, access key %3")
                  .arg(saleId)
                  .arg(*sale.invoiceNumber, *sale.accessKey));
    // The written file is the server's authorization XML, stored under the same _cfe.xml name the
    // CF-e path uses.
    writeFile(saleFile(saleId, "_cfe.xml"), sale.authorizationXml.value_or(QString()));
    co_await printFiscal(std::move(sale));
}

void SalesController::writeFile(const QString &name, const QString &text)
{
    startWithoutWaiting(self(), kNoScreen, QStringLiteral("Writing ") + name,
                        [name, text](std::shared_ptr<SalesController>, QPointer<QObject>) -> QCoro::Task<> {
                            co_await IoService::write(name, text);
                        });
}

// Printing

void SalesController::printCfe(Sale sale)
{
    startWithoutWaiting(self(), kNoScreen, QStringLiteral("Printing the fiscal receipt"),
                        [sale](std::shared_ptr<SalesController> controller, QPointer<QObject>) -> QCoro::Task<> {
                            co_await controller->printFiscal(sale);
                        });
}

QCoro::Task<> SalesController::printFiscal(Sale sale)
{
    PrinterController printer;
    // A sale with no authorization XML, or with one that does not read, gets the processing-error
    // snack bar and nothing is printed.
    const std::optional<FiscalDocument> document =
        sale.authorizationXml ? printer.parseXml(*sale.authorizationXml) : std::nullopt;
    if (!document) {
        snack(QStringLiteral("Erro ao processar o XML do Cupom Fiscal."));
        co_return;
    }
    co_await print(printer.printNFE(*document));
}

void SalesController::printCupom(qint64 saleId)
{
    startWithoutWaiting(self(), kNoScreen, QStringLiteral("Printing the receipt of sale %1").arg(saleId),
                        [saleId](std::shared_ptr<SalesController> controller, QPointer<QObject>) -> QCoro::Task<> {
                            co_await controller->printReceipt(saleId);
                        });
}

QCoro::Task<> SalesController::printReceipt(qint64 saleId)
{
    // Fetch or XML-building errors here are not wrapped by print; they reach the
    // startWithoutWaiting task.
    const Sale sale = co_await ApiService::getSale(saleId);
    const QString xml = co_await cupomService::saleXml(sale);
    co_await print(PrinterController().printCupomXml(xml));
}

// Print errors never reach the caller. A failure becomes a snack bar with the error's text;
// success shows this snack bar after the one sendJob already showed.
QCoro::Task<> SalesController::print(QCoro::Task<> job)
{
    std::exception_ptr failure;
    try {
        co_await std::move(job);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        snack(QStringLiteral("Erro ao imprimir Cupom Fiscal: ") + failureText(failure));
    else
        snack(QStringLiteral("Cupom Fiscal impresso com sucesso."));
}

// Cancellation and e-mail

QCoro::Task<bool> SalesController::cancelSale(Sale sale, QString reason)
{
    // If the device step fails, false is returned and the server is never asked to cancel.
    const bool offTheDevice = co_await cancelOnDevice(sale, reason);
    if (!offTheDevice)
        co_return false;
    co_return co_await ControllerAction::attempt(ApiService::cancelSale(sale, reason),
                                                 QStringLiteral("Cancelling the sale"));
}

bool SalesController::inDeviceWindow(const Sale &sale) const
{
    // For example, a sale emitted at 10:00 can be cancelled on the device until 13:15. A
    // services-only sale, an already cancelled one or one never emitted is outside the window.
    return isSp() && sale.hasProducts() && !sale.canceledAt && sale.emissionAt
        && QDateTime::currentDateTime() < sale.emissionAt->addSecs(kDeviceCancelWindowSecs);
}

QCoro::Task<bool> SalesController::cancelOnDevice(Sale &sale, const QString &reason)
{
    // Outside the window there is no device step, so the cancellation goes straight to the server.
    if (!inDeviceWindow(sale))
        co_return true;
    // A cancellation whose device step succeeded before is only retried on the server.
    if (co_await IoService::exists(cancelFile(sale))) {
        Log::info(QStringLiteral("The SAT device already cancelled this sale; asking the server only"));
        co_return true;
    }
    try {
        // Any error, std or not, is logged and makes the whole cancellation answer false.
        SaleCancellation::cancel(sale, reason);
    } catch (...) {
        ControllerAction::logFailure(QStringLiteral("Cancelling the sale on the SAT device"), std::current_exception());
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> SalesController::nfeEmail(qint64 saleId, QString email)
{
    co_return co_await ControllerAction::attempt(ApiService::sendEmailNFE(saleId, email),
                                                 QStringLiteral("Sending the NF-e by e-mail"));
}

QCoro::Task<QList<Sale>> SalesController::salesOfDay(QDateTime day, std::optional<qint64> salesmanId)
{
    // Plain read, as are the three below: errors reach the caller.
    co_return co_await ApiService::getSales(std::move(day), salesmanId);
}

QCoro::Task<QList<Professional>> SalesController::professionals()
{
    co_return co_await ApiService::getProfessionals();
}

QCoro::Task<Sale> SalesController::saleShow(qint64 saleId)
{
    co_return co_await ApiService::saleShow(saleId);
}

QCoro::Task<QList<Payment>> SalesController::paymentMethods()
{
    co_return co_await ApiService::getPayment();
}
