// A server answer: the request frame's decoding, its key-path readings, the
// reading of an error answer, and every list parser of the records. The list
// reader's fast reading (in place and from a copy) gives what its exact
// reading and a walk of the whole document give.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/models/appointments.h"
#include "app/models/cashier.h"
#include "app/models/categories.h"
#include "app/models/channels.h"
#include "app/models/cities.h"
#include "app/models/company.h"
#include "app/models/customers.h"
#include "app/models/entries.h"
#include "app/models/entries_cashier.h"
#include "app/models/itens.h"
#include "app/models/model_error.h"
#include "app/models/mymaterial.h"
#include "app/models/position_cashier.h"
#include "app/models/product.h"
#include "app/models/professional.h"
#include "app/models/sale.h"
#include "app/models/sale_item.h"
#include "app/models/sale_payment.h"
#include "app/models/sale_per_professional.h"
#include "app/models/services.h"
#include "app/models/state.h"
#include "fuzz_check.h"
#include "fuzz_quiet.h"
#include "platform/json_list_stream.h"
#include "platform/json_parse.h"
#include "services/api_error.h"
#include "services/api_frame.h"

namespace {

template<typename Parse>
std::function<void(const Json &)> parser(Parse parse)
{
    return [parse](const Json &list) { parse(list); };
}

const std::vector<std::function<void(const Json &)>> &listParsers()
{
    static const std::vector<std::function<void(const Json &)>> parsers = {
        parser(appointementsFromJsonArray), parser(cashiersFromJsonArray), parser(categoriesFromJsonArray),
        parser(channelsFromJsonArray), parser(citiesFromJsonArray), parser(companiesFromJsonArray),
        parser(custumersFromJsonArray), parser(entriesFromJsonArray), parser(entriesCashierFromJsonArray),
        parser(itensFromJsonArray), parser(mymaterialsFromJsonArray), parser(positionFromJsonArray),
        parser(productsFromJsonArray), parser(professionalsFromJsonArray), parser(salesFromJsonArray),
        parser(saleItemsFromJsonArray), parser(salePaymentsFromJsonArray), parser(salesProfissionalFromJsonArray),
        parser(servicesFromJsonArray), parser(statesFromJsonArray),
    };
    return parsers;
}

// An answer that does not read raises ApiError, a record that does not read
// ModelError; anything else escapes as a finding.
template<typename Step>
void tolerate(Step step)
{
    try {
        step();
    } catch (const ApiError &) {
    } catch (const ModelError &) {
    }
}

// What a list reading gave: its outcome and, when it listed, the elements of
// the last list, as text (what the elements of an unlisted reading gave is dropped).
struct ListStreamReading
{
    JsonListStream::Result result;
    std::vector<std::string> elements;

    bool operator==(const ListStreamReading &other) const
    {
        return result.outcome == other.result.outcome && result.walked == other.result.walked
               && (result.outcome != JsonListStream::Outcome::Listed || elements == other.elements);
    }
};

template<typename Read>
ListStreamReading readListStream(Read read)
{
    ListStreamReading reading;
    reading.result = read([&] { reading.elements.clear(); },
                          [&](Json &&element) { reading.elements.push_back(element.dump()); });
    return reading;
}

// The reading of the parsed document, walked along the keys.
ListStreamReading readFromDocument(std::string_view text, const std::vector<std::string> &keys)
{
    ListStreamReading reading;
    JsonParse::Failure failure = JsonParse::Failure::None;
    const Json document = JsonParse::parse(text, &failure);
    if (document.is_discarded()) {
        reading.result.outcome = failure == JsonParse::Failure::TooDeep ? JsonListStream::Outcome::TooDeep
                                                                        : JsonListStream::Outcome::Syntax;
        return reading;
    }
    const Json *value = &document;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!value->is_object()) {
            reading.result = {JsonListStream::Outcome::NoObject,
                              std::vector<std::string>(keys.begin(), keys.begin() + std::ptrdiff_t(i))};
            return reading;
        }
        const auto found = value->find(keys[i]);
        if (found == value->end()) {
            reading.result.outcome = JsonListStream::Outcome::NoList;
            return reading;
        }
        value = &*found;
    }
    if (!value->is_array()) {
        reading.result.outcome = JsonListStream::Outcome::NoList;
        return reading;
    }
    reading.result.outcome = JsonListStream::Outcome::Listed;
    for (const Json &element : *value)
        reading.elements.push_back(element.dump());
    return reading;
}

// The list reader's fast reading, in place and from a copy, against its exact
// reading and against the parsed document, at the paths the answers use.
void compareListReadings(std::string_view text)
{
    // The text with the padding after it that a body read from the network has.
    std::string padded(text);
    padded.reserve(text.size() + JsonListStream::kPadding);
    const std::string_view inPlace(padded.data(), padded.size());
    static const std::vector<std::vector<std::string>> paths = {{}, {"content"}, {"content", "sales"}};
    for (const std::vector<std::string> &keys : paths) {
        const ListStreamReading exact = readListStream([&](const auto &restart, const auto &element) {
            return JsonListStream::readExactly(text, keys, restart, element);
        });
        const ListStreamReading copied = readListStream([&](const auto &restart, const auto &element) {
            return JsonListStream::read(text, keys, restart, element);
        });
        const ListStreamReading read = readListStream([&](const auto &restart, const auto &element) {
            return JsonListStream::read(inPlace, padded.capacity(), keys, restart, element);
        });
        FUZZ_CHECK(copied == exact);
        FUZZ_CHECK(read == exact);
        FUZZ_CHECK(readFromDocument(text, keys) == exact);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ApiAnswer answer;
    answer.verb = "GET";
    answer.path = QStringLiteral("/fuzz");
    answer.status = 200;
    answer.contentType = "application/json; charset=ISO-8859-1";
    answer.body = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    compareListReadings(std::string_view(reinterpret_cast<const char *>(data), size));

    for (ApiError::Kind kind : {ApiError::Kind::Messages, ApiError::Kind::Message, ApiError::Kind::Forgot})
        tolerate([&] { ApiFrame::failure(answer, kind); });

    for (ApiFrame::Decoding decoding : {ApiFrame::Decoding::Utf8, ApiFrame::Decoding::Declared}) {
        tolerate([&] {
            const Json document = ApiFrame::decode(answer, decoding);
            const Json &content = ApiFrame::at(answer, document, {"content"});
            if (content.is_object()) {
                tolerate([&] { Sale::fromJson(content); });
                tolerate([&] { Company::fromJson(content); });
            }
            if (!content.is_array())
                return;
            for (const auto &parse : listParsers())
                tolerate([&] { parse(content); });
        });
    }
    return 0;
}
