// corv00-size's report file: written under a temporary name in the same
// folder and renamed into place once whole, so that no reader ever sees half
// a report and a failed run leaves the old one as it was.
#pragma once

#include <string>

#include "report/html_report.hpp"

class ReportFile {
public:
    ReportFile() = default;
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;
    ~ReportFile() { discard(); }

    // Makes the temporary beside path; on failure the reason (errno's text).
    bool open(const std::string& path, std::string& reason);
    // Writes the report, closes and renames it into place.
    bool commit(const report::HtmlReport& r, std::string& reason);
    // Removes the temporary, if any.
    void discard();

private:
    std::string path_, temp_;
    int fd_ = -1;
};
