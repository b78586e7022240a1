#include "batch/row_pool.hpp"

#include "numeric/ext80_x87.hpp"

namespace batch {

void RecordChunk::add(const CsvRecord& r) {
    // A line's fields as read are copied in one piece, separators and all:
    // one copy a record rather than one a field.
    const bool separated = r.one_line && r.count > 1;
    // ends_.size() is taken before this record's ends are pushed, so it is the index of its first
    // field's end.
    records_.push_back({ends_.size(), r.count, r.line, r.end_line, r.problem, r.known_plain, separated, r.problem_field,
                        r.quote_line, r.quote_end_line});
    if (separated) {
        // Needs the fields to lie in one buffer with a single byte between neighbours. Fields ab,
        // c and an empty one are kept as "ab,c," with the ends 2, 4 and 5.
        const char* const first = r.fields[0].data();
        const std::string_view last = r.fields[r.count - 1];
        const std::size_t at = bytes_.size();
        bytes_.append(first, static_cast<std::size_t>(last.data() + last.size() - first));
        for (std::size_t i = 1; i < r.count; ++i)
            ends_.push_back(at + static_cast<std::size_t>(r.fields[i].data() - 1 - first));
        ends_.push_back(bytes_.size());
        return;
    }
    for (std::size_t i = 0; i < r.count; ++i) {
        bytes_ += r.field(i);
        ends_.push_back(bytes_.size());
    }
}

void RecordChunk::get(std::size_t k, CsvRecord& r) const {
    const Record& c = records_[k];
    if (r.fields.size() < c.count) r.fields.resize(c.count);
    for (std::size_t i = 0; i < c.count; ++i) {
        // A field starts where the one before it ends, even if that belongs to the previous
        // record. Within a separated record one byte more skips the separator: with the ends 2, 4,
        // 5 the second field is [3, 4).
        const std::size_t at = c.first + i, start = at == 0 ? 0 : ends_[at - 1] + (c.separated && i > 0);
        r.fields[i] = std::string_view(bytes_.data() + start, ends_[at] - start);
    }
    r.count = c.count;
    r.line = c.line;
    r.end_line = c.end_line;
    r.problem = c.problem;
    r.problem_field = c.problem_field;
    r.quote_line = c.quote_line;
    r.quote_end_line = c.quote_end_line;
    // Not kept in Record, so it is reset: r is reused, and a true left from another record would
    // be wrong here.
    r.known_ascii = false;
    r.known_plain = c.known_plain;
}

void RecordChunk::clear() {
    input = nullptr;
    out.clear();
    not_sized = 0;
    bytes_.clear();
    ends_.clear();
    records_.clear();
}

#ifndef __EMSCRIPTEN__
RowPool::RowPool(std::size_t threads, Work work) : work_(std::move(work)) {
    threads_.reserve(threads);
    for (std::size_t w = 0; w < threads; ++w) threads_.emplace_back([this, w] { serve(w); });
}

RowPool::~RowPool() {
    {
        std::lock_guard lock(m_);
        // Set under the lock, or a worker that has just found nothing to do could miss the wake-up
        // and sleep on, and join would never return.
        stopping_ = true;
    }
    work_ready_.notify_all();
    for (std::thread& t : threads_) t.join();
}

std::unique_ptr<RecordChunk> RowPool::fresh() {
    if (spare_.empty()) return std::make_unique<RecordChunk>();
    std::unique_ptr<RecordChunk> c = std::move(spare_.back());
    spare_.pop_back();
    return c;
}

void RowPool::submit(std::unique_ptr<RecordChunk> c) {
    auto slot = std::make_shared<Slot>();
    slot->chunk = std::move(c);
    order_.push_back(slot);
    {
        std::lock_guard lock(m_);
        todo_.push_back(std::move(slot));
    }
    work_ready_.notify_one();
}

std::unique_ptr<RecordChunk> RowPool::oldest() {
    if (order_.empty()) return nullptr;
    std::shared_ptr<Slot> slot = std::move(order_.front());
    order_.pop_front();
    std::unique_lock lock(m_);
    chunk_done_.wait(lock, [&] { return slot->done; });
    // After a throw the chunk goes with its slot and does not reach spare_.
    if (slot->failed) std::rethrow_exception(slot->failed);
    return std::move(slot->chunk);
}

void RowPool::hand_back(std::unique_ptr<RecordChunk> c) {
    c->clear();
    spare_.push_back(std::move(c));
}

void RowPool::serve(std::size_t worker) {
    // The x87 unit's mode is each thread's own.
    numeric::ext80_x87::ensure_x87_mode();
    for (;;) {
        std::shared_ptr<Slot> slot;
        {
            std::unique_lock lock(m_);
            work_ready_.wait(lock, [&] { return stopping_ || !todo_.empty(); });
            if (todo_.empty()) return;
            slot = std::move(todo_.front());
            todo_.pop_front();
        }
        std::exception_ptr failed;
        try {
            work_(*slot->chunk, worker);
        } catch (...) {
            // An exception that left the thread's function would end the program, so it is carried
            // over to oldest().
            failed = std::current_exception();
        }
        {
            std::lock_guard lock(m_);
            slot->failed = failed;
            slot->done = true;
        }
        chunk_done_.notify_all();
    }
}

#endif

}  // namespace batch
