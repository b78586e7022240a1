// corv00-size's report file: written under a temporary name beside the file
// it replaces and renamed into place once whole, so that no reader ever sees
// half a report and a failed run leaves the old one as it was.
//
// What it will replace is checked before any case is read: only a regular
// file, or nothing, and never one of the inputs or the rows' own output. A
// symbolic link is followed: the file it names is replaced and the link
// stays (a link to nothing, or one planted by another user in a shared
// sticky folder, is refused). The new file keeps the old one's permissions
// (and owner, where allowed); other hard links to the old file keep the old
// report, since a rename gives the name a new file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/file_spill.hpp"
#include "report/html_report.hpp"

class ReportFile {
public:
    // A file the run reads or writes besides the report, by its descriptor.
    struct OtherFile {
        int fd;
        std::string name;  // for the message: "the input 'cases.csv'"
    };

    ReportFile() = default;
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;
    ~ReportFile() { discard(); }

    // Checks path and makes the temporary beside the file it names; on
    // failure the reason, in words.
    bool open(const std::string& path, const std::vector<OtherFile>& others, std::string& reason);
    // Where the report keeps its parts while the cases are sized.
    report::SpillMaker& spills() { return *spills_; }
    // Writes the report, closes and renames it into place.
    bool commit(report::HtmlReport& r, std::string& reason);
    // Removes the temporary, if any.
    void discard();

private:
    std::string target_, temp_;
    int fd_ = -1;
    bool existed_ = false;
    std::unique_ptr<FileSpills> spills_;
};
