#pragma once

#include <QtGlobal>

#include <nlohmann/json.hpp>

#include "platform/json.h"

// Answers of the fake back office for the sign-in road.
namespace SignInAnswers {

// A default company carrying both fiscal secrets.
Json defaultCompany(qint64 id = 10);
// The sign-in answer: token, operator 7 "Ana", the default company and companies.
Json signIn(const char *token = "TOKEN-1", Json companies = Json::array());
Json users();

} // namespace SignInAnswers
