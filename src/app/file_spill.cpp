/*
 * Keeps text in a file without a name and copies it back out on request. FileSpills::make opens
 * the descriptor, and the FileSpill it returns owns it until destruction. Writing and replay share
 * one file offset, so replay first rewinds, and a replay that succeeds leaves the offset at the
 * end.
 */
#include "app/file_spill.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "app/temp_cleanup.hpp"

namespace {

class FileSpill : public report::Spill {
public:
    explicit FileSpill(int fd) : fd_(fd) {}
    ~FileSpill() override { ::close(fd_); }
    FileSpill(const FileSpill&) = delete;
    FileSpill& operator=(const FileSpill&) = delete;

    bool write(std::string_view t) override {
        // The sink lasts for this one call, so its error is copied to error_ before it goes.
        batch::FdSink sink(fd_);
        if (sink.write(t)) return true;
        error_ = sink.error();
        return false;
    }

    bool replay(batch::ByteSink& to) override {
        if (::lseek(fd_, 0, SEEK_SET) != 0) return fail(errno);
        std::vector<char> buf(1 << 20);
        for (;;) {
            const ssize_t n = ::read(fd_, buf.data(), buf.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return fail(errno);
            if (n == 0) return true;
            if (!to.write(std::string_view(buf.data(), static_cast<std::size_t>(n)))) return fail(to.error());
        }
    }

private:
    bool fail(int e) {
        error_ = e;
        return false;
    }
    int fd_;
};

}  // namespace

std::unique_ptr<report::Spill> FileSpills::make() {
    int fd = ::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        // A file system without unnamed files: a named one, unlinked at once.
        std::string name = folder_ + "/.corv00-size.XXXXXX";
        // Lives to the end of this block, past the unlink: a process ended between the two calls
        // would leave the named file in the folder.
        BlockEndingSignals held;
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return nullptr;
        ::unlink(name.c_str());
    }
    return std::make_unique<FileSpill>(fd);
}
