#pragma once

#include <cstddef>
#include <vector>

// Native memory for the blocks of one platform call sequence (texts, records,
// result cells). Every block is zero-filled and lives until release() or the
// arena's end.
class NativeArena
{
public:
    NativeArena() = default;
    ~NativeArena();
    NativeArena(const NativeArena &) = delete;
    NativeArena &operator=(const NativeArena &) = delete;

    void *allocate(std::size_t size);
    template<typename T>
    T *allocate()
    {
        return static_cast<T *>(allocate(sizeof(T)));
    }
    // A NUL-terminated copy of a UTF-16 text.
    char16_t *copyText(const char16_t *text, std::size_t length);

    void release();

private:
    std::vector<void *> m_blocks;
};
