/*
 * Answers postal-code lookups from a fixed table of five codes, in the shape of the public
 * service's JSON. The router passes each request to lookup through the route installed by install.
 * The code is taken from the path, and a code that is not in the table still gets HTTP 200, with
 * only an "erro" field in the body.
 */
#include "postal_code_routes.h"

#include "back_office_router.h"

// File-local, and apart from the other routes when the files are compiled as one.
namespace {
namespace postal_codes {

// Fields named and filled like the public service's response, so they can be copied into it
// directly.
struct KnownCode
{
    const char *cep;
    const char *logradouro;
    const char *bairro;
    const char *localidade;
    const char *uf;
};

constexpr KnownCode kKnownCodes[] = {
    {"01310-100", "Avenida Paulista", "Bela Vista", "São Paulo", "SP"},
    {"13010-000", "Rua Barão de Jaguara", "Centro", "Campinas", "SP"},
    {"30140-071", "Rua da Bahia", "Centro", "Belo Horizonte", "MG"},
    {"38400-100", "Avenida Afonso Pena", "Centro", "Uberlandia", "MG"},
    {"20040-020", "Avenida Rio Branco", "Centro", "Rio de Janeiro", "RJ"},
};

BackOfficeResponse lookup(const BackOfficeRequest &request)
{
    // "/ws/<code>/json/"
    const QString code = request.path.section(u'/', 2, 2);
    for (const KnownCode &known : kKnownCodes) {
        // The match is exact text, hyphen included, so "01310100" is not found.
        if (code == QLatin1String(known.cep)) {
            return {200, BackOfficeJson{{"cep", known.cep},
                                        {"logradouro", known.logradouro},
                                        {"complemento", ""},
                                        {"bairro", known.bairro},
                                        {"localidade", known.localidade},
                                        {"uf", known.uf}}};
        }
    }
    // An unknown code is not an HTTP error. Callers have to check the "erro" field.
    return {200, BackOfficeJson{{"erro", true}}};
}

} // namespace postal_codes
} // namespace

void PostalCodeRoutes::install(BackOfficeRouter &router)
{
    using namespace postal_codes;
    // Open access lets callers use this route without the authentication that other routes may
    // require.
    router.add("GET", "/ws/{code}/json/", lookup, BackOfficeRouter::Access::Open);
}
