#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include "app/models/customers.h"
#include "platform/json.h"

// The customers the tests share: records, and the back office's answers.
namespace CustomerFixtures {

// Mariana Costa as a stored customer record, for the dialogs and cards that
// show one (the customer dialog's tests add the address details).
inline Customer mariana()
{
    Customer customer;
    customer.id = 5;
    customer.shortName = QStringLiteral("Mariana Costa");
    customer.federalTaxId = QStringLiteral("12345678909");
    customer.contributorType = QStringLiteral("CONTACT");
    customer.email = QStringLiteral("mariana@example.com");
    customer.phone = QStringLiteral("(11) 98765-4321");
    customer.zip = QStringLiteral("01310100");
    customer.address = QStringLiteral("Avenida Paulista");
    customer.addressNumber = QStringLiteral("1578");
    customer.cityId = 11;
    customer.stateId = 1;
    customer.channelId = 2;
    customer.birthDate = QStringLiteral("1990-05-20");
    return customer;
}

// One contact of a customer search; an empty e-mail or phone is an empty list.
inline Json contact(qint64 id, Json name, const char *taxId, const char *email, const char *phone)
{
    return Json{{"id", id},
                {"short_name", std::move(name)},
                {"federal_tax_id", taxId},
                {"emails", *email ? Json::array({{{"address", email}}}) : Json::array()},
                {"phones", *phone ? Json::array({{{"number", phone}}}) : Json::array()}};
}

// The answer of a customer search that finds contacts.
inline Json contactsFound(Json contacts)
{
    return Json{{"content", {{"contacts", std::move(contacts)}}}};
}

// One customer's details with every field the details dialog shows, and no sales.
inline Json fullDetails()
{
    return Json{{"id", 7},
                {"short_name", "Mariana Costa"},
                {"federal_tax_id", "12345678909"},
                {"emails", Json::array({{{"address", "mariana@example.com"}}, {{"address", "outro@example.com"}}})},
                {"birthdate", "1990-05-20"},
                {"phones", Json::array({{{"number", "(11) 98765-4321"}}})},
                {"address", "Avenida Paulista"},
                {"address_number", "1578"},
                {"city", {{"name", "São Paulo"}}},
                {"state", {{"full_name", "São Paulo"}}}};
}

} // namespace CustomerFixtures
