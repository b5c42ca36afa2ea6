#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "app/controllers/controller.h"
#include "app/models/company.h"
#include "app/models/payments_methods.h"
#include "app/models/sale.h"

class SaleRequest;
class SatService;

// Records a paid sale and drives what follows a recorded sale: its fiscal
// document (a CF-e on the SAT device in SP, an NFC-e from the server
// elsewhere), the fiscal files, the receipts, cancellation and the NF-e
// e-mail. Recording, cancelling and the e-mail tell their outcome to the
// screen that asked. The fiscal follow-up and printing return at once and
// report by snack bar through the main window's navigator, since they
// outlive the screen that started them.
class SalesController : public Controller
{
    Q_OBJECT

public:
    static std::shared_ptr<SalesController> create();

    // Records the sale: the id the server gave it, or none when it was not
    // recorded (the failure is logged).
    QCoro::Task<std::optional<qint64>> record(SaleRequest request);
    // What follows a recorded sale: true issues its fiscal document at once,
    // false offers to, none does neither.
    std::optional<bool> autoIssue() const;

    void emitNfe(qint64 saleId);
    void printCfe(Sale sale);
    void printCupom(qint64 saleId);
    // Whether the sale was cancelled (on the SAT device first, within its
    // window, then on the server); a failure is logged.
    QCoro::Task<bool> cancelSale(Sale sale, QString reason);
    // Whether the server sent the NF-e; a failure is logged.
    QCoro::Task<bool> nfeEmail(qint64 saleId, QString email);

    // The recorded sales of one day, of one salesman or of all; the users
    // offered as salesmen; one sale afresh. Each raises the request's error,
    // as every read of a controller does.
    QCoro::Task<QList<Sale>> salesOfDay(QDateTime day, std::optional<qint64> salesmanId);
    QCoro::Task<QList<Professional>> professionals();
    QCoro::Task<Sale> saleShow(qint64 saleId);
    // The unit's payment methods, in the server's order.
    QCoro::Task<QList<Payment>> paymentMethods();

signals:
    // The server has recorded the sale of record().
    void saleRecorded(qint64 saleId);

protected:
    SalesController();

private:
    std::shared_ptr<SalesController> self();
    QCoro::Task<> issue(qint64 saleId);
    QCoro::Task<> issueCfe(Sale sale, SatService &sat);
    // Holds the sale's authorised CF-e for the run and writes its file; the
    // CF-e is let go once the file is written.
    QCoro::Task<> keepAuthorisedCfe(qint64 saleId, QString xml);
    // The sale's authorised CF-e file when it belongs to the sale; one that
    // does not is set aside.
    QCoro::Task<std::optional<QString>> authorisedCfeOnDisk(qint64 saleId, Sale sale);
    QCoro::Task<> resyncCfe(Sale sale, QString xml);
    QCoro::Task<> syncAndPrint(Sale sale);
    QCoro::Task<> issueNfce(Sale sale);
    QCoro::Task<> printFiscal(Sale sale);
    QCoro::Task<> printReceipt(qint64 saleId);
    // Waits for a print job and reports its outcome by snack bar.
    static QCoro::Task<> print(QCoro::Task<> job);
    void writeFile(const QString &name, const QString &text);
    QCoro::Task<bool> cancelOnDevice(Sale &sale, const QString &reason);
    bool isSp() const;
    bool inDeviceWindow(const Sale &sale) const;

    std::optional<Company> m_company;
};
