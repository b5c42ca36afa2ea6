/*
 * Converts XML text to Json in one streaming pass. convert keeps a stack of OpenElement frames. A
 * start element pushes a frame, with "_" attribute members when asked, and character data gathers
 * in the top frame's text. An end element pops the frame, turns it into a value with valueOf, and
 * files it under its parent with addMember, or under the result's single key when the stack is
 * empty. Reader errors, an empty document and excessive depth raise std::runtime_error.
 */
#include "platform/xml_to_json.h"

#include <nlohmann/json.hpp>

#include <QXmlStreamReader>

#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using ElementMember = std::pair<std::string, Json>;

// An element being read. Its members are collected here and moved into the
// Json only when it closes, so no finished subtree is copied as they grow.
struct OpenElement
{
    std::string name;
    // The members in first-appearance order: attributes first, then child elements, then "value".
    std::vector<ElementMember> members;
    // Maps each member name to its index in members, so a repeated name is found without a scan.
    std::unordered_map<std::string, std::size_t> positions;
    // All character chunks of the element, including whitespace between its children.
    QString text;
};

// The position of name among the members, added (as null) when absent.
Json &memberNamed(OpenElement &element, const std::string &name, bool *added)
{
    // emplace stores the current size as the index only for a new name. With two members, a new
    // "b" gets index 2 and a null slot is appended; an existing "b" keeps its index.
    const auto [it, inserted] = element.positions.emplace(name, element.members.size());
    if (inserted)
        element.members.emplace_back(name, Json());
    *added = inserted;
    // The reference points into the vector and is invalidated by the next insertion, so callers
    // assign through it at once.
    return element.members[it->second].second;
}

Json valueOf(OpenElement &element)
{
    // Whitespace-only text counts as no text, but text that is kept stays untrimmed.
    const bool hasText = !QStringView(element.text).trimmed().isEmpty();
    if (element.members.empty())
        return hasText ? Json(element.text.toStdString()) : Json();
    // Text beside members becomes the "value" member. If a member called "value" already exists,
    // it is overwritten rather than duplicated.
    if (hasText) {
        bool added = false;
        memberNamed(element, "value", &added) = element.text.toStdString();
    }
    Json object = Json::object();
    // Members are appended straight into the object's underlying container, with no per-key
    // lookup. positions has already made each name unique, and the collected order is kept.
    auto &list = static_cast<Json::object_t::Container &>(object.get_ref<Json::object_t &>());
    list.reserve(element.members.size());
    for (ElementMember &member : element.members)
        list.emplace_back(std::move(member.first), std::move(member.second));
    return object;
}

// The first value of a name is stored as it is. Later values turn the slot into a list:
// <a><b>1</b><b>2</b><b>3</b></a> gives "b" the values "1", then ["1","2"], then ["1","2","3"].
void addMember(OpenElement &parent, const std::string &name, Json value)
{
    bool added = false;
    Json &slot = memberNamed(parent, name, &added);
    if (added) {
        slot = std::move(value);
        return;
    }
    // Values are never lists otherwise, so a list here means a repeated name.
    if (!slot.is_array()) {
        Json list = Json::array();
        list.push_back(std::move(slot));
        slot = std::move(list);
    }
    slot.push_back(std::move(value));
}

} // namespace

// The message carries the reader's error text with its line and column.
void XmlToJson::fail(const QXmlStreamReader &reader)
{
    const QString message = QStringLiteral("XML inválido: %1 (linha %2, coluna %3)")
                                .arg(reader.errorString())
                                .arg(reader.lineNumber())
                                .arg(reader.columnNumber());
    throw std::runtime_error(message.toStdString());
}

Json XmlToJson::convert(const QString &xml, bool keepAttributes)
{
    QXmlStreamReader reader(xml);
    // With namespace processing off, names stay as written, and xmlns declarations come through as
    // ordinary attributes.
    reader.setNamespaceProcessing(false);

    std::vector<OpenElement> open;
    Json result;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // The check comes before the push, so at most kMaxDepth frames are ever open.
            if (open.size() >= kMaxDepth)
                throw std::runtime_error("XML inválido: elementos aninhados além do limite de "
                                         + std::to_string(kMaxDepth) + " níveis");
            OpenElement element;
            element.name = reader.qualifiedName().toString().toStdString();
            if (keepAttributes) {
                const auto attributes = reader.attributes();
                for (const auto &attribute : attributes) {
                    bool added = false;
                    const QString key = u'_' + attribute.qualifiedName().toString();
                    memberNamed(element, key.toStdString(), &added) = attribute.value().toString().toStdString();
                }
            }
            open.push_back(std::move(element));
            break;
        }
        case QXmlStreamReader::Characters:
            // Text outside any element is dropped.
            if (!open.empty())
                open.back().text += reader.text();
            break;
        case QXmlStreamReader::EndElement: {
            // The reader reports only end elements it has matched to a start, so the stack is not
            // empty here.
            OpenElement element = std::move(open.back());
            open.pop_back();
            Json value = valueOf(element);
            // The root has closed. Its name becomes the one key of the result.
            if (open.empty()) {
                result = Json::object();
                result.emplace(std::move(element.name), std::move(value));
            } else {
                addMember(open.back(), element.name, std::move(value));
            }
            break;
        }
        default:
            break;
        }
    }
    if (reader.hasError())
        fail(reader);
    // A text with no element at all ends with result still null.
    if (result.is_null())
        throw std::runtime_error("XML inválido: documento sem elemento raiz");
    return result;
}
