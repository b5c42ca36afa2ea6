#pragma once

#include <QString>
#include <exception>
#include <memory>
#include <string>

#include "platform/json.h"

// The failure of a back-office operation. kind tells which reading of the
// answer produced it; value is what the server sent for that reading (JSON
// null when it sent nothing usable), status the HTTP status (0 when no answer
// came).
class ApiError : public std::exception
{
public:
    enum class Kind {
        Messages,  // the value of "messages"
        Message,   // the value of "message"
        Forgot,    // the value of "error", or a fixed text
        False,     // the value false; the body is not read
        Exception, // an exception object carrying the value of "messages"
        FixedText, // an exception object with the operation's fixed text
        Transport, // no answer: connection, TLS, time-out, refused address
        Shape,     // an answer of the expected status that cannot be read
    };

    ApiError(Kind kind, int status, Json value, QString message);

    Kind kind() const { return m_kind; }
    int status() const { return m_status; }
    const Json &value() const;
    QString message() const { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

    static QString kindName(Kind kind);

private:
    Kind m_kind;
    int m_status;
    std::shared_ptr<const Json> m_value; // shared: an exception is copied as it is thrown
    QString m_message;
    std::string m_what;
};
