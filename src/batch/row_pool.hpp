// Records sized on a few worker threads, a chunk of them at a time, their
// rows handed back strictly in input order. Cases are independent, so the
// output is the same byte for byte as on one thread; at most a bounded
// number of chunks is in flight, so memory stays flat.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "batch/csv_reader.hpp"

namespace batch {

// Records copied out of the reader's buffer (its views last one record),
// and the rows made of them.
class RecordChunk {
public:
    void add(const CsvRecord& r);
    std::size_t size() const { return records_.size(); }
    // Record k into r, its fields viewing this chunk.
    void get(std::size_t k, CsvRecord& r) const;
    void clear();

    const void* input = nullptr;  // what the records are read against
    std::string out;              // the rows, as they go out
    long not_sized = 0;

private:
    struct Record {
        std::size_t first, count;  // into ends_
        long line, end_line;
        CsvRecord::Problem problem;
        bool known_plain;
        bool separated;  // its fields kept with the separator between each two
        std::size_t problem_field;
        long quote_line, quote_end_line;
    };
    std::string bytes_;
    std::vector<std::size_t> ends_;  // each field's end in bytes_
    std::vector<Record> records_;
};

#ifdef __EMSCRIPTEN__
// The browser's module sizes on one thread: it never makes a pool, and holds
// none of the thread code.
class RowPool {
public:
    using Work = std::function<void(RecordChunk&, std::size_t worker)>;
    RowPool(std::size_t, Work) { std::abort(); }
    std::unique_ptr<RecordChunk> fresh() { return nullptr; }
    void submit(std::unique_ptr<RecordChunk>) {}
    std::size_t in_flight() const { return 0; }
    std::unique_ptr<RecordChunk> oldest() { return nullptr; }
    void hand_back(std::unique_ptr<RecordChunk>) {}
};
#else
class RowPool {
public:
    // work(chunk, worker) fills chunk.out; worker (0 to threads - 1) names
    // the thread's own state.
    using Work = std::function<void(RecordChunk&, std::size_t worker)>;
    RowPool(std::size_t threads, Work work);
    ~RowPool();
    RowPool(const RowPool&) = delete;
    RowPool& operator=(const RowPool&) = delete;

    // An empty chunk to fill (one handed back before, or a new one).
    std::unique_ptr<RecordChunk> fresh();
    void submit(std::unique_ptr<RecordChunk> c);
    std::size_t in_flight() const { return order_.size(); }
    // The oldest chunk submitted, once sized; nothing when none is in flight.
    std::unique_ptr<RecordChunk> oldest();
    void hand_back(std::unique_ptr<RecordChunk> c);

private:
    void serve(std::size_t worker);

    Work work_;
    std::mutex m_;
    std::condition_variable work_ready_, chunk_done_;
    struct Slot {
        std::unique_ptr<RecordChunk> chunk;
        bool done = false;          // under m_
        std::exception_ptr failed;  // what the work threw, thrown again by oldest()
    };
    std::deque<std::shared_ptr<Slot> > todo_;   // under m_
    std::deque<std::shared_ptr<Slot> > order_;  // the caller's thread only
    std::vector<std::unique_ptr<RecordChunk> > spare_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
#endif

}  // namespace batch
