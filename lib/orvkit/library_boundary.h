// No exception crosses the library's boundary: every exported function runs its body through
// Guarded, which turns whatever the body throws (an allocation refused, a length_error from a
// vector of a 32-bit build) into the function's failure value.
#ifndef ORVKIT_LIBRARY_BOUNDARY_H
#define ORVKIT_LIBRARY_BOUNDARY_H

#include <stdexcept>

namespace orvkit {

// Test hook: the body of the next guarded function entered on this thread throws
// std::length_error before it runs, as an allocation failing deep inside it would.
void ThrowInNextGuardedCall() noexcept;
// Whether the hook is set; clears it.
bool TakeThrowInGuardedCall() noexcept;

template <typename Result, typename Body>
Result Guarded(Result failure, Body&& body) noexcept
{
    try {
        if (TakeThrowInGuardedCall())
            throw std::length_error("thrown by the test hook");
        return body();
    } catch (...) {
        return failure;
    }
}

template <typename Body>
void Guarded(Body&& body) noexcept
{
    try {
        if (TakeThrowInGuardedCall())
            throw std::length_error("thrown by the test hook");
        body();
    } catch (...) {
        // The function reports nothing; what it had not done yet stays undone.
    }
}

}  // namespace orvkit

#endif
