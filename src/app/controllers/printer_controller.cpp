#include "app/controllers/printer_controller.h"

#include "app/routes/navigator.h"
#include "app/widgets/cupom_printer.h"
#include "platform/native_arena.h"
#include "platform/settings.h"
#include "services/print_error.h"
#include "services/raw_printer.h"

QCoro::Task<> PrinterController::printCustomLayout(Json map)
{
    const QByteArray receipt = co_await CupomPrinter().buildReceipt(std::move(map));
    sendJob(receipt);
}

void PrinterController::sendJob(const QByteArray &receipt)
{
    {
        NativeArena arena; // released when the job ends, however it ends
        RawPrinter printer(Settings::instance().printerQueue, arena);
        if (!printer.printLines({ receipt }))
            throw PrintError(QStringLiteral("Erro na impresão, tente novamente"));
    }
    if (Navigator *navigator = Navigator::instance())
        navigator->showSnackBar(QStringLiteral("Cupom impresso com sucesso."));
}
