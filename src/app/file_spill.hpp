// The report's parts kept in files with no name: made in the report's own
// folder (the same file system, so nothing else fills up) and gone with the
// process however it ends.
#pragma once

#include <string>

#include "report/spill.hpp"

class FileSpills : public report::SpillMaker {
public:
    explicit FileSpills(std::string folder) : folder_(std::move(folder)) {}
    std::unique_ptr<report::Spill> make() override;

private:
    std::string folder_;
};
