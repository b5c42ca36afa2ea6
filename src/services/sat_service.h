#pragma once

#include <QString>

#include <memory>

#include "app/models/company.h"
#include "app/models/sale.h"
#include "app/models/sat_reply.h"
#include "platform/json.h"

class NativeLibrary;

// Drives the unit's SAT device through the vendor library of its model,
// "SAT_" + model + ".dll" (".so" on Linux) in the production or the test
// folder under the working directory, chosen by the stored company's env id.
// Replies are maps of the named "|"-separated fields, in reply order.
// Failures are std::runtime_error with a message for the operator.
class SatService
{
public:
    // Reads the stored company and opens the library; fails with
    // "O arquivo <path> não foi encontrado" when the model names no library
    // file of the folder or the file cannot be loaded.
    explicit SatService(const QString &satModel);

    Json enviarDados(const QString &activationCode, const QString &saleXml);
    // enviarDados's reply, read.
    SatReply sendSale(const QString &activationCode, const QString &saleXml);
    // Cancels the sale on the device; the reply gets "xml", the decoded
    // cancellation CF-e, only when the device answered "07000" with a
    // cancellation CF-e that reads as one.
    Json CancelarUltimaVenda(const Sale &sale);

    // Names the fields of a reply by position, without the line breaks
    // around them; extra fields are left out.
    static Json parseReply(const QString &reply);

    int sessionNumber() const { return m_sessionNumber; }
    QString libraryPath() const { return m_libraryPath; }

private:
    static int drawSessionNumber();
    void *function(const char *name) const;

    QString m_satModel;
    int m_sessionNumber = 0;
    QString m_libraryPath;
    std::shared_ptr<NativeLibrary> m_library;
    Company m_company;
};
