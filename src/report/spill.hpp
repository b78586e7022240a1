// Where the report keeps its parts until the first page, which needs every
// case's counts, can be written ahead of them: in memory for a few cases
// (tests, the module), in files for the program, so that its memory does
// not grow with the number of cases.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "batch/byte_sink.hpp"

namespace report {

class Spill : public batch::ByteSink {
public:
    // Everything written, in order, into to; false on a failure of either
    // (error() of the one that failed says why).
    virtual bool replay(batch::ByteSink& to) = 0;
};

class SpillMaker {
public:
    virtual ~SpillMaker() = default;
    // A new empty spill, or null (errno says why).
    virtual std::unique_ptr<Spill> make() = 0;
};

class MemorySpill : public Spill {
public:
    bool write(std::string_view t) override {
        text_ += t;
        return true;
    }
    bool replay(batch::ByteSink& to) override;

private:
    std::string text_;
};

class MemorySpills : public SpillMaker {
public:
    std::unique_ptr<Spill> make() override { return std::make_unique<MemorySpill>(); }
};

// One part of the report as it grows: its text in memory until it reaches a
// block, then in a spill, made only then, so a short report makes none.
class SpillBuffer {
public:
    explicit SpillBuffer(SpillMaker& maker) : maker_(&maker) {}
    // Where the next text goes; settle() after appending.
    std::string& text() { return text_; }
    // Moves a full block into the spill; false once writing has failed.
    bool settle() { return text_.size() < block || flush(); }
    bool empty() const { return text_.empty() && !spill_; }
    // Everything in order into to.
    bool replay(batch::ByteSink& to);
    // errno of the failure, or 0.
    int error() const { return error_; }

private:
    static constexpr std::size_t block = 1 << 16;
    bool flush();
    SpillMaker* maker_;
    std::unique_ptr<Spill> spill_;
    std::string text_;
    int error_ = 0;
};

}  // namespace report
