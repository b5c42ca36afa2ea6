/*
 * Builds the exception carried by failed back-office calls. The constructor stores the JSON value
 * behind a shared pointer and renders the message once into the std::string that what() returns.
 * kindName gives each Kind a short lowercase label.
 */
#include "services/api_error.h"

#include <nlohmann/json.hpp>

ApiError::ApiError(Kind kind, int status, Json value, QString message)
    : m_kind(kind)
    , m_status(status)
    , m_value(std::make_shared<const Json>(std::move(value)))
    , m_message(std::move(message))
    , m_what(m_message.toStdString())
{
}

const Json &ApiError::value() const
{
    return *m_value;
}

QString ApiError::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Messages: return QStringLiteral("messages");
    case Kind::Message: return QStringLiteral("message");
    case Kind::Forgot: return QStringLiteral("forgot");
    case Kind::False: return QStringLiteral("false");
    case Kind::Exception: return QStringLiteral("exception");
    case Kind::FixedText: return QStringLiteral("fixed text");
    case Kind::Transport: return QStringLiteral("transport");
    case Kind::Shape: return QStringLiteral("shape");
    }
    // Reached only for a value outside the enum's listed kinds.
    return QString();
}
