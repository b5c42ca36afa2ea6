#pragma once

#include <QString>

#include "platform/json.h"
#include "support/fake_back_office.h"

// Paths and answers of the customer endpoints as the back office sends them.
namespace CustomerAnswers {

inline const QString kContacts = QStringLiteral("/private/v1/contacts");
inline const QString kContactList = QStringLiteral("/private/v1/contacts/list");
inline const QString kStates = QStringLiteral("/private/v1/states/list");
inline const QString kCities = QStringLiteral("/private/v1/cities/list");
inline const QString kChannels = QStringLiteral("/private/v1/channels/list");

inline Json content(Json value)
{
    return Json{{"content", std::move(value)}};
}

inline Json states()
{
    return content(Json::array({{{"id", 1}, {"short_name", "SP"}, {"full_name", "São Paulo"}},
                                {{"id", 2}, {"short_name", "MG"}, {"full_name", "Minas Gerais"}}}));
}

inline Json spCities()
{
    return content(Json::array({{{"id", 10}, {"name", "Campinas"}}, {{"id", 11}, {"name", "São Paulo"}}}));
}

inline Json mgCities()
{
    return content(Json::array({{{"id", 20}, {"name", "Belo Horizonte"}}, {{"id", 21}, {"name", "Uberlândia"}}}));
}

inline Json channels()
{
    return content(Json::array({{{"id", 1}, {"name", "Instagram"}}, {{"id", 2}, {"name", "Indicação"}}}));
}

// The lists every customer dialog loads when it opens.
// A reply scripted once keeps answering; scripting a path again queues
// behind it, so a test that changes an answer scripts everything afresh.
inline void scriptLists(FakeBackOffice &server, const Json &cities = spCities())
{
    server.clearScript();
    server.onJson(QStringLiteral("GET"), kStates, 200, states());
    server.onJson(QStringLiteral("GET"), kChannels, 200, channels());
    server.onJson(QStringLiteral("GET"), kCities, 200, cities);
}

inline FakeBackOffice::Reply delayed(const Json &body, int delayMs)
{
    FakeBackOffice::Reply reply;
    const std::string text = body.dump();
    reply.body = QByteArray(text.data(), qsizetype(text.size()));
    reply.delayMs = delayMs;
    return reply;
}

} // namespace CustomerAnswers
