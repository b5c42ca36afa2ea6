/*
 * Implements NativeLibrary with dlopen, dlsym and dlclose. The handle lives in a PosixLibrary and
 * is closed when that object is destroyed.
 */
#include "platform/native_library.h"

#include <dlfcn.h>

namespace {

class PosixLibrary : public NativeLibrary
{
public:
    explicit PosixLibrary(void *handle)
        : m_handle(handle)
    {
    }
    ~PosixLibrary() override { dlclose(m_handle); }
    PosixLibrary(const PosixLibrary &) = delete;
    PosixLibrary &operator=(const PosixLibrary &) = delete;

    void *symbol(const char *name) const override { return dlsym(m_handle, name); }

private:
    void *m_handle;
};

} // namespace

std::unique_ptr<NativeLibrary> NativeLibrary::open(const std::string &path, std::string *error)
{
    // A path with a slash is never searched for.
    if (path.empty() || path.front() != '/') {
        if (error)
            *error = "not an absolute path";
        return nullptr;
    }
    // RTLD_NOW resolves every undefined symbol at load, so a missing dependency fails here.
    // RTLD_LOCAL keeps the library's symbols from resolving later loads.
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) {
            // dlerror may return null, hence the fallback text.
            const char *reason = dlerror();
            *error = reason ? reason : "unknown error";
        }
        return nullptr;
    }
    return std::make_unique<PosixLibrary>(handle);
}
