/*
 * Builds the JSON replies a fake back office gives for a sign-in and registers them on a
 * FakeBackOffice, so shell tests can sign in against scripted answers. script() ties them
 * together: a POST to the sign-in path answers with the user and the given companies, and a GET of
 * the user list answers with one user.
 */
#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include "platform/json.h"
#include "support/fake_back_office.h"

// Answers of the back office for a sign-in: the operator Ana of the unit
// "Matriz" (id 1), with the companies given.
namespace SignInScript {

inline Json defaultCompany()
{
    return {{"id", 1},
            {"name", "Matriz"},
            {"primary_color", "#123456"},
            {"logo_url", ""},
            {"state", "SP"},
            {"pickup_category_id", 5},
            {"complement_category_id", 6},
            {"default_account_id", 7}};
}

inline Json answer(const Json &companies)
{
    Json user = {{"id", 10},
                 {"name", "Ana"},
                 {"avatar_url", "http://imagens.invalid/ana.png"},
                 {"token", "token-signin"},
                 {"default_company", defaultCompany()}};
    // The companies list is passed through unchanged, so each test chooses how many companies the
    // reply carries, one or several as in twoCompanies().
    return {{"content", {{"user", user}, {"companies", companies}}}};
}

inline Json users()
{
    return {{"content", Json::array({{{"id", 10},
                                      {"name", "Ana"},
                                      {"profile", "PROFESSIONAL"},
                                      {"avatar_url", ""},
                                      {"email", "ana@loja.com"},
                                      {"username", "ana"}}})}};
}

inline Json twoCompanies()
{
    return Json::array({{{"id", 1}, {"name", "Matriz"}}, {{"id", 2}, {"name", "Filial"}}});
}

// A held sign-in answers only when the test releases it (FakeBackOffice::releaseHeld).
inline void script(FakeBackOffice &server, const Json &companies, bool held = false)
{
    // Built as a raw Reply so the held flag can be set; the body is the answer's JSON dumped to
    // text, with status 201.
    FakeBackOffice::Reply reply;
    reply.status = 201;
    reply.body = QByteArray::fromStdString(answer(companies).dump());
    reply.held = held;
    server.on(QStringLiteral("POST"), QStringLiteral("/auth/v1/signin"), reply);
    server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/users/list"), 200, users());
}

} // namespace SignInScript
