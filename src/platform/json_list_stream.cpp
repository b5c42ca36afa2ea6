#include "platform/json_list_stream.h"
#include <nlohmann/json.hpp>

#include <optional>

#include "platform/json_document_builder.h"
#include "platform/json_parse.h"

namespace {

// Follows the containers around the list and builds the list's elements one
// at a time.
class ListStreamHandler
{
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    ListStreamHandler(const std::vector<std::string> &keys, const JsonListStream::Restart &restart,
                      const JsonListStream::Element &element)
        : m_keys(keys)
        , m_restart(restart)
        , m_element(element)
    {
    }

    bool null()
    {
        return m_builder ? forward(m_builder->null()) : scalar([] { return Json(); });
    }
    bool boolean(bool value)
    {
        return m_builder ? forward(m_builder->boolean(value)) : scalar([value] { return Json(value); });
    }
    bool number_integer(number_integer_t value)
    {
        return m_builder ? forward(m_builder->number_integer(value)) : scalar([value] { return Json(value); });
    }
    bool number_unsigned(number_unsigned_t value)
    {
        return m_builder ? forward(m_builder->number_unsigned(value)) : scalar([value] { return Json(value); });
    }
    bool number_float(number_float_t value, const string_t &text)
    {
        return m_builder ? forward(m_builder->number_float(value, text)) : scalar([value] { return Json(value); });
    }
    bool string(string_t &value)
    {
        return m_builder ? forward(m_builder->string(value)) : scalar([&value] { return Json(std::move(value)); });
    }
    bool binary(binary_t &value)
    {
        return m_builder ? forward(m_builder->binary(value))
                         : scalar([&value] { return Json::binary(std::move(value)); });
    }

    bool start_object(std::size_t size) { return start(true, size); }
    bool start_array(std::size_t size) { return start(false, size); }
    bool end_object() { return m_builder ? forward(m_builder->end_object()) : leave(); }
    bool end_array() { return m_builder ? forward(m_builder->end_array()) : leave(); }

    bool key(string_t &value)
    {
        if (m_builder)
            return m_builder->key(value);
        Frame &frame = m_frames.back();
        frame.nextOnPath = frame.pathLevel >= 0 && std::size_t(frame.pathLevel) < m_keys.size()
                           && value == m_keys[std::size_t(frame.pathLevel)];
        return true;
    }

    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &)
    {
        m_failure = JsonParse::Failure::Syntax;
        return false;
    }

    JsonParse::Failure failure() const { return m_failure; }
    const JsonListStream::Result &result() const { return m_result; }

private:
    struct Frame
    {
        int pathLevel = -1;       // the key index this object of the path is matched against; -1 off the path
        bool isList = false;      // the list at the path
        bool nextOnPath = false;  // the last key read is the path's next step
    };

    // Where a value that starts now lies.
    enum class Place { Off, Path, Element };

    Place placeOfNext(int &level) const
    {
        if (m_frames.empty()) {
            level = 0;
            return Place::Path;
        }
        const Frame &frame = m_frames.back();
        if (frame.isList)
            return Place::Element;
        if (frame.pathLevel >= 0 && frame.nextOnPath) {
            level = frame.pathLevel + 1;
            return Place::Path;
        }
        return Place::Off;
    }

    // A value of the path decides afresh what the path leads to: a later
    // occurrence of a key replaces an earlier one.
    void reachPath(int level, bool isObject, bool isList)
    {
        const auto depth = std::size_t(level);
        if (depth == m_keys.size()) {
            m_result = {isList ? JsonListStream::Outcome::Listed : JsonListStream::Outcome::NoList, {}};
            if (isList)
                m_restart();
            return;
        }
        if (isObject) {
            m_result = {JsonListStream::Outcome::NoList, {}};
            return;
        }
        m_result = {JsonListStream::Outcome::NoObject,
                    std::vector<std::string>(m_keys.begin(), m_keys.begin() + std::ptrdiff_t(depth))};
    }

    template<typename Make>
    bool scalar(Make make)
    {
        int level = 0;
        switch (placeOfNext(level)) {
        case Place::Element:
            m_element(make());
            break;
        case Place::Path:
            reachPath(level, false, false);
            break;
        case Place::Off:
            break;
        }
        return true;
    }

    bool start(bool isObject, std::size_t size)
    {
        if (m_builder)
            return forward(isObject ? m_builder->start_object(size) : m_builder->start_array(size));
        int level = 0;
        const Place place = placeOfNext(level);
        if (place == Place::Element) {
            m_builder.emplace(m_frames.size());
            return forward(isObject ? m_builder->start_object(size) : m_builder->start_array(size));
        }
        if (m_frames.size() >= JsonParse::kMaxDepth) {
            m_failure = JsonParse::Failure::TooDeep;
            return false;
        }
        Frame frame;
        if (place == Place::Path) {
            const bool isList = !isObject && std::size_t(level) == m_keys.size();
            reachPath(level, isObject, isList);
            frame.isList = isList;
            if (isObject && std::size_t(level) < m_keys.size())
                frame.pathLevel = level;
        }
        m_frames.push_back(frame);
        return true;
    }

    bool leave()
    {
        m_frames.pop_back();
        return true;
    }

    // Passes the builder's answer on, and hands over the element it finished.
    bool forward(bool accepted)
    {
        if (!accepted) {
            m_failure = m_builder->failure();
            return false;
        }
        if (!m_builder->building()) {
            m_element(m_builder->takeResult());
            m_builder.reset();
        }
        return true;
    }

    const std::vector<std::string> &m_keys;
    const JsonListStream::Restart &m_restart;
    const JsonListStream::Element &m_element;
    std::vector<Frame> m_frames;
    std::optional<JsonDocumentBuilder> m_builder;
    JsonListStream::Result m_result {JsonListStream::Outcome::NoList, {}};
    JsonParse::Failure m_failure = JsonParse::Failure::None;
};

} // namespace

JsonListStream::Result JsonListStream::read(std::string_view text, const std::vector<std::string> &keys,
                                            const Restart &restart, const Element &element)
{
    ListStreamHandler handler(keys, restart, element);
    const bool parsed = Json::sax_parse(text.begin(), text.end(), &handler, nlohmann::detail::input_format_t::json,
                                        true, false);
    if (handler.failure() == JsonParse::Failure::TooDeep)
        return {Outcome::TooDeep, {}};
    if (!parsed || handler.failure() != JsonParse::Failure::None)
        return {Outcome::Syntax, {}};
    return handler.result();
}
