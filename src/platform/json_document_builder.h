#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/json_parse.h"

// Builds one JSON value from the events of nlohmann's SAX parser, keeping key
// order; a key repeated in one object keeps its first place and its last
// value. Nesting beyond JsonParse::kMaxDepth, counted from `baseDepth`
// containers already open around the value, stops the parse.
class JsonDocumentBuilder
{
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit JsonDocumentBuilder(std::size_t baseDepth = 0);
    ~JsonDocumentBuilder();
    JsonDocumentBuilder(const JsonDocumentBuilder &) = delete;
    JsonDocumentBuilder &operator=(const JsonDocumentBuilder &) = delete;

    bool null() { return add(Json()); }
    bool boolean(bool value) { return add(Json(value)); }
    bool number_integer(number_integer_t value) { return add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) { return add(Json(value)); }
    bool number_float(number_float_t value, const string_t &) { return add(Json(value)); }
    bool string(string_t &value) { return add(Json(std::move(value))); }
    bool binary(binary_t &value) { return add(Json::binary(std::move(value))); }

    bool start_object(std::size_t) { return open(true); }
    bool key(string_t &value);
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(false); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &);

    JsonParse::Failure failure() const { return m_failure; }
    // True while a list or object of the value is still open.
    bool building() const { return !m_open.empty(); }
    Json takeResult() { return std::move(m_result); }

private:
    struct OpenContainer;

    bool open(bool isObject);
    bool close();
    bool add(Json value);

    std::size_t m_baseDepth;
    std::vector<std::unique_ptr<OpenContainer>> m_open;
    Json m_result;
    JsonParse::Failure m_failure = JsonParse::Failure::None;
};
