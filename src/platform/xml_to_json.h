#pragma once

#include <QString>

#include <cstddef>

#include "platform/json.h"

class QXmlStreamReader;

// Reads an XML document into JSON. The result is an object whose one key is
// the root element's name. Each element becomes a key of its parent's object:
// - an element with neither child elements nor text is null;
// - an element with text only is that text, unchanged (never a number);
// - an element with child elements is an object of its children;
// - a name that repeats under one parent holds a list of the values, in order.
// Whitespace between child elements, and text made of whitespace only, is
// ignored. CDATA counts as text.
//
// With keepAttributes, an element that has attributes is always an object:
// each attribute is the key "_" + its name (namespace declarations included,
// e.g. "_xmlns"), and its text, if any, is the key "value". So
// <vItem moeda="BRL">1.00</vItem> reads as {"_moeda": "BRL", "value": "1.00"}.
// Without keepAttributes attributes are dropped.
//
// Names are the qualified names as written ("ds:Signature"); no namespace
// resolution takes place. Malformed XML, and elements nested deeper than
// kMaxDepth, throw std::runtime_error.
class XmlToJson
{
public:
    static constexpr std::size_t kMaxDepth = 256;

    static Json convert(const QString &xml, bool keepAttributes = false);
    // Throws the std::runtime_error of the malformed XML reader stopped at.
    [[noreturn]] static void fail(const QXmlStreamReader &reader);
};
