/*
 * Builds a Json from a stream of parse events without copying finished values. open pushes an
 * OpenContainer for each list or object, and key stores the name the next value takes. add puts a
 * scalar, or a container that has just closed, into the innermost open one, and close turns the
 * innermost container into a Json and adds it to its parent. A value added with nothing open
 * becomes the result. parse_error and a too-deep open record a failure and return false, which
 * stops the parse.
 */
#include "platform/json_document_builder.h"

#include <type_traits>
#include <unordered_map>
#include <utility>

namespace {

using Member = std::pair<std::string, Json>;
using MemberList = Json::object_t::Container;

// Objects this small are searched for a repeated key one by one.
constexpr std::size_t kLinearSearchLimit = 16;

// Vectors of Json move their elements rather than copy them when they grow only if these moves
// cannot throw.
static_assert(std::is_nothrow_move_constructible_v<Json>);

} // namespace

// A list or object being read: its values are collected here and moved into
// the Json only when it closes, so no finished subtree is ever copied.
struct JsonDocumentBuilder::OpenContainer
{
    bool isObject = false;
    std::vector<Json> items;
    std::vector<Member> members;
    // Maps each key to its position in members; it stays empty until the object reaches
    // kLinearSearchLimit members.
    std::unordered_map<std::string, std::size_t> index;
    std::string pendingKey;

    void add(Json value)
    {
        if (!isObject) {
            items.push_back(std::move(value));
            return;
        }
        // A repeated key keeps its first position and takes the later value: {"a":1,"b":2,"a":3}
        // ends as a:3, b:2.
        if (const Member *existing = find(pendingKey)) {
            const auto position = std::size_t(existing - members.data());
            members[position].second = std::move(value);
            return;
        }
        if (members.size() >= kLinearSearchLimit) {
            // At the limit the index is filled once with every member so far, then kept up to date
            // for each new key.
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

JsonDocumentBuilder::JsonDocumentBuilder(std::size_t baseDepth)
    : m_baseDepth(baseDepth)
{
}

JsonDocumentBuilder::~JsonDocumentBuilder() = default;

bool JsonDocumentBuilder::key(string_t &value)
{
    // Expects an object to be open; the next add consumes the key.
    m_open.back()->pendingKey = std::move(value);
    return true;
}

bool JsonDocumentBuilder::parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &)
{
    m_failure = JsonParse::Failure::Syntax;
    return false;
}

bool JsonDocumentBuilder::open(bool isObject)
{
    // Containers opened before this builder count through baseDepth: a new one is refused once
    // baseDepth plus the containers already open reaches kMaxDepth.
    if (m_baseDepth + m_open.size() >= JsonParse::kMaxDepth) {
        m_failure = JsonParse::Failure::TooDeep;
        return false;
    }
    auto container = std::make_unique<OpenContainer>();
    container->isObject = isObject;
    m_open.push_back(std::move(container));
    return true;
}

bool JsonDocumentBuilder::close()
{
    Json value = m_open.back()->close();
    m_open.pop_back();
    return add(std::move(value));
}

bool JsonDocumentBuilder::add(Json value)
{
    if (m_open.empty())
        m_result = std::move(value);
    else
        m_open.back()->add(std::move(value));
    return true;
}
