#pragma once

#include "platform/fiscal_document.h"

#include <QString>

// Reads an authorised fiscal XML: a CF-e SAT (root CFe) or an NF-e / NFC-e
// (root nfeProc, or NFe without its authorisation). Anything else, and a document
// missing what its receipt needs, throws FiscalDocumentError; malformed XML throws
// the converter's std::runtime_error. The XML is read in one pass straight into
// the document (FiscalXmlScanner).
class FiscalDocumentReader
{
public:
    static FiscalDocument read(const QString &xml);
};
