// The base of every data class a service takes or returns. A data class
// owns the objects it holds (nested objects, the items of its arrays) and
// frees them when it goes; it is therefore never copied.
#pragma once

#include <algorithm>
#include <vector>

namespace korva::soap {

class Remotable
{
public:
    Remotable() = default;
    virtual ~Remotable() = default;

    Remotable(const Remotable &) = delete;
    Remotable &operator=(const Remotable &) = delete;
};

// Puts value in an owning slot, freeing what the slot held unless it is the
// value itself.
template <class T>
void replaceOwned(T *&slot, T *value)
{
    if (slot != value)
        delete slot;
    slot = value;
}

// Puts items in an owning array, freeing the old items the new array does
// not carry over.
template <class T>
void replaceOwnedItems(std::vector<T *> &slot, std::vector<T *> items)
{
    for (T *&old : slot) {
        if (std::find(items.cbegin(), items.cend(), old) == items.cend())
            delete old;
        old = nullptr;
    }
    slot = std::move(items);
}

// Frees every item of an owning array, clearing each slot first, and
// releases the array.
template <class T>
void freeOwnedItems(std::vector<T *> &slot)
{
    for (T *&item : slot) {
        T *freed = item;
        item = nullptr;
        delete freed;
    }
    slot.clear();
}

} // namespace korva::soap
