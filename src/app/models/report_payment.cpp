/*
 * Reads one report amount from a bare JSON element rather than a map, so no requireMap check
 * applies.
 */
#include "app/models/report_payment.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"
#include "platform/decimal_text.h"

#include <cmath>

ReportPayment ReportPayment::fromJson(const Json &value)
{
    ReportPayment payment;
    if (value.is_string()) {
        // A text goes through DecimalText::parse, and its result becomes the amount directly.
        payment.amount = DecimalText::parse(value.get_ref<const std::string &>());
    } else if (value.is_number()) {
        const double number = value.get<double>();
        // A non-finite number leaves the amount empty instead of failing.
        if (std::isfinite(number))
            payment.amount = number;
    }
    return payment;
}

QList<ReportPayment> reportPaymentsFromJsonArray(const Json &list)
{
    return JsonReader::listOf<ReportPayment>(list);
}
