#pragma once

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

#include "platform/fiscal_document.h"

// Front of receipt printing: has the receipt bytes built and sends them to
// the receipt printer's queue as one raw job. Made at each use; holds nothing,
// so a print goes on safely after the object that started it is gone.
class PrinterController
{
public:
    // The authorised fiscal XML (root CFe, nfeProc or NFe) as a document;
    // no value for any other root or anything that cannot be read.
    std::optional<FiscalDocument> parseXml(const QString &xml);

    // Builds the fiscal receipt for 80 mm paper and prints it; fails like
    // sendJob, or with the build's error.
    QCoro::Task<> printNFE(FiscalDocument document);

    // Builds the receipt without fiscal value from the "Cupom" XML text and
    // prints it; fails like sendJob, or with the build's error.
    QCoro::Task<> printCupomXml(QString cupomXml);

    // One job of one page with the whole receipt, then the snack bar
    // "Cupom impresso com sucesso.". Throws PrintError with the spooler's
    // text (also when the spooler refuses the document at its end), or
    // "Erro na impresão, tente novamente" when the page could not be started
    // or written.
    static void sendJob(const QByteArray &receipt);
};
