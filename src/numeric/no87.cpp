/*
 * Picks the evaluator and an echo text from one environment entry, then hands the evaluator to
 * set_evaluator.
 */
#include "numeric/no87.hpp"

#include <string_view>

namespace numeric {

No87Setting read_no87(const char* const* envp) {
    No87Setting s;
    s.evaluator = hardware_evaluator_available() ? Evaluator::hardware : Evaluator::software;
    if (envp == nullptr) return s;
    constexpr std::string_view name = "NO87=";
    for (const char* const* p = envp; *p != nullptr; ++p) {
        const std::string_view entry(*p);
        if (!entry.starts_with(name)) continue;
        // Presence alone decides: even "NO87=" with nothing after it selects the software form.
        s.evaluator = Evaluator::software;
        std::string_view value = entry.substr(name.size());
        const std::size_t first = value.find_first_not_of(' ');
        // Only leading spaces go: "NO87=  x " echoes "x ", while a value of spaces alone leaves
        // echo empty.
        if (first != std::string_view::npos) s.echo = value.substr(first);
        break;
    }
    return s;
}

No87Setting apply_no87(const char* const* envp) {
    No87Setting s = read_no87(envp);
    set_evaluator(s.evaluator);
    return s;
}

}  // namespace numeric
