#pragma once

#include <stdexcept>
#include <string>

// A file of the application-support folder could not be written.
class IoError : public std::runtime_error
{
public:
    explicit IoError(const std::string &message)
        : std::runtime_error(message)
    {
    }
};
