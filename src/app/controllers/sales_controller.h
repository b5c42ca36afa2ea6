#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "app/controllers/controller.h"
#include "app/models/company.h"
#include "app/models/sale.h"

class SaleRequest;
class SatService;

// Records a paid sale and drives what follows a recorded sale: its fiscal
// document (a CF-e on the SAT device in SP, an NFC-e from the server
// elsewhere), the fiscal files, the receipts, cancellation and the NF-e
// e-mail. Every action returns at once and reports by itself through the
// main window's navigator, since it outlives the screen that started it.
class SalesController : public Controller
{
    Q_OBJECT

public:
    static std::shared_ptr<SalesController> create();

    // Records the sale. Does nothing while an action of this controller
    // runs (isLoading()).
    void create(SaleRequest request);

    void emitNfe(qint64 saleId);
    void printCfe(Sale sale);
    void printCupom(qint64 saleId);
    void cancelSale(Sale sale, QString reason);
    void nfeEmail(qint64 saleId, QString email);

    // The recorded sales of one day, of one salesman or of all; the users
    // offered as salesmen; one sale afresh. Each raises the request's error,
    // as every read of a controller does.
    QCoro::Task<QList<Sale>> salesOfDay(QDateTime day, std::optional<qint64> salesmanId);
    QCoro::Task<QList<Professional>> professionals();
    QCoro::Task<Sale> saleShow(qint64 saleId);

signals:
    // The server has recorded the sale of create().
    void saleRecorded(qint64 saleId);

protected:
    SalesController();

private:
    std::shared_ptr<SalesController> self();
    QCoro::Task<> record(SaleRequest request);
    void showRecorded(qint64 saleId);
    QCoro::Task<> issue(qint64 saleId);
    QCoro::Task<> issueCfe(Sale sale, SatService &sat);
    QCoro::Task<> resyncCfe(qint64 saleId);
    QCoro::Task<> syncAndPrint(Sale sale);
    QCoro::Task<> issueNfce(Sale sale);
    QCoro::Task<> printFiscal(Sale sale);
    QCoro::Task<> printReceipt(qint64 saleId);
    // Waits for a print job and reports its outcome by snack bar.
    static QCoro::Task<> print(QCoro::Task<> job);
    void writeFile(const QString &name, const QString &text);
    QCoro::Task<> cancel(Sale sale, QString reason);
    QCoro::Task<bool> cancelOnDevice(Sale &sale, const QString &reason);
    QCoro::Task<> sendEmail(qint64 saleId, QString email);
    bool isSp() const;
    bool inDeviceWindow(const Sale &sale) const;

    std::optional<Company> m_company;
};
