// A server answer: the request frame's decoding, its key-path readings, the
// reading of an error answer, and every list parser of the records.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <cstdint>
#include <functional>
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
#include "fuzz_quiet.h"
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
