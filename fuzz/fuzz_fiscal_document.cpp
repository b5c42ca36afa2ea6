// A fiscal XML through the document reader into the fiscal receipt, and the
// same XML converted into the receipt without fiscal value. The reader and
// the printers refuse only with FiscalDocumentError or the converter's
// std::runtime_error; every receipt line fits the paper.

#include <QDateTime>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "services/cupom_printer.h"
#include "services/custom_printer.h"
#include "fuzz_quiet.h"
#include "receipt_columns.h"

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
    QByteArray fiscal;
    try {
        fiscal = CustomPrinter().receiptBytes(FiscalDocumentReader::read(xml), printedAt);
    } catch (const std::runtime_error &) { // FiscalDocumentError, or the converter's malformed XML
    }
    checkReceiptColumns(fiscal);

    QByteArray plain;
    try {
        plain = CupomPrinter().receiptBytes(XmlToJson::convert(xml), printedAt);
    } catch (const std::runtime_error &) {
    }
    checkReceiptColumns(plain);
    return 0;
}
