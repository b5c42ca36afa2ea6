// A fiscal XML through the document reader into the fiscal receipt, and the
// same XML converted into the receipt without fiscal value.

#include <QDateTime>

#include <cstddef>
#include <cstdint>
#include <exception>

#include "services/cupom_printer.h"
#include "services/custom_printer.h"
#include "fuzz_quiet.h"

#include <nlohmann/json.hpp>
#include "platform/fiscal_document_reader.h"
#include "platform/xml_to_json.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QDateTime printedAt(QDate(2026, 3, 4), QTime(5, 6, 7));
    const QString xml = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const FiscalDocument document = FiscalDocumentReader::read(xml);
        CustomPrinter().receiptBytes(document, printedAt);
    } catch (const std::exception &) {
    }
    try {
        CupomPrinter().receiptBytes(XmlToJson::convert(xml), printedAt);
    } catch (const std::exception &) {
    }
    return 0;
}
