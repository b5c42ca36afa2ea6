#pragma once

#include <stdexcept>
#include <string>

// A fiscal XML that cannot be read or printed; the message says why.
class FiscalDocumentError : public std::runtime_error
{
public:
    explicit FiscalDocumentError(const std::string &message) : std::runtime_error(message) {}
};
