#include "app/report_date.hpp"

#include <charconv>
#include <cstring>
#include <ctime>

std::optional<std::string> report_date(const char* source_date_epoch, std::string& problem) {
    std::time_t t = std::time(nullptr);
    struct tm day {};
    if (source_date_epoch && *source_date_epoch) {
        // As reproducible builds define it: a non-negative decimal count of
        // seconds since 1970 in UTC; anything else is an error, not today.
        const char* end = source_date_epoch + std::strlen(source_date_epoch);
        long long s = -1;
        const auto r = std::from_chars(source_date_epoch, end, s);
        if (r.ec != std::errc{} || r.ptr != end || end == source_date_epoch || s < 0 ||
            s > 253402300799LL /* 9999-12-31 */) {
            problem = "SOURCE_DATE_EPOCH is not a count of seconds: '" + std::string(source_date_epoch) + "'";
            return std::nullopt;
        }
        t = static_cast<std::time_t>(s);
        ::gmtime_r(&t, &day);
    } else {
        ::localtime_r(&t, &day);
    }
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &day);
    return std::string(text);
}
