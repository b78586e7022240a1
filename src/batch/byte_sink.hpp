// Where the rows go: a file descriptor for the program, a text in memory
// for tests and benchmarks.
#pragma once

#include <string>
#include <string_view>

namespace batch {

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // All of t, or false (error() then holds errno).
    virtual bool write(std::string_view t) = 0;
    int error() const { return error_; }

protected:
    int error_ = 0;
};

class StringSink : public ByteSink {
public:
    bool write(std::string_view t) override {
        text += t;
        return true;
    }
    std::string text;
};

// write(2) on a descriptor the caller owns; retries after EINTR.
class FdSink : public ByteSink {
public:
    explicit FdSink(int fd) : fd_(fd) {}
    bool write(std::string_view t) override;

private:
    int fd_;
};

}  // namespace batch
