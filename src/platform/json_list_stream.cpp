#include "platform/json_list_stream.h"
#include <nlohmann/json.hpp>
// simdjson's library is built with its threads on, and its header must agree
// (the library is linked without its definitions, which would set the
// precompiled headers apart).
#ifndef SIMDJSON_THREADS_ENABLED
#define SIMDJSON_THREADS_ENABLED 1
#endif
#include <simdjson.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <deque>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <system_error>
#include <utility>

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

    // For a reading that builds the elements itself: whether the value that
    // starts now is an element, the containers open around it, and its handover.
    bool nextIsElement() const
    {
        int level = 0;
        return !m_builder && placeOfNext(level) == Place::Element;
    }
    std::size_t depth() const { return m_frames.size(); }
    void element(Json &&value) { m_element(std::move(value)); }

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

namespace ondemand = simdjson::ondemand;

static_assert(JsonListStream::kPadding == simdjson::SIMDJSON_PADDING);

// Feeds the handler the events nlohmann's SAX parser would give for the text,
// from simdjson's On-Demand reading. False as soon as simdjson finds a fault,
// a number is not one by JSON's grammar or the handler stops: the text is then
// read again by nlohmann's parser, whose answer holds.
template<typename Handler>
class ListStreamSimdWalk
{
public:
    ListStreamSimdWalk(Handler &handler, std::string_view text)
        : m_handler(handler)
        , m_textEnd(text.data() + text.size())
    {
    }

    bool document(ondemand::document &document)
    {
        ondemand::json_type type {};
        if (document.type().get(type))
            return false;
        if (type == ondemand::json_type::object) {
            ondemand::object object;
            if (document.get_object().get(object) || !readObject(object))
                return false;
        } else if (type == ondemand::json_type::array) {
            ondemand::array array;
            if (document.get_array().get(array) || !readArray(array))
                return false;
        } else {
            // A lone scalar is short: nlohmann's reading reads it.
            return false;
        }
        // Nothing may follow the document.
        const char *location = nullptr;
        return document.current_location().get(location) == simdjson::OUT_OF_BOUNDS;
    }

private:
    using Member = std::pair<std::string, Json>;
    using MemberList = Json::object_t::Container;
    // Objects up to this size are searched for a repeated key one by one.
    static constexpr std::size_t kLinearSearchLimit = 32;

    // A value around the list or on the way to it: its events go to the handler.
    bool readValue(ondemand::value value)
    {
        if (m_handler.nextIsElement()) {
            Json element;
            if (!build(value, m_handler.depth(), element))
                return false;
            m_handler.element(std::move(element));
            return true;
        }
        ondemand::json_type type {};
        if (value.type().get(type))
            return false;
        switch (type) {
        case ondemand::json_type::object: {
            ondemand::object object;
            return !value.get_object().get(object) && readObject(object);
        }
        case ondemand::json_type::array: {
            ondemand::array array;
            return !value.get_array().get(array) && readArray(array);
        }
        case ondemand::json_type::string: {
            std::string_view view;
            if (value.get_string().get(view))
                return false;
            std::string text(view);
            return m_handler.string(text);
        }
        case ondemand::json_type::number: {
            Json number;
            double consumed = 0;
            if (!readNumber(value.raw_json_token(), number) || value.get_double().get(consumed))
                return false;
            if (number.is_number_unsigned())
                return m_handler.number_unsigned(number.get<Json::number_unsigned_t>());
            if (number.is_number_integer())
                return m_handler.number_integer(number.get<Json::number_integer_t>());
            return m_handler.number_float(number.get<Json::number_float_t>(), m_noText);
        }
        case ondemand::json_type::boolean: {
            bool truth = false;
            return !value.get_bool().get(truth) && m_handler.boolean(truth);
        }
        case ondemand::json_type::null: {
            bool isNull = false;
            return !value.is_null().get(isNull) && isNull && m_handler.null();
        }
        }
        return false;
    }

    bool readObject(ondemand::object &object)
    {
        if (!m_handler.start_object(std::size_t(-1)))
            return false;
        for (auto member : object) {
            ondemand::field field;
            if (std::move(member).get(field))
                return false;
            std::string_view view;
            if (field.unescaped_key().get(view))
                return false;
            std::string key(view);
            if (!m_handler.key(key) || !readValue(field.value()))
                return false;
        }
        return m_handler.end_object();
    }

