/*
 * Keeps materials and manual stock adjustments in the shared state. createMaterial validates and
 * stores a material whose available count starts at the initial quantity. adjust turns a direction
 * flag and a positive quantity into a signed change. It applies that change to a material, or else
 * to a product with the same id. The material list route returns the stored list unchanged.
 */
#include "stock_routes.h"

#include "back_office_format.h"
#include "back_office_router.h"
#include "back_office_state.h"

// File-local, and apart from the other routes when the files are compiled as one.
namespace {
namespace stock {

using F = BackOfficeFormat;

BackOfficeResponse createMaterial(BackOfficeState &state, const BackOfficeRequest &request)
{
    const BackOfficeJson material = request.body.value("material", BackOfficeJson());
    const QString name = F::string(material, "name").trimmed();
    const auto initial = F::integer(material, "initial_quantity");
    const auto minimum = F::integer(material, "minimum_quantity");
    // Name must be non-blank after trimming, and both quantities must be non-negative integers.
    if (name.isEmpty() || !initial || !minimum || *initial < 0 || *minimum < 0)
        return BackOfficeResponse::messages(422, QStringLiteral("Dados do material inválidos"));
    BackOfficeJson stored = {{"id", state.nextId("materials")},
                             {"name", F::text(name)},
                             {"available", *initial},
                             {"minimum_quantity", *minimum}};
    state.list("materials").push_back(stored);
    return BackOfficeResponse::top("material", stored);
}

// "operator" "true" puts the quantity into stock, "false" takes it out.
BackOfficeResponse adjust(BackOfficeState &state, const BackOfficeRequest &request)
{
    // The id comes from the path and may name a material or a product.
    const qint64 id = request.ids.value(0);
    const auto quantity = F::integer(request.body, "quantity");
    const QString direction = F::string(request.body, "operator");
    // Quantity must be a positive integer, and "operator" must be exactly "true" or "false".
    if (!quantity || *quantity <= 0 || (direction != u"true" && direction != u"false"))
        return BackOfficeResponse::messages(422, QStringLiteral("Ajuste inválido"));
    // A quantity of 4 with "false" gives a delta of -4.
    const qint64 delta = direction == u"true" ? *quantity : -*quantity;
    // Materials are checked first, so an id present in both lists only changes the material.
    // Material counts stay integers, while product counts keep three decimals.
    if (BackOfficeJson *material = state.find("materials", id)) {
        (*material)["available"] = material->value("available", qint64(0)) + delta;
    } else if (BackOfficeJson *product = state.find("products", id)) {
        const double available = F::number(product->value("available", BackOfficeJson())).value_or(0);
        (*product)["available"] = F::decimal(available + double(delta), 3);
    } else {
        return BackOfficeResponse::notFound();
    }
    // Echoes the request with status DONE; the adjustment itself is not stored as a record.
    return BackOfficeResponse::content({{"id", id}, {"quantity", *quantity}, {"operator", F::text(direction)},
                                        {"reason", F::text(F::string(request.body, "reason"))}, {"status", "DONE"}},
                                       201);
}

} // namespace stock
} // namespace

void StockRoutes::install(BackOfficeRouter &router, BackOfficeState &state)
{
    using namespace stock;
    router.add("GET", "/materials", [&state](const auto &) { return BackOfficeResponse::top("materials", state.list("materials")); });
    router.add("POST", "/materials", [&state](const auto &r) { return createMaterial(state, r); });
    router.add("POST", "/private/v1/adjusts/{id}", [&state](const auto &r) { return adjust(state, r); });
}
