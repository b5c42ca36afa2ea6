#pragma once

#include <nlohmann/json.hpp>

#include "platform/json.h"

// The customer answers the customer-details tests share.
namespace CustomerFixtures {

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
