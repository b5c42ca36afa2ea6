#pragma once

#include <QString>

#include <stdexcept>

// A failed print job; message() is the text shown after the caller's prefix.
class PrintError : public std::runtime_error
{
public:
    explicit PrintError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
