#pragma once
// The number of the platform::Error a statement raises, 0 when it raises none; any other
// exception goes on and fails the test.
#include <functional>

#include "platform/Error.h"

namespace corvtest {

inline int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const platform::Error& e) {
        return e.number();
    }
    return 0;
}

} // namespace corvtest
