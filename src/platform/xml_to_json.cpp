#include "platform/xml_to_json.h"

#include <nlohmann/json.hpp>

#include <QXmlStreamReader>

#include <stdexcept>
#include <vector>

namespace {

struct OpenElement
{
    std::string name;
    Json members = Json::object();
    QString text;
    bool hasMembers = false;
};

bool isBlank(const QString &text)
{
    for (QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

Json valueOf(OpenElement &element)
{
    const bool hasText = !isBlank(element.text);
    if (!element.hasMembers)
        return hasText ? Json(element.text.toStdString()) : Json();
    if (hasText)
        element.members["value"] = element.text.toStdString();
    return std::move(element.members);
}

void addMember(OpenElement &parent, const std::string &name, Json value)
{
    parent.hasMembers = true;
    auto existing = parent.members.find(name);
    if (existing == parent.members.end()) {
        parent.members.emplace(name, std::move(value));
        return;
    }
    // Values are never lists otherwise, so a list here means a repeated name.
    if (!existing->is_array())
        *existing = Json::array({std::move(*existing)});
    existing->push_back(std::move(value));
}

[[noreturn]] void fail(const QXmlStreamReader &reader)
{
    const QString message = QStringLiteral("XML inválido: %1 (linha %2, coluna %3)")
                                .arg(reader.errorString())
                                .arg(reader.lineNumber())
                                .arg(reader.columnNumber());
    throw std::runtime_error(message.toStdString());
}

} // namespace

Json XmlToJson::convert(const QString &xml, bool keepAttributes)
{
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);

    std::vector<OpenElement> open;
    Json result;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            OpenElement element;
            element.name = reader.qualifiedName().toString().toStdString();
            if (keepAttributes) {
                const auto attributes = reader.attributes();
                for (const auto &attribute : attributes) {
                    element.members["_" + attribute.qualifiedName().toString().toStdString()]
                        = attribute.value().toString().toStdString();
                    element.hasMembers = true;
                }
            }
            open.push_back(std::move(element));
            break;
        }
        case QXmlStreamReader::Characters:
            if (!open.empty())
                open.back().text += reader.text();
            break;
        case QXmlStreamReader::EndElement: {
            OpenElement element = std::move(open.back());
            open.pop_back();
            Json value = valueOf(element);
            if (open.empty())
                result = Json::object({{element.name, std::move(value)}});
            else
                addMember(open.back(), element.name, std::move(value));
            break;
        }
        default:
            break;
        }
    }
    if (reader.hasError())
        fail(reader);
    if (result.is_null())
        throw std::runtime_error("XML inválido: documento sem elemento raiz");
    return result;
}
