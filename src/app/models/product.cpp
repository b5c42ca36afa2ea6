/*
 * Reads a stock product from a server map. The price stays as the server's decimal text, and
 * availability becomes a number.
 */
#include "app/models/product.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

std::optional<double> Product::readAvailable(const Json &map)
{
    // A text under available goes through parseDecimal, so a text that does not read as a decimal,
    // or one beyond 10^12, raises Parse. Any other kind goes to JsonReader::real.
    const Json &value = JsonReader::value(map, "available");
    if (value.is_string())
        return JsonReader::parseDecimal(value.get_ref<const std::string &>(), "\"available\"");
    return JsonReader::real(map, "available");
}

Product Product::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "Product");
    Product product;
    product.id = JsonReader::integer(map, "id");
    product.available = readAvailable(map);
    product.name = JsonReader::text(map, "name");
    product.amount = JsonReader::decimalText(map, "amount");
    product.originId = JsonReader::integer(map, "origin_id");
    product.photos = JsonReader::text(map, "photos");
    // The ncm, unit, csosn, pis and cofins fields are read from keys ending in _id, but each is
    // held as text.
    product.ncm = JsonReader::text(map, "ncm_id");
    product.cfop = JsonReader::text(map, "cfop");
    product.unit = JsonReader::text(map, "unit_id");
    product.csosn = JsonReader::text(map, "csosn_id");
    product.pis = JsonReader::text(map, "pis_id");
    product.cofins = JsonReader::text(map, "cofins_id");
    product.weighed = JsonReader::boolean(map, "capture_weight_on_scale");
    return product;
}

QList<Product> productsFromJsonArray(const Json &list)
{
    return JsonReader::listOf<Product>(list);
}
