// The register and customer records read from any JSON: each record from the
// document and from each element of a list, and each list reader. A reader
// may refuse only with ModelError; a list reads as its elements do, one by
// one, and is refused exactly when one of them is.

#include <QString>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/models/cashier.h"
#include "app/models/channels.h"
#include "app/models/check_cashier.h"
#include "app/models/cities.h"
#include "app/models/credit.h"
#include "app/models/customers.h"
#include "app/models/entries.h"
#include "app/models/entries_cashier.h"
#include "app/models/json_reader.h"
#include "app/models/model_error.h"
#include "app/models/position_cashier.h"
#include "app/models/position_payment.h"
#include "app/models/report_payment.h"
#include "app/models/state.h"
#include "fuzz_check.h"
#include "fuzz_quiet.h"
#include "platform/json_parse.h"

namespace {

template<typename Record>
std::optional<Record> readRecord(const Json &map)
{
    try {
        Record record = Record::fromJson(map);
        FUZZ_CHECK(Record::fromJson(map) == record);
        return record;
    } catch (const ModelError &) {
        return std::nullopt;
    }
}

template<typename Record, typename ListReader>
void readList(const Json &document, ListReader readAll)
{
    if (!document.is_array()) {
        readRecord<Record>(document);
        return;
    }
    QList<std::optional<Record>> each;
    bool refused = false;
    for (const Json &element : document) {
        each.append(readRecord<Record>(element));
        refused = refused || !each.constLast();
    }
    try {
        const QList<Record> list = readAll(document);
        FUZZ_CHECK(!refused);
        FUZZ_CHECK(list.size() == each.size());
        for (qsizetype i = 0; i < list.size(); ++i)
            FUZZ_CHECK(list.at(i) == *each.at(i));
    } catch (const ModelError &) {
        FUZZ_CHECK(refused);
    }
}

// The customer dialog shows a birth date through the shared date-time reader.
void readBirthDate(const Customer &customer)
{
    try {
        JsonReader::parseIsoDateTime(customer.birthDate, "birth_date");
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
    const Json document = JsonParse::parse(std::string_view(reinterpret_cast<const char *>(data), size));
    if (document.is_discarded())
        return 0;

    readList<Cashier>(document, cashiersFromJsonArray);
    readList<PositionCashier>(document, positionFromJsonArray);
    readList<PositionPayment>(document, positionPaymentsFromJsonArray);
    readList<EntriesCashier>(document, entriesCashierFromJsonArray);
    readList<Entries>(document, entriesFromJsonArray);
    readList<ReportPayment>(document, reportPaymentsFromJsonArray);
    readRecord<CheckCashier>(document);

    readList<Customer>(document, custumersFromJsonArray);
    readList<City>(document, citiesFromJsonArray);
    readList<Statie>(document, statesFromJsonArray);
    readList<Channel>(document, channelsFromJsonArray);
    readList<Credit>(document, creditFromJsonArray);
    if (const auto customer = readRecord<Customer>(document))
        readBirthDate(*customer);
    return 0;
}
