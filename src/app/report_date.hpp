// The date a report carries when --date does not give one: today, or the
// day of SOURCE_DATE_EPOCH when that is set, so that the same input can give
// the same report byte for byte.
#pragma once

#include <optional>
#include <string>

// "2026-12-26" (UTC for SOURCE_DATE_EPOCH, the local day otherwise);
// nothing when SOURCE_DATE_EPOCH is set but is no count of seconds, with
// problem saying so.
std::optional<std::string> report_date(const char* source_date_epoch, std::string& problem);
