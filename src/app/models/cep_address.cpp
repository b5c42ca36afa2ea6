/*
 * Reads the postal-code service's answer leniently. A value that is not a map gives an address
 * with every field empty.
 */
#include "app/models/cep_address.h"

#include <nlohmann/json.hpp>

namespace {

// An absent key and a non-string value both give nullopt, never an error.
std::optional<QString> textAt(const Json &map, const char *key)
{
    const auto found = map.find(key);
    if (found == map.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

} // namespace

CepAddress CepAddress::fromJson(const Json &map)
{
    CepAddress address;
    if (!map.is_object())
        return address;
    address.logradouro = textAt(map, "logradouro");
    address.bairro = textAt(map, "bairro");
    address.uf = textAt(map, "uf");
    address.localidade = textAt(map, "localidade");
    return address;
}
