/*
 * Serves the catalogue endpoints from the shared state: the counter's item list, products, lookup
 * by barcode, services, payment methods, card brands and brand images. Stored records are reshaped
 * into answers by product, productItem, serviceItem and comboItem, and a combo resolves each
 * component by id against products first, then services. install registers every handler on the
 * router, and the lambdas hold the state by reference, so the state must outlive the router. Brand
 * images come from Qt resources rather than the state.
 */
#include "catalogue_routes.h"

#include "back_office_format.h"
#include "back_office_router.h"
#include "back_office_state.h"

#include <QFile>

// File-local, and apart from the other routes when the files are compiled as one.
namespace {
namespace catalogue {

using F = BackOfficeFormat;

// Copies the stored product whole and removes only the barcode, so every other stored field
// reaches the answer unchanged.
BackOfficeJson product(const BackOfficeJson &p)
{
    BackOfficeJson out = p;
    out.erase("barcode");
    return out;
}

BackOfficeJson productItem(const BackOfficeJson &p)
{
    BackOfficeJson out = product(p);
    // An item's price is its stored amount, or "0.00" when the product has none.
    out["price"] = p.value("amount", "0.00");
    out["type"] = "Product";
    return out;
}

// Built from scratch, so only these keys reach the answer; stored photo_url, ncm and
// measurement_id are renamed, and a missing unit becomes "UN".
BackOfficeJson serviceItem(const BackOfficeJson &s)
{
    return {{"id", s.value("id", qint64(0))},
            {"available", nullptr},
            {"name", s.value("name", "")},
            {"amount", s.value("amount", "0.00")},
            {"price", s.value("amount", "0.00")},
            {"photos", s.value("photo_url", "")},
            {"ncm_id", s.value("ncm", "")},
            {"cfop", s.value("cfop", "")},
            {"unit_id", s.value("measurement_id", "UN")},
            {"csosn_id", s.value("csosn_id", "")},
            {"pis_id", s.value("pis_id", "")},
            {"cofins_id", s.value("cofins_id", "")},
            {"capture_weight_on_scale", false},
            {"type", "Service"}};
}

// A combo lists its components as {"qty", "subtotal", "item": {...}}.
BackOfficeJson comboItem(BackOfficeState &state, const BackOfficeJson &c)
{
    BackOfficeJson components = BackOfficeJson::array();
    for (const BackOfficeJson &component : c.value("components", BackOfficeJson::array())) {
        const qint64 id = component.value("item_id", qint64(0));
        BackOfficeJson item;
        // Products are tried before services, so an id present in both lists resolves to the
        // product; an id in neither drops that component from the combo.
        if (const BackOfficeJson *p = state.find("products", id))
            item = productItem(*p);
        else if (const BackOfficeJson *s = state.find("services", id))
            item = serviceItem(*s);
        else
            continue;
        // Inside a combo the item's price is the component subtotal, e.g. a product with amount
        // "10.00" sold in a combo at subtotal "8.00" shows price "8.00".
        item["price"] = component.value("subtotal", "0.00");
        components.push_back({{"qty", component.value("qty", 1)},
                              {"subtotal", component.value("subtotal", "0.00")},
                              {"item", item}});
    }
    return {{"id", c.value("id", qint64(0))},
            {"available", nullptr},
            {"name", c.value("name", "")},
            {"amount", c.value("amount", "0.00")},
            {"price", c.value("amount", "0.00")},
            {"photos", ""},
            {"capture_weight_on_scale", false},
            {"type", "Combo"},
            {"items", components}};
}

// An empty search matches everything; otherwise the name must contain it, case-insensitively, or
// the barcode's JSON text must equal it exactly, e.g. numeric barcode 7891 matches "7891" but not
// "789".
bool matches(const BackOfficeJson &record, const QString &search)
{
    if (search.isEmpty())
        return true;
    const QString name = QString::fromStdString(record.value("name", ""));
    if (name.contains(search, Qt::CaseInsensitive))
        return true;
    const auto barcode = record.find("barcode");
    return barcode != record.end() && QString::fromStdString(barcode->dump()) == search;
}

BackOfficeResponse items(BackOfficeState &state, const BackOfficeRequest &request)
{
    // Trimmed, so a search of only spaces lists every item.
    const QString search = request.queryValue("search").trimmed();
    // The counter shows the first few items as cards: the services and
    // combos come first, before the long list of stock products.
    BackOfficeJson out = BackOfficeJson::array();
    for (const BackOfficeJson &s : state.list("services")) {
        if (matches(s, search))
            out.push_back(serviceItem(s));
    }
    for (const BackOfficeJson &c : state.list("combos")) {
        if (matches(c, search))
            out.push_back(comboItem(state, c));
    }
    for (const BackOfficeJson &p : state.list("products")) {
        if (matches(p, search))
            out.push_back(productItem(p));
    }
    return BackOfficeResponse::content(out);
}

// A product's photo in the data may be a path of this server.
BackOfficeResponse products(BackOfficeState &state, const BackOfficeRequest &request)
{
    BackOfficeJson out = BackOfficeJson::array();
    for (const BackOfficeJson &p : state.list("products")) {
        BackOfficeJson shown = product(p);
        const std::string photo = p.value("photos", "");
        // Only photos starting with '/' get the request origin prepended, e.g. "/p/1.png" becomes
        // the origin followed by "/p/1.png"; other values pass through.
        if (photo.starts_with('/'))
            shown["photos"] = request.origin.toStdString() + photo;
        out.push_back(shown);
    }
    return BackOfficeResponse::content(out);
}

BackOfficeResponse productByBarcode(BackOfficeState &state, const BackOfficeRequest &request)
{
    bool ok = false;
    // An empty or non-numeric barcode skips the scan and falls through to the 404.
    const qint64 barcode = request.queryValue("barcode").trimmed().toLongLong(&ok);
    if (ok) {
        for (const BackOfficeJson &p : state.list("products")) {
            if (p.value("barcode", qint64(-1)) == barcode)
                return BackOfficeResponse::content(product(p));
        }
    }
    return BackOfficeResponse::messages(404, QStringLiteral("Produto não encontrado"));
}

// A brand's image address in the data is a path of this server.
BackOfficeResponse cardBrands(BackOfficeState &state, const BackOfficeRequest &request)
{
    // Copied out of the state, so prefixing image paths here never changes the stored brands.
    BackOfficeJson out = state.list("card_brands");
    for (BackOfficeJson &brand : out) {
        const std::string image = brand.value("image_url", "");
        if (image.starts_with('/'))
            brand["image_url"] = request.origin.toStdString() + image;
    }
    return BackOfficeResponse::content(out);
}

BackOfficeResponse brandImage(const BackOfficeRequest &request)
{
    // The last path segment is the file name, and only names ending in ".png" that open from the
    // resource folder are served.
    const QString name = request.path.section(u'/', -1);
    QFile file(QStringLiteral(":/backoffice/brands/") + name);
    if (name.contains(u'/') || !name.endsWith(QLatin1String(".png")) || !file.open(QIODevice::ReadOnly))
        return BackOfficeResponse::notFound();
    return BackOfficeResponse::file(file.readAll(), "image/png");
}

// Returns a stored list exactly as kept, with no reshaping.
BackOfficeResponse whole(BackOfficeState &state, const char *name)
{
    return BackOfficeResponse::content(state.list(name));
}

} // namespace catalogue
} // namespace

void CatalogueRoutes::install(BackOfficeRouter &router, BackOfficeState &state)
{
    using namespace catalogue;
    router.add("GET", "/private/v1/items/list", [&state](const auto &r) { return items(state, r); });
    router.add("GET", "/private/v1/products/list", [&state](const auto &r) { return products(state, r); });
    router.add("GET", "/private/v1/products/get_product_by_barcode",
               [&state](const auto &r) { return productByBarcode(state, r); });
    router.add("GET", "/private/v1/services/list", [&state](const auto &) { return whole(state, "services"); });
    router.add("GET", "/private/v1/payment_methods/list",
               [&state](const auto &) { return whole(state, "payment_methods"); });
    router.add("GET", "/private/v1/payment_method_flags/list",
               [&state](const auto &r) { return cardBrands(state, r); });
    // The only catalogue route registered with Access::Open; the others use the router's default
    // access.
    router.add("GET", "/images/brands/{code}", brandImage, BackOfficeRouter::Access::Open);
}
