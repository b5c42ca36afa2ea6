#pragma once

#include "platform/fiscal_xml_fields.h"

#include <QString>

// Reads the fields of an authorised fiscal XML in one pass, without building
// any tree of the document: each element's place (its group under the root)
// says which field its text fills. Names are the qualified names as written.
// Malformed XML, and elements nested deeper than XmlToJson::kMaxDepth, throw
// std::runtime_error with the converter's messages.
class FiscalXmlScanner
{
public:
    static FiscalXmlFields scan(const QString &xml);
};
