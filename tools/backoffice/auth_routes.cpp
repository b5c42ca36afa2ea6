/*
 * Serves sign-in, the password reminder and change, switching unit and the unit's users list, all
 * reading and writing the shared BackOfficeState. A sign-in or unit switch issues a token through
 * startSession. The router later turns that token back into a user and unit, which the other
 * handlers read from the request. Whether a user belongs to a unit is decided each time by
 * belongsTo, against the user's "company_ids" list.
 */
#include "auth_routes.h"

#include "back_office_format.h"
#include "back_office_router.h"
#include "back_office_state.h"

// File-local, and apart from the other routes when the files are compiled as one.
namespace {
namespace auth {

using F = BackOfficeFormat;

// True when the user's "company_ids" holds companyId as an integer; a missing list reads as empty,
// and a text id such as "3" never matches.
bool belongsTo(const BackOfficeJson &user, qint64 companyId)
{
    for (const BackOfficeJson &id : user.value("company_ids", BackOfficeJson::array())) {
        if (id.is_number_integer() && id.get<qint64>() == companyId)
            return true;
    }
    return false;
}

BackOfficeResponse signin(BackOfficeState &state, const BackOfficeRequest &request)
{
    const QString email = F::string(request.body, "email").trimmed();
    const QString password = F::string(request.body, "password");
    // The email is compared case-insensitively after trimming, and the password exactly and
    // untrimmed; an empty password is always refused. The first user passing both checks ends the
    // search.
    for (BackOfficeJson &user : state.list("users")) {
        if (QString::fromStdString(user.value("email", "")).compare(email, Qt::CaseInsensitive) != 0
            || QString::fromStdString(user.value("password", "")) != password || password.isEmpty())
            continue;
        const qint64 companyId = user.value("default_company_id", qint64(0));
        const BackOfficeJson *company = state.company(companyId);
        // A matching user whose default unit is absent from the data set gets the same 401 as a
        // wrong password, and later users are not tried.
        if (!company)
            break;
        BackOfficeJson companies = BackOfficeJson::array();
        for (const BackOfficeJson &c : state.list("companies")) {
            if (belongsTo(user, c.value("id", qint64(0))))
                companies.push_back(c);
        }
        // The session starts in the default unit; the token and the full default company record
        // are added to the user summary.
        const QString token = state.startSession(user.value("id", qint64(0)), companyId);
        BackOfficeJson summary = BackOfficeState::userSummary(user);
        summary["token"] = F::text(token);
        summary["default_company"] = *company;
        return BackOfficeResponse::content({{"user", summary}, {"companies", companies}}, 201);
    }
    return BackOfficeResponse::messages(401, QStringLiteral("E-mail ou senha inválidos"));
}

BackOfficeResponse forgotPassword(BackOfficeState &state, const BackOfficeRequest &request)
{
    const QString email = F::string(request.body, "email").trimmed();
    for (const BackOfficeJson &user : state.list("users")) {
        // An empty email never matches and so gets the 404; nothing is stored, only the reply
        // differs.
        if (!email.isEmpty() && QString::fromStdString(user.value("email", "")).compare(email, Qt::CaseInsensitive) == 0)
            return BackOfficeResponse::content({{"message", "Enviamos as instruções para o seu e-mail"}}, 201);
    }
    return {404, {{"error", "E-mail não encontrado"}}};
}

BackOfficeResponse changePassword(BackOfficeState &state, const BackOfficeRequest &request)
{
    BackOfficeJson *user = state.user(request.userId);
    const QString current = F::string(request.body, "password");
    const QString next = F::string(request.body, "new_password");
    // The current password must equal the stored one exactly; a session user no longer in the data
    // set gets the same 422.
    if (!user || QString::fromStdString(user->value("password", "")) != current)
        return BackOfficeResponse::message(422, QStringLiteral("Senha atual incorreta"));
    // Length counts UTF-16 units, so "abcde" (5) is refused and "abcdef" (6) accepted.
    if (next.size() < 6)
        return BackOfficeResponse::message(422, QStringLiteral("A nova senha deve ter ao menos 6 caracteres"));
    (*user)["password"] = F::text(next);
    return BackOfficeResponse::content(true, 201);
}

BackOfficeResponse changeCompany(BackOfficeState &state, const BackOfficeRequest &request)
{
    const auto companyId = F::integer(request.body, "company_id");
    const BackOfficeJson *user = state.user(request.userId);
    // The id may come as a number or numeric text, and it must name an existing company listed in
    // the user's "company_ids".
    if (!companyId || !user || !state.company(*companyId) || !belongsTo(*user, *companyId))
        return BackOfficeResponse::messages(422, QStringLiteral("Unidade não disponível para este usuário"));
    // A fresh token is issued for the new unit; the previous token stays in the session table with
    // its old unit.
    return BackOfficeResponse::content(F::text(state.startSession(request.userId, *companyId)), 201);
}

BackOfficeResponse usersList(BackOfficeState &state, const BackOfficeRequest &request)
{
    BackOfficeJson users = BackOfficeJson::array();
    for (const BackOfficeJson &user : state.list("users")) {
        if (belongsTo(user, request.companyId))
            users.push_back(BackOfficeState::userSummary(user));
    }
    return BackOfficeResponse::content(users);
}

} // namespace auth
} // namespace

// Sign-in and the reminder are open; the other three use the default signed-in access, so their
// handlers get userId and companyId from the session. The lambdas hold a reference to state, which
// must outlive the router.
void AuthRoutes::install(BackOfficeRouter &router, BackOfficeState &state)
{
    using namespace auth;
    using Access = BackOfficeRouter::Access;
    router.add("POST", "/auth/v1/signin", [&state](const auto &r) { return signin(state, r); }, Access::Open);
    router.add("POST", "/auth/v1/authentications/forgot_password",
               [&state](const auto &r) { return forgotPassword(state, r); }, Access::Open);
    router.add("POST", "/private/v1/users/change_password", [&state](const auto &r) { return changePassword(state, r); });
    router.add("POST", "/private/v1/users/change_company", [&state](const auto &r) { return changeCompany(state, r); });
    router.add("GET", "/private/v1/users/list", [&state](const auto &r) { return usersList(state, r); });
}
