/*
 * Implements NativeLibrary with LoadLibraryExW, GetProcAddress and FreeLibrary. The UTF-8 path is
 * converted to UTF-16 and checked to be absolute before loading. Win32Library owns the module and
 * frees it when destroyed.
 */
#include "platform/native_library.h"

#include <windows.h>

#include <algorithm>

namespace {

class Win32Library : public NativeLibrary
{
public:
    explicit Win32Library(HMODULE module)
        : m_module(module)
    {
    }
    ~Win32Library() override { FreeLibrary(m_module); }
    Win32Library(const Win32Library &) = delete;
    Win32Library &operator=(const Win32Library &) = delete;

    void *symbol(const char *name) const override
    {
        return reinterpret_cast<void *>(GetProcAddress(m_module, name));
    }

private:
    HMODULE m_module;
};

std::wstring widen(const std::string &text)
{
    if (text.empty())
        return {};
    // Works in two passes: the first gets the UTF-16 length, and the second fills a buffer of that
    // size. Invalid UTF-8 makes the call fail and gives an empty text.
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                           static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                        wide.data(), length);
    return wide;
}

bool isAbsolute(const std::wstring &path)
{
    // Accepts a drive path such as C:\x or a UNC path that starts with two backslashes; relative
    // and drive-relative forms such as C:x are refused.
    const bool drive = path.size() > 2 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    const bool unc = path.size() > 1 && path[0] == L'\\' && path[1] == L'\\';
    return drive || unc;
}

std::string lastErrorText()
{
    // The error code is read before any other call can replace it.
    const DWORD code = GetLastError();
    char *buffer = nullptr;
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<LPSTR>(&buffer), 0, nullptr);
    // FormatMessageA allocates the buffer itself, and it is freed with LocalFree; when no message
    // is found, the numeric code is shown.
    std::string text = length && buffer ? std::string(buffer, length) : "error " + std::to_string(code);
    if (buffer)
        LocalFree(buffer);
    // System messages end with a line break, which is stripped here.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace

std::unique_ptr<NativeLibrary> NativeLibrary::open(const std::string &path, std::string *error)
{
    // The altered search path takes the library's folder from a path written
    // with backslashes only.
    std::wstring widePath = widen(path);
    std::replace(widePath.begin(), widePath.end(), L'/', L'\\');
    // An empty result from widen, whether from empty or invalid UTF-8, also fails here.
    if (!isAbsolute(widePath)) {
        if (error)
            *error = "not an absolute path";
        return nullptr;
    }
    // The library's own dependencies are looked up beside it first.
    HMODULE module = LoadLibraryExW(widePath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) {
        if (error)
            *error = lastErrorText();
        return nullptr;
    }
    return std::make_unique<Win32Library>(module);
}
