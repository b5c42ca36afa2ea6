/*
 * Hands out calloc blocks and records them in a list, so release frees them all and the destructor
 * frees any that are left.
 */
#include "platform/native_arena.h"

#include <cstdlib>
#include <cstring>
#include <new>

NativeArena::~NativeArena()
{
    release();
}

void *NativeArena::allocate(std::size_t size)
{
    void *block = std::calloc(1, size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    m_blocks.push_back(block);
    return block;
}

char16_t *NativeArena::copyText(const char16_t *text, std::size_t length)
{
    // The extra unit is already zero from calloc and serves as the terminator.
    auto *copy = static_cast<char16_t *>(allocate((length + 1) * sizeof(char16_t)));
    if (length)
        std::memcpy(copy, text, length * sizeof(char16_t));
    return copy;
}

void NativeArena::release()
{
    for (void *block : m_blocks)
        std::free(block);
    m_blocks.clear();
}
