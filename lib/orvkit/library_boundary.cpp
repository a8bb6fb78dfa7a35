/*
 * Keeps a one-shot flag per thread that makes one guarded call fail.
 */
#include "library_boundary.h"

namespace orvkit {

namespace {
thread_local bool throwInNextCall = false;
}

void ThrowInNextGuardedCall() noexcept
{
    throwInNextCall = true;
}

bool TakeThrowInGuardedCall() noexcept
{
    const bool set = throwInNextCall;
    // Cleared before Guarded throws, so a nested or later call runs normally.
    throwInNextCall = false;
    return set;
}

}  // namespace orvkit