    bool readArray(ondemand::array &array)
    {
        if (!m_handler.start_array(std::size_t(-1)))
            return false;
        for (auto item : array) {
            ondemand::value value;
            if (std::move(item).get(value) || !readValue(value))
                return false;
        }
        return m_handler.end_array();
    }

    // Builds an element as JsonDocumentBuilder builds one, `depth` containers
    // open around it: a key repeated in an object keeps its first place and
    // its last value, and a container past JsonParse::kMaxDepth stops the walk.
    bool build(ondemand::value value, std::size_t depth, Json &out)
    {
        ondemand::json_type type {};
        if (value.type().get(type))
            return false;
        switch (type) {
        case ondemand::json_type::object: {
            ondemand::object object;
            return depth < JsonParse::kMaxDepth && !value.get_object().get(object) && buildObject(object, depth, out);
        }
        case ondemand::json_type::array: {
            ondemand::array array;
            return depth < JsonParse::kMaxDepth && !value.get_array().get(array) && buildArray(array, depth, out);
        }
        case ondemand::json_type::string: {
            // A value must be consumed: one left unread is skipped unchecked.
            std::string_view view;
            ondemand::raw_json_string raw;
            if (unescapedToken(value.raw_json_token(), view) ? value.get_raw_json_string().get(raw)
                                                               : value.get_string().get(view))
                return false;
            out = std::string(view);
            return true;
        }
        case ondemand::json_type::number: {
            double consumed = 0;
            return readNumber(value.raw_json_token(), out) && !value.get_double().get(consumed);
        }
        case ondemand::json_type::boolean: {
            bool truth = false;
            if (value.get_bool().get(truth))
                return false;
            out = truth;
            return true;
        }
        case ondemand::json_type::null: {
            bool isNull = false;
            if (value.is_null().get(isNull) || !isNull)
                return false;
            out = nullptr;
            return true;
        }
        }
        return false;
    }

    // The members and items of the containers being built, one list a depth,
    // kept from one element to the next so that they seldom grow.
    template<typename List>
    static List &scratchAt(std::deque<List> &lists, std::size_t depth)
    {
        while (lists.size() <= depth)
            lists.emplace_back();
        return lists[depth];
    }

    bool buildObject(ondemand::object &object, std::size_t depth, Json &out)
    {
        std::vector<Member> &members = scratchAt(m_members, depth);
        std::vector<std::string_view> &keys = scratchAt(m_keys, depth);
        std::unordered_map<std::string_view, std::size_t> &index = scratchAt(m_indexes, depth);
        members.clear();
        keys.clear();
        index.clear();
        for (auto member : object) {
            ondemand::field field;
            if (std::move(member).get(field))
                return false;
            // The key stays in the text, or, unescaped, in the parser's buffer until the next document.
            std::string_view key = unescapedKey(field);
            if (!key.data() && field.unescaped_key().get(key))
                return false;
            Json item;
            if (!build(field.value(), depth + 1, item))
                return false;
            std::size_t position = keys.size();
            if (keys.size() < kLinearSearchLimit) {
                for (std::size_t i = 0; i < keys.size(); ++i) {
                    if (keys[i] == key) {
                        position = i;
                        break;
                    }
                }
            } else {
                if (index.empty()) {
                    for (std::size_t i = 0; i < keys.size(); ++i)
                        index.emplace(keys[i], i);
                }
                position = index.emplace(key, keys.size()).first->second;
            }
            if (position < keys.size()) {
                members[position].second = std::move(item);
                continue;
            }
            keys.push_back(key);
            members.emplace_back(std::string(key), std::move(item));
        }
        out = Json::object();
        // The exact size is reserved first: the list never grows, so never copies.
        auto &list = static_cast<MemberList &>(out.get_ref<Json::object_t &>());
        list.reserve(members.size());
        for (Member &member : members)
            list.emplace_back(std::move(member.first), std::move(member.second));
        members.clear();
        return true;
    }

    bool buildArray(ondemand::array &array, std::size_t depth, Json &out)
    {
        std::vector<Json> &items = scratchAt(m_items, depth);
        items.clear();
        for (auto item : array) {
            ondemand::value value;
            Json built;
            if (std::move(item).get(value) || !build(value, depth + 1, built))
                return false;
            items.push_back(std::move(built));
        }
        out = Json::array();
        auto &list = out.get_ref<Json::array_t &>();
        list.reserve(items.size());
        std::move(items.begin(), items.end(), std::back_inserter(list));
        items.clear();
        return true;
    }

