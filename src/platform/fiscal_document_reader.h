#pragma once

#include "platform/fiscal_document.h"
#include "platform/json.h"

#include <QString>

// Reads an authorised fiscal XML: a CF-e SAT (root CFe) or an NF-e / NFC-e
// (root nfeProc, or NFe without its authorisation). Anything else, and a document
// missing what its receipt needs, throws FiscalDocumentError; malformed XML throws
// the converter's std::runtime_error.
class FiscalDocumentReader
{
public:
    static FiscalDocument read(const QString &xml);
    // The same from the XML converted with its attributes kept ("_" + name).
    static FiscalDocument fromJson(const Json &converted);
};
