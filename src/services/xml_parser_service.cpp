/*
 * Turns a tree of JSON element nodes into one line of XML text by recursive descent. write()
 * dispatches on the value's kind: objects become elements, arrays are written member by member,
 * and other values become escaped text. Scalars reach the text through textForm(), which fixes how
 * numbers and null are spelled. A byte-level escaper drops characters that XML forbids. The node
 * builders at the end make objects with the keys that writeElement() looks up.
 */
#include "services/xml_parser_service.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

std::string realText(double value)
{
    // Fixed notation of the largest double needs 309 digits, and the smallest subnormal a little
    // over 320 characters, so 400 bytes hold any finite value.
    char buffer[400];
    // With no precision given, to_chars writes the shortest fixed text that reads back as the same
    // double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return Json(value).dump();
    std::string text(buffer, result.ptr);
    // A whole number such as 150 comes out as "150" and becomes "150.0", while 12.5 stays as it
    // is. "inf" and "nan" get no suffix.
    if (std::isfinite(value) && text.find('.') == std::string::npos)
        text += ".0";
    return text;
}

std::string textForm(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::string:
        return value.get_ref<const std::string &>();
    case Json::value_t::number_float:
        return realText(value.get<double>());
    case Json::value_t::null:
        return "null";
    default:
        // Integers, booleans, objects and arrays use their JSON text, so true is written as "true"
        // and 42 as "42".
        return value.dump();
    }
}

// True for the three-byte UTF-8 forms of U+FFFE and U+FFFF.
bool isNonCharacter(std::string_view text, std::size_t i)
{
    // The bounds check comes first, so a lead byte in the last two positions of the text is never
    // read past.
    return i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xEF
           && static_cast<unsigned char>(text[i + 1]) == 0xBF
           && (static_cast<unsigned char>(text[i + 2]) == 0xBE || static_cast<unsigned char>(text[i + 2]) == 0xBF);
}

void appendEscaped(std::string &out, std::string_view text, bool inAttribute)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '&': out += "&amp;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        case '"':
            // Double quotes are escaped only in attributes, where the value is delimited by them.
            out += inAttribute ? "&quot;" : "\"";
            continue;
        default:
            break;
        }
        const auto byte = static_cast<unsigned char>(c);
        // The byte is compared unsigned, so the bytes of multi-byte UTF-8 sequences (0x80 and up)
        // pass through untouched; only control bytes are dropped.
        if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r')
            continue;
        if (isNonCharacter(text, i)) {
            // Skips the two continuation bytes; the loop's own increment skips the lead byte.
            i += 2;
            continue;
        }
        out += c;
    }
}

void appendAttrs(std::string &out, const Json &attrs)
{
    if (!attrs.is_object())
        return;
    for (const auto &[key, value] : attrs.items()) {
        out += ' ';
        out += key;
        out += "=\"";
        appendEscaped(out, textForm(value), true);
        out += '"';
    }
}

void write(std::string &out, const Json &value);

void writeElement(std::string &out, const Json &node)
{
    const auto nameIt = node.find("name");
    // A node without "name" is still written, as the element "null".
    const std::string name = nameIt == node.end() ? "null" : textForm(*nameIt);
    out += '<';
    out += name;
    if (const auto attrs = node.find("attrs"); attrs != node.end())
        appendAttrs(out, *attrs);
    out += '>';
    const auto text = node.find("text");
    // A null "text" does not count as text, so such a node falls back to its "children".
    if (text != node.end() && !text->is_null()) {
        appendEscaped(out, textForm(*text), false);
    } else if (const auto children = node.find("children"); children != node.end()) {
        write(out, *children);
    }
    out += "</";
    out += name;
    out += '>';
}

void write(std::string &out, const Json &value)
{
    if (value.is_object()) {
        writeElement(out, value);
    } else if (value.is_array()) {
        for (const auto &member : value)
            write(out, member);
    } else if (!value.is_null()) {
        appendEscaped(out, textForm(value), false);
    }
}

} // namespace

QString XmlParserService::hashToXmlString(const Json &value)
{
    std::string out;
    // Space for a typical document is set aside up front to avoid early regrowth of the buffer.
    out.reserve(1024);
    write(out, value);
    return QString::fromStdString(out);
}

QString XmlParserService::parseAttrs(const Json &value)
{
    std::string out;
    appendAttrs(out, value);
    return QString::fromStdString(out);
}

Json XmlParserService::leaf(const char *name, Json text)
{
    return Json{{"name", name}, {"text", std::move(text)}};
}

Json XmlParserService::node(const char *name, Json children)
{
    return Json{{"name", name}, {"children", std::move(children)}};
}

Json XmlParserService::node(const char *name, Json attrs, Json children)
{
    return Json{{"name", name}, {"attrs", std::move(attrs)}, {"children", std::move(children)}};
}

Json XmlParserService::emptyNode(const char *name)
{
    return Json{{"name", name}};
}
