// Where the cases come from: a file descriptor for the program, a text in
// memory for tests and benchmarks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace batch {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to n bytes into buf: the count, 0 at the end of input, -1 on a read
    // error (error() then holds errno).
    virtual std::ptrdiff_t read(char* buf, std::size_t n) = 0;
    // True when a read now would wait for the producer.
    virtual bool would_block() { return false; }
    int error() const { return error_; }

protected:
    int error_ = 0;
};

class StringSource : public ByteSource {
public:
    explicit StringSource(std::string text) : text_(std::move(text)) {}
    std::ptrdiff_t read(char* buf, std::size_t n) override {
        const std::size_t k = std::min(n, text_.size() - pos_);
        text_.copy(buf, k, pos_);
        pos_ += k;
        return static_cast<std::ptrdiff_t>(k);
    }

private:
    std::string text_;
    std::size_t pos_ = 0;
};

// read(2) on a descriptor the caller owns; retries after EINTR.
class FdSource : public ByteSource {
public:
    explicit FdSource(int fd) : fd_(fd) {}
    std::ptrdiff_t read(char* buf, std::size_t n) override;
    bool would_block() override;

private:
    int fd_;
};

}  // namespace batch
