// std::bit_cast, or the compiler's own where the standard library lacks it
// (emscripten's libc++).
#pragma once

#include <bit>

namespace numeric {

#if defined(__cpp_lib_bit_cast)
using std::bit_cast;
#else
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

}  // namespace numeric
