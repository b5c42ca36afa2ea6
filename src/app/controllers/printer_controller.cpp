/*
 * Turns fiscal XML into a document and builds receipt bytes with CustomPrinter or CupomPrinter.
 * The bytes go through RawPrinter to the queue named in Settings, and success is announced on the
 * main navigator's snack bar. parseXml turns reader errors into no value after logging them;
 * sendJob throws when the print fails.
 */
#include "app/controllers/printer_controller.h"

#include "app/routes/main_navigator.h"
#include "app/routes/navigator.h"
#include "platform/fiscal_document_reader.h"
#include "platform/log.h"
#include "platform/native_arena.h"
#include "platform/settings.h"
#include "services/cupom_printer.h"
#include "services/custom_printer.h"
#include "services/print_error.h"
#include "services/raw_printer.h"

std::optional<FiscalDocument> PrinterController::parseXml(const QString &xml)
{
    try {
        return FiscalDocumentReader::read(xml);
    } catch (const std::exception &e) {
        Log::warning(QStringLiteral("Documento fiscal ilegível: ") + QString::fromUtf8(e.what()));
        // The reader's message goes to the log only; callers see just the missing value.
        return std::nullopt;
    }
}

QCoro::Task<> PrinterController::printNFE(FiscalDocument document)
{
    const QByteArray receipt = co_await CustomPrinter().buildReceipt(std::move(document));
    sendJob(receipt);
}

QCoro::Task<> PrinterController::printCupomXml(QString cupomXml)
{
    const QByteArray receipt = co_await CupomPrinter().buildReceipt(std::move(cupomXml));
    sendJob(receipt);
}

void PrinterController::sendJob(const QByteArray &receipt)
{
    {
        NativeArena arena; // released when the job ends, however it ends
        // The printer and the arena live in an inner block, so both are destroyed before the snack
        // bar shows, and also when the throw leaves the block.
        RawPrinter printer(Settings::instance().printerQueue, arena);
        if (!printer.printLines({ receipt }))
            throw PrintError(QStringLiteral("Erro na impresão, tente novamente"));
    }
    // Without a main navigator the success goes unannounced; the job has printed all the same.
    if (Navigator *navigator = mainNavigator())
        navigator->showSnackBar(QStringLiteral("Cupom impresso com sucesso."));
}
