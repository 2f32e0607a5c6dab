#pragma once
#include <memory>
#include <new>
#include <vector>

namespace vt {

// An allocator that leaves new numbers as they come: a column of millions
// that is written at once (on several threads) is then not cleared first.
template <class T>
struct LeftUninitialised : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = LeftUninitialised<U>;
    };
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// resize() leaves the new values unset.
template <class T>
using UninitialisedVector = std::vector<T, LeftUninitialised<T>>;

} // namespace vt
