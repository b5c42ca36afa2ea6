#pragma once

#include <QByteArray>

// Front of receipt printing: has the receipt bytes built and sends them to
// the receipt printer's queue as one raw job. Made at each use; holds nothing.
class PrinterController
{
public:
    // One job of one page with the whole receipt. Throws PrintError with the
    // spooler's text, or "Erro na impresão, tente novamente" when the page
    // could not be started or written.
    void sendJob(const QByteArray &receipt);
};
