#include "app/controllers/printer_controller.h"

#include "platform/native_arena.h"
#include "platform/settings.h"
#include "services/print_error.h"
#include "services/raw_printer.h"

void PrinterController::sendJob(const QByteArray &receipt)
{
    NativeArena arena; // released when the job ends, however it ends
    RawPrinter printer(Settings::instance().printerQueue, arena);
    if (!printer.printLines({ receipt }))
        throw PrintError(QStringLiteral("Erro na impresão, tente novamente"));
}
