// How much of a long randomised test runs: the instrumented (sanitizer)
// build runs half, so that both builds take about the same time.
#pragma once

namespace test_support {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
inline constexpr long run_scale = 2;
#else
inline constexpr long run_scale = 1;
#endif

}  // namespace test_support
