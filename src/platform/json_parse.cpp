#include "platform/json_parse.h"
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using Member = std::pair<std::string, Json>;
using MemberList = Json::object_t::Container;

// Objects this small are searched for a repeated key one by one.
constexpr std::size_t kLinearSearchLimit = 16;

// A list or object being read: its values are collected here and moved into
// the Json only when it closes, so no finished subtree is ever copied.
struct OpenContainer
{
    bool isObject = false;
    std::vector<Json> items;
    std::vector<Member> members;
    std::unordered_map<std::string, std::size_t> index;
    std::string pendingKey;

    void add(Json value)
    {
        if (!isObject) {
            items.push_back(std::move(value));
            return;
        }
        if (const Member *existing = find(pendingKey)) {
            const auto position = std::size_t(existing - members.data());
            members[position].second = std::move(value);
            return;
        }
        if (members.size() >= kLinearSearchLimit) {
            if (index.empty()) {
                for (std::size_t i = 0; i < members.size(); ++i)
                    index.emplace(members[i].first, i);
            }
            index.emplace(pendingKey, members.size());
        }
        members.emplace_back(std::move(pendingKey), std::move(value));
    }

    const Member *find(const std::string &key) const
    {
        if (!index.empty()) {
            const auto it = index.find(key);
            return it == index.end() ? nullptr : &members[it->second];
        }
        for (const Member &member : members) {
            if (member.first == key)
                return &member;
        }
        return nullptr;
    }

    Json close()
    {
        if (!isObject) {
            Json list = Json::array();
            list.get_ref<Json::array_t &>() = std::move(items);
            return list;
        }
        Json object = Json::object();
        // The exact size is reserved first: the list never grows, so never copies.
        auto &list = static_cast<MemberList &>(object.get_ref<Json::object_t &>());
        list.reserve(members.size());
        for (Member &member : members)
            list.emplace_back(std::move(member.first), std::move(member.second));
        return object;
    }
};

static_assert(std::is_nothrow_move_constructible_v<Json>);

class DocumentBuilder
{
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    bool null() { return add(Json()); }
    bool boolean(bool value) { return add(Json(value)); }
    bool number_integer(number_integer_t value) { return add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) { return add(Json(value)); }
    bool number_float(number_float_t value, const string_t &) { return add(Json(value)); }
    bool string(string_t &value) { return add(Json(std::move(value))); }
    bool binary(binary_t &value) { return add(Json::binary(std::move(value))); }

    bool start_object(std::size_t) { return open(true); }
    bool key(string_t &value)
    {
        m_open.back()->pendingKey = std::move(value);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(false); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &)
    {
        m_failure = JsonParse::Failure::Syntax;
        return false;
    }

    JsonParse::Failure failure() const { return m_failure; }
    Json takeResult() { return std::move(m_result); }

private:
    bool open(bool isObject)
    {
        if (m_open.size() >= JsonParse::kMaxDepth) {
            m_failure = JsonParse::Failure::TooDeep;
            return false;
        }
        auto container = std::make_unique<OpenContainer>();
        container->isObject = isObject;
        m_open.push_back(std::move(container));
        return true;
    }

    bool close()
    {
        Json value = m_open.back()->close();
        m_open.pop_back();
        return add(std::move(value));
    }

    bool add(Json value)
    {
        if (m_open.empty())
            m_result = std::move(value);
        else
            m_open.back()->add(std::move(value));
        return true;
    }

    std::vector<std::unique_ptr<OpenContainer>> m_open;
    Json m_result;
    JsonParse::Failure m_failure = JsonParse::Failure::None;
};

} // namespace

Json JsonParse::parse(std::string_view text, Failure *failure)
{
    DocumentBuilder builder;
    const bool parsed = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                                        true, false);
    Failure outcome = builder.failure();
    if (!parsed && outcome == Failure::None)
        outcome = Failure::Syntax;
    if (failure)
        *failure = outcome;
    if (outcome != Failure::None)
        return Json(Json::value_t::discarded);
    return builder.takeResult();
}
