/*
 * Builds canned JSON bodies that the fake back office returns during sign-in.
 */
#include "support/sign_in_answers.h"
#include <nlohmann/json.hpp>

namespace SignInAnswers {

Json defaultCompany(qint64 id)
{
    // Both fiscal secrets are placeholder strings, and the company is taken from the SP state.
    return {
        {"id", id},
        {"name", "Morvil Centro"},
        {"env_id", 2},
        {"state", "SP"},
        {"csc_id", 1},
        {"csc_token", "CSC-SECRET"},
        {"auto_issue", true},
        {"sat_activation_code", "SAT-SECRET"},
        {"sat_model", "dimep"},
        {"primary_color", "#112233"},
        {"pickup_category_id", 31},
        {"complement_category_id", 32},
        {"default_account_id", 33},
    };
}

Json signIn(const char *token, Json companies)
{
    // The embedded default company always uses the default id 10, whatever the companies list
    // holds.
    return {{"content",
             {{"user",
               {{"id", 7},
                {"name", "Ana"},
                {"avatar_url", "https://img/ana.png"},
                {"token", token},
                {"default_company", defaultCompany()}}},
              {"companies", std::move(companies)}}}};
}

Json users()
{
    // Two users, ids 7 and 8, one with the OPERATOR profile and one with the PROFESSIONAL profile.
    return {{"content",
             Json::array({{{"id", 7}, {"name", "Ana"}, {"profile", "OPERATOR"}},
                          {{"id", 8}, {"name", "Bia"}, {"profile", "PROFESSIONAL"}}})}};
}

} // namespace SignInAnswers