    // A text without escapes is read where it stands in the body, neither copied
    // into the parser's buffer nor looked at again: simdjson has checked its
    // characters over the whole body already.
    static bool unescapedToken(std::string_view token, std::string_view &text)
    {
        while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n'
                                  || token.back() == '\r'))
            token.remove_suffix(1);
        if (token.size() < 2 || token.front() != '"' || token.back() != '"')
            return false;
        const std::string_view inner = token.substr(1, token.size() - 2);
        for (const char c : inner) {
            if (c == '\\' || c == '"')
                return false;
        }
        text = inner;
        return true;
    }

    // A key without escapes where it stands in the body; a null view otherwise.
    std::string_view unescapedKey(ondemand::field &field) const
    {
        const char *start = field.key().raw();
        const void *quote = std::memchr(start, '"', std::size_t(m_textEnd - start));
        if (!quote)
            return {};
        const std::string_view key(start, std::size_t(static_cast<const char *>(quote) - start));
        return key.find('\\') == std::string_view::npos ? key : std::string_view();
    }

    // A number as nlohmann reads one: an integer that fits as a signed (with a
    // minus) or unsigned integer, anything else as a real.
    static bool readNumber(std::string_view token, Json &out)
    {
        while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n'
                                  || token.back() == '\r'))
            token.remove_suffix(1);
        bool real = false;
        if (!followsNumberGrammar(token, real))
            return false;
        const char *first = token.data();
        const char *last = token.data() + token.size();
        if (!real) {
            if (token.front() == '-') {
                Json::number_integer_t integer = 0;
                const auto [end, error] = std::from_chars(first, last, integer);
                if (error == std::errc() && end == last) {
                    out = integer;
                    return true;
                }
            } else {
                Json::number_unsigned_t integer = 0;
                const auto [end, error] = std::from_chars(first, last, integer);
                if (error == std::errc() && end == last) {
                    out = integer;
                    return true;
                }
            }
        }
        Json::number_float_t number = 0;
        const auto [end, error] = std::from_chars(first, last, number);
        // Out of a double's range: nlohmann's reading says what it becomes.
        if (error != std::errc() || end != last)
            return false;
        out = number;
        return true;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    static bool followsNumberGrammar(std::string_view token, bool &real)
    {
        std::size_t i = 0;
        const std::size_t size = token.size();
        const auto digits = [&] {
            const std::size_t start = i;
            while (i < size && isDigit(token[i]))
                ++i;
            return i > start;
        };
        if (i < size && token[i] == '-')
            ++i;
        if (i < size && token[i] == '0')
            ++i;
        else if (!digits())
            return false;
        if (i < size && token[i] == '.') {
            ++i;
            real = true;
            if (!digits())
                return false;
        }
        if (i < size && (token[i] == 'e' || token[i] == 'E')) {
            ++i;
            real = true;
            if (i < size && (token[i] == '+' || token[i] == '-'))
                ++i;
            if (!digits())
                return false;
        }
        return i == size;
    }

    Handler &m_handler;
    const char *m_textEnd;
    const std::string m_noText;
    std::deque<std::vector<Member>> m_members;
    std::deque<std::vector<std::string_view>> m_keys;
    std::deque<std::unordered_map<std::string_view, std::size_t>> m_indexes;
    std::deque<std::vector<Json>> m_items;
};

} // namespace

JsonListStream::Result JsonListStream::read(std::string_view text, const std::vector<std::string> &keys,
                                            const Restart &restart, const Element &element)
{
    return read(text, text.size(), keys, restart, element);
}

JsonListStream::Result JsonListStream::read(std::string_view text, std::size_t readable,
                                            const std::vector<std::string> &keys, const Restart &restart,
                                            const Element &element)
{
    std::optional<simdjson::padded_string> copy;
    simdjson::padded_string_view padded(text.data(), text.size(), readable);
    if (readable < text.size() + kPadding) {
        copy.emplace(text.data(), text.size());
        padded = simdjson::padded_string_view(*copy);
    }
    {
        // The handler stops at JsonParse::kMaxDepth, before the parser's own limit.
        ondemand::parser parser;
        ondemand::document document;
        ListStreamHandler handler(keys, restart, element);
        ListStreamSimdWalk<ListStreamHandler> walk(handler, padded);
        if (!parser.iterate(padded).get(document) && walk.document(document)
            && handler.failure() == JsonParse::Failure::None)
            return handler.result();
    }
    return readExactly(text, keys, restart, element);
}

JsonListStream::Result JsonListStream::readExactly(std::string_view text, const std::vector<std::string> &keys,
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
