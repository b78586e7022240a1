#include "app/report_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "batch/byte_sink.hpp"

bool ReportFile::open(const std::string& path, std::string& reason) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        reason = std::strerror(EISDIR);
        return false;
    }
    std::vector<char> name(path.begin(), path.end());
    for (char c : std::string_view(".XXXXXX")) name.push_back(c);
    name.push_back('\0');
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) {
        reason = std::strerror(errno);
        return false;
    }
    // mkstemp gives 0600; a report is a document like any other file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
    path_ = path;
    temp_ = name.data();
    return true;
}

bool ReportFile::commit(const report::HtmlReport& r, std::string& reason) {
    batch::FdSink sink(fd_);
    const bool written = r.write(sink);
    const int write_error = sink.error();
    const bool closed = ::close(fd_) == 0;
    const int close_error = errno;
    fd_ = -1;
    if (!written || !closed) {
        reason = std::strerror(written ? close_error : write_error);
        discard();
        return false;
    }
    if (::rename(temp_.c_str(), path_.c_str()) != 0) {
        reason = std::strerror(errno);
        discard();
        return false;
    }
    temp_.clear();
    return true;
}

void ReportFile::discard() {
    if (fd_ >= 0) ::close(fd_), fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str()), temp_.clear();
}
