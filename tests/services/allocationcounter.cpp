/*
 * Replaces the global new and delete with malloc and free and keeps a balance of live blocks, so
 * two readings around a scope show whether everything was freed.
 */
#include "allocationcounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

static std::atomic<long> live{0};

long liveAllocations()
{
    return live.load();
}

void *operator new(std::size_t size)
{
    // malloc(0) may return null, which would look like exhausted memory, so at least one byte is
    // requested.
    void *memory = std::malloc(size ? size : 1);
    if (!memory)
        throw std::bad_alloc();
    ++live;
    return memory;
}

void operator delete(void *memory) noexcept
{
    if (!memory)
        return;
    --live;
    std::free(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
    operator delete(memory);
}
