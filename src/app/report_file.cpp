#include "app/report_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "app/temp_cleanup.hpp"
#include "batch/byte_sink.hpp"

namespace {

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Words for a file that is no regular file.
const char* kind_of(mode_t m) {
    if (S_ISDIR(m)) return "a directory";
    if (S_ISCHR(m)) return "a character device";
    if (S_ISBLK(m)) return "a block device";
    if (S_ISFIFO(m)) return "a FIFO";
    if (S_ISSOCK(m)) return "a socket";
    return "not a regular file";
}

// As the kernel's protected_symlinks: in a folder anyone may write to but
// only owners delete from, a link is followed only when it is the caller's
// or the folder owner's.
bool link_may_be_followed(const std::string& link, const struct stat& lst) {
    struct stat dir {};
    if (::stat(folder_of(link).c_str(), &dir) != 0) return false;
    const bool shared_sticky = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return !shared_sticky || lst.st_uid == ::geteuid() || lst.st_uid == dir.st_uid;
}

}  // namespace

bool ReportFile::open(const std::string& path, const std::vector<OtherFile>& others, std::string& reason) {
    target_ = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (!link_may_be_followed(path, st)) {
            reason = "it is a symbolic link in a shared folder, made by another user";
            return false;
        }
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr) {
            reason = errno == ENOENT
                         ? "it is a symbolic link to a file that does not exist"
                         : std::string("it is a symbolic link that cannot be followed: ") + std::strerror(errno);
            return false;
        }
        target_ = resolved;
    }
    mode_t mode = 0;
    if (::stat(target_.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            reason = std::string("it is ") + kind_of(st.st_mode) + ", not a regular file";
            return false;
        }
        for (const OtherFile& o : others) {
            struct stat ost {};
            if (::fstat(o.fd, &ost) == 0 && ost.st_dev == st.st_dev && ost.st_ino == st.st_ino) {
                reason = "it is " + o.name;
                return false;
            }
        }
        existed_ = true;
        mode = st.st_mode & 0777;  // never a set-id bit on a document
    } else if (errno != ENOENT) {
        reason = std::strerror(errno);
        return false;
    } else {
        // A new report is a document like any other file the user makes.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    std::string name = target_ + ".XXXXXX";
    {
        BlockEndingSignals held;
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ < 0) {
            reason = std::strerror(errno);
            return false;
        }
        temp_ = name;
        remove_on_signal(temp_.c_str());
    }
    if (existed_ && ::fchown(fd_, st.st_uid, st.st_gid) != 0) {
        // Not allowed to give it the old owner: the group, where we belong to it.
        [[maybe_unused]] const int ignored = ::fchown(fd_, static_cast<uid_t>(-1), st.st_gid);
    }
    ::fchmod(fd_, mode);
    spills_ = std::make_unique<FileSpills>(folder_of(target_));
    return true;
}

bool ReportFile::commit(report::HtmlReport& r, std::string& reason) {
    batch::FdSink sink(fd_);
    const bool written = r.write(sink);
    const int write_error = r.error();
    const bool closed = ::close(fd_) == 0;
    const int close_error = errno;
    fd_ = -1;
    if (!written || !closed) {
        reason = std::strerror(!written ? write_error : close_error);
        discard();
        return false;
    }
    // Whatever took the name while the cases were sized must still be what
    // was checked, or a regular file.
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        reason = std::string("it has become ") + kind_of(st.st_mode) + ", not a regular file";
        discard();
        return false;
    }
    BlockEndingSignals held;
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        reason = std::strerror(errno);
        discard();
        return false;
    }
    forget_removal();
    temp_.clear();
    return true;
}

void ReportFile::discard() {
    if (fd_ >= 0) ::close(fd_), fd_ = -1;
    if (temp_.empty()) return;
    BlockEndingSignals held;
    ::unlink(temp_.c_str());
    forget_removal();
    temp_.clear();
}
