/*
 * Converts the company record to and from JSON under the server's snake_case keys. fromJson reads
 * each field with the shared reader, and toJson writes all sixteen fields back under the same
 * keys. An empty field is written as JSON null rather than left out, so the written map always
 * holds every key that fromJson looks for.
 */
#include "app/models/company.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

namespace {

// Gives the value's JSON form when it is present and JSON null when it is empty; it serves the
// integer and boolean fields.
template <typename T>
Json orNull(const std::optional<T> &value)
{
    return value ? Json(*value) : Json();
}

// Text is written through its UTF-8 std::string. As a non-template, this overload is chosen over
// the template for std::optional<QString>.
Json orNull(const std::optional<QString> &value)
{
    return value ? Json(value->toStdString()) : Json();
}

} // namespace

Company Company::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "Company");
    Company company;
    company.id = JsonReader::integer(map, "id");
    company.name = JsonReader::text(map, "name");
    company.envId = JsonReader::integer(map, "env_id");
    company.satSignAc = JsonReader::text(map, "sat_sign_ac");
    company.federalTaxId = JsonReader::text(map, "federal_tax_id");
    company.stateTaxId = JsonReader::text(map, "state_tax_id");
    company.printerModel = JsonReader::text(map, "printer_model");
    company.state = JsonReader::text(map, "state");
    company.cscId = JsonReader::integer(map, "csc_id");
    company.cscToken = JsonReader::text(map, "csc_token");
    company.nfeActivated = JsonReader::boolean(map, "nfe_activated");
    company.autoIssue = JsonReader::boolean(map, "auto_issue");
    company.satActivationCode = JsonReader::text(map, "sat_activation_code");
    // The sat_model, primary_color and logo_url keys fill the *Value fields, which the accessors
    // of the same names return.
    company.satModelValue = JsonReader::text(map, "sat_model");
    company.primaryColorValue = JsonReader::text(map, "primary_color");
    company.logoUrlValue = JsonReader::text(map, "logo_url");
    return company;
}

Json Company::toJson() const
{
    // Starting from an empty object makes the result a map even when every field is null.
    Json map = Json::object();
    map["id"] = orNull(id);
    map["name"] = orNull(name);
    map["env_id"] = orNull(envId);
    map["sat_sign_ac"] = orNull(satSignAc);
    map["federal_tax_id"] = orNull(federalTaxId);
    map["state_tax_id"] = orNull(stateTaxId);
    map["printer_model"] = orNull(printerModel);
    map["state"] = orNull(state);
    map["csc_id"] = orNull(cscId);
    map["csc_token"] = orNull(cscToken);
    map["nfe_activated"] = orNull(nfeActivated);
    // A boolean flag that is unset becomes null, not false, so "not given" stays distinct from
    // "off".
    map["auto_issue"] = orNull(autoIssue);
    map["sat_activation_code"] = orNull(satActivationCode);
    map["sat_model"] = orNull(satModelValue);
    map["primary_color"] = orNull(primaryColorValue);
    map["logo_url"] = orNull(logoUrlValue);
    return map;
}

QList<Company> companiesFromJsonArray(const Json &list)
{
    return JsonReader::listOf<Company>(list);
}
