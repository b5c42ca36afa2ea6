#pragma once

#include <QList>
#include <QString>
#include <QCoroTask>

#include <type_traits>

#include <nlohmann/json.hpp>

#include "app/models/model_error.h"
#include "services/api_endpoint.h"
#include "services/request_text.h"

struct CheckCashier;

// How the back-office client calls an endpoint and reads its result.
namespace ApiReadings {

// Runs a record reading; its failure becomes a Shape error of the answer.
template<typename Parse>
auto readRecords(const ApiAnswer &answer, Parse parse) -> decltype(parse())
{
    try {
        return parse();
    } catch (const ModelError &error) {
        throw ApiFrame::shape(answer, QStringLiteral("record: %1").arg(QString::fromStdString(error.what())));
    } catch (const Json::exception &error) {
        throw ApiFrame::shape(answer, QStringLiteral("record: %1").arg(QString::fromStdString(error.what())));
    }
}

// Calls the endpoint and completes with what read makes of its reading.
template<typename Read>
QCoro::Task<std::invoke_result_t<Read, const ApiReading &>> call(ApiEndpoint endpoint, ApiRequest request, Read read)
{
    const ApiReading reading = co_await ApiEndpoint::exchange(endpoint, std::move(request));
    co_return readRecords(reading.answer, [&] { return read(reading); });
}

// Readings of a result.

bool confirmed(const ApiReading &);

Json object(const ApiReading &reading);

// The records of the list at the key path.
template<typename Parse>
auto listBy(Parse parse)
{
    return [parse](const ApiReading &reading) { return parse(ApiFrame::listAt(reading.answer, reading.value, {})); };
}

// A list of one record: the object at the key path.
template<typename Parse>
auto oneBy(Parse parse)
{
    return [parse](const ApiReading &reading) { return parse(Json::array({object(reading)})); };
}

// One record: the object at the key path.
template<typename Parse>
auto recordBy(Parse parse)
{
    return [parse](const ApiReading &reading) { return parse(object(reading)); };
}

// The open register, or the record of id -1 when none is open.
QList<CheckCashier> openRegister(const ApiReading &reading);

ApiRequest withBody(Json body, QString pathValue = QString());

ApiRequest withQuery(const RequestText::Query &pairs, QString pathValue = QString());

ApiRequest forId(qint64 id);

} // namespace ApiReadings
