#pragma once

#include <QString>

#include <optional>

#include "platform/json.h"

// The answer of the postal-code service for a code it knows. A value that is
// absent or not a text is empty (nullopt).
struct CepAddress
{
    std::optional<QString> logradouro; // street
    std::optional<QString> bairro;     // neighbourhood
    std::optional<QString> uf;         // state short name
    std::optional<QString> localidade; // city name

    static CepAddress fromJson(const Json &map);

    bool operator==(const CepAddress &) const = default;
};
