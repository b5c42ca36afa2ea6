#pragma once

#include <QString>

#include "platform/json.h"

// Writes element trees as XML text. An element node is an object with the keys
// "name", "attrs" (an object, in attribute order), "text" (any value) or
// "children" (a node, a list of nodes, or any value written as text).
// "text" wins over "children". A list writes its members one after the other;
// null writes nothing; any other value writes its escaped text form.
// The output is one line, without XML declaration; an element without content
// is written as a start and an end tag. Text forms: text unchanged, integers
// in decimal, reals as the shortest text that reads back as the same real,
// with ".0" when integral (150.0, 12.5). Characters that XML does not allow
// (control characters other than tab, line feed and carriage return) are left
// out of texts and attribute values.
class XmlParserService
{
public:
    static QString hashToXmlString(const Json &value);
    // The attribute list of an element: " key=\"value\"" per entry; empty when
    // the value is not an object.
    static QString parseAttrs(const Json &value);

    // Element nodes in the key order the writer expects.
    static Json leaf(const char *name, Json text);
    static Json node(const char *name, Json children);
    static Json node(const char *name, Json attrs, Json children);
    static Json emptyNode(const char *name);
};
