#pragma once

#include <stdexcept>
#include <string>

// Raised when a record cannot be built from the server's JSON: a value of the
// wrong kind (Type) or a text that does not read as the expected value (Parse).
// The message names the key and the reason.
class ModelError : public std::runtime_error
{
public:
    enum class Kind { Type, Parse };

    ModelError(Kind kind, const std::string &message)
        : std::runtime_error(message), m_kind(kind)
    {
    }

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};
