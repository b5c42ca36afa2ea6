#pragma once

#include <memory>
#include <string>

// A shared library loaded from one file path, with its exports looked up by
// name. Plain C++ so that each platform backend stays free of Qt. The library
// is unloaded when the object goes.
class NativeLibrary
{
public:
    virtual ~NativeLibrary() = default;

    // The address of an exported symbol, or null when the library lacks it.
    virtual void *symbol(const char *name) const = 0;

    // Loads the file at path (UTF-8, absolute). No search path is consulted
    // for the file itself. Returns null, with the platform's reason in error,
    // when the file cannot be loaded.
    static std::unique_ptr<NativeLibrary> open(const std::string &path, std::string *error = nullptr);
};
