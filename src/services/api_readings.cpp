/*
 * Turns an endpoint's reading into a result, and builds the request an endpoint call takes: a path
 * value with a body, with a query, or an id alone.
 */
#include "services/api_readings.h"

#include "app/models/check_cashier.h"

namespace ApiReadings {

bool confirmed(const ApiReading &)
{
    return true;
}

Json object(const ApiReading &reading)
{
    return ApiFrame::objectAt(reading.answer, reading.value, {});
}

QList<CheckCashier> openRegister(const ApiReading &reading)
{
    // A null value stands for no open register and becomes the record of id -1.
    const Json value = reading.value.is_null() ? Json{{"id", -1}} : reading.value;
    if (!value.is_object())
        throw ApiFrame::shape(reading.answer, QStringLiteral("no object where an object is read"));
    return {CheckCashier::fromJson(value)};
}

ApiRequest withBody(Json body, QString pathValue)
{
    return ApiRequest{std::move(pathValue), QString(), std::move(body)};
}

ApiRequest withQuery(const RequestText::Query &pairs, QString pathValue)
{
    return ApiRequest{std::move(pathValue), RequestText::query(pairs), std::nullopt};
}

ApiRequest forId(qint64 id)
{
    return ApiRequest{QString::number(id), QString(), std::nullopt};
}

} // namespace ApiReadings
