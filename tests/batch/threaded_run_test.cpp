// Cases sized on worker threads give what one thread gives, byte for byte:
// the rows in input order, the counts, the progress calls and the messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/batch_run.hpp"

using namespace batch;

namespace {

// Rows of every kind the batch meets: sized (measured and not, heaters,
// decimal commas), refused, stopped by an Overflow, unreadable fields, too
// many fields, quoted carried text; enough of them for many chunks.
std::string generated(std::size_t rows, char sep, bool si) {
    std::string t =
        si ? "name,height_mm,width_mm,depth_mm,covered,ambient_c,desired_c,measured_c,watts,nema,heater,note\n"
           : "name,height,width,depth,covered,ambient,desired,measured,watts,nema,heater,note\n";
    // Done before any row is added, so only the header's commas change.
    for (char& c : t)
        if (c == ',') c = sep;
    // Where the comma does not separate fields it is the decimal mark: a width reads 12.5 in the
    // comma file and 12,5 in the semicolon one.
    const char mark = sep == ',' ? '.' : ',';
    // Writes the separator after the value, so the last column, note, is written without it
    // further down.
    auto field = [&](std::string_view f) {
        t += f;
        t += sep;
    };
    auto number = [&](std::size_t n) { field(std::to_string(n)); };
    for (std::size_t i = 0; i < rows; ++i) {
        // The pattern of values starts again every 997 rows, while the name goes on counting with
        // i and keeps each row distinct.
        const std::size_t k = i % 997;
        field("case " + std::to_string(i));
        if (k % 41 == 0) field("7E+2" + std::to_string(k % 10));  // overflows the area
        else if (k % 53 == 0) field("abc");
        else number(si ? 500 + k % 700 : 20 + k % 50);
        // The width is put together from three pieces, the last of which brings the separator.
        t += std::to_string(si ? 300 + k % 500 : 12 + k % 37);
        t += mark;
        field("5");
        number(si ? 200 + k % 300 : 8 + k % 13);
        field(k % 31 == 0 ? "Q" : k % 3 ? "" : "TR");
        number(si ? 20 + k % 30 : 70 + k % 60);
        number(si ? 15 + k % 20 : 60 + k % 45);
        field(k % 4 ? "" : si ? "37" : "99");
        number(k * 7 % 2000);
        field(k % 2 ? "Y" : "N");
        field(k % 5 ? "" : "I");
        // With a comma this writes "a, ""b""" in quotes, which reads back as a, "b": both a
        // separator and quotes inside one field. Every seventh k leaves the note empty.
        if (k % 7) {
            t += "\"a";
            t += sep;
            t += " \"\"b\"\"\"";
        }
        // A thirteenth field under a header of twelve.
        if (k % 89 == 0) {
            t += sep;
            t += "extra";
        }
        t += k % 2 ? "\r\n" : "\n";
    }
    return t;
}

// All that a run gives and that must not depend on the number of threads.
struct Sized {
    RunResult result;
    std::string out;
    std::vector<long> progress;
};

Sized run(const std::vector<std::string>& texts, RunOptions o, std::size_t jobs) {
    // inputs points into this vector, so it is filled in one go and must neither grow nor die
    // before run_batch returns.
    std::vector<StringSource> sources(texts.begin(), texts.end());
    std::vector<NamedSource> inputs;
    for (std::size_t i = 0; i < sources.size(); ++i)
        inputs.push_back({&sources[i], std::string(1, static_cast<char>('a' + i)) + ".csv"});
    Sized r;
    o.jobs = jobs;
    // Each call is recorded in order, so a report that is missing, doubled or early shows up in
    // the comparison.
    o.progress = [&r](long cases) { r.progress.push_back(cases); };
    StringSink sink;
    r.result = run_batch(inputs, sink, o);
    r.out = std::move(sink.text);
    return r;
}

void expect_same(const Sized& one, const Sized& many) {
    EXPECT_EQ(one.result.status, many.result.status);
    EXPECT_EQ(one.result.cases, many.result.cases);
    EXPECT_EQ(one.result.not_sized, many.result.not_sized);
    EXPECT_EQ(one.result.message, many.result.message);
    EXPECT_EQ(one.result.quote_file, many.result.quote_file);
    EXPECT_EQ(one.result.quote_line, many.result.quote_line);
    EXPECT_EQ(one.result.quote_lines_held, many.result.quote_lines_held);
    EXPECT_EQ(one.progress, many.progress);
    // EXPECT_TRUE keeps a failure from printing two outputs of thousands of rows.
    EXPECT_TRUE(one.out == many.out) << "the outputs differ";
}

TEST(ThreadedRun, GivesWhatOneThreadGives) {
    const std::string comma = generated(9000, ',', false), semicolon = generated(5000, ';', false);
    std::string latin1 = comma;  // a field decoded leaves its line's other fields where they were read
    // "case 12" becomes a c, the byte E1, then "se 12". That byte followed by an s is not valid
    // UTF-8, so the names cannot be read as such.
    for (std::size_t at = 0; (at = latin1.find("case ", at)) != std::string::npos; at += 5) latin1[at + 1] = '\xe1';
    struct Case {
        const char* what;
        std::vector<std::string> files;
        Format format;
        Units units;
    };
    const std::vector<Case> cases = {
        {"one file", {comma}, Format::csv, Units::screens},
        {"several files, each its own separator", {comma, semicolon, comma}, Format::csv, Units::screens},
        {"JSON lines", {semicolon, comma}, Format::json_lines, Units::screens},
        {"SI in and out", {generated(7000, ',', true)}, Format::csv, Units::si},
        {"SI figures of an imperial file", {comma}, Format::csv, Units::si},
        {"a quote never closed at the end", {comma, comma + "last,\"36,24\n"}, Format::csv, Units::screens},
        {"names in Windows-1252, decoded as read", {latin1}, Format::csv, Units::screens},
        {"fewer rows than a chunk", {generated(10, ',', false)}, Format::csv, Units::screens},
        {"the header alone", {generated(0, ',', false)}, Format::csv, Units::screens},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunOptions o;
        o.format = c.format;
        o.units = c.units;
        // The run on one thread is the reference; the runs with 2 and 5 jobs get the same texts
        // and options.
        const Sized one = run(c.files, o, 1);
        ASSERT_GT(one.out.size(), 0u);
        if (one.result.cases > 1000) {  // the fixture holds both kinds of row
            EXPECT_GT(one.result.not_sized, 0);
            EXPECT_LT(one.result.not_sized, one.result.cases / 2);
        }
        for (std::size_t jobs : {2, 5}) expect_same(one, run(c.files, o, jobs));
    }
}

// Takes the first writes, then fails as a full disk does.
class FailingSink : public ByteSink {
public:
    explicit FailingSink(int writes) : left_(writes) {}
    bool write(std::string_view) override {
        // With 3 the first three writes succeed and the fourth finds 0. The count goes on below
        // zero, so every later write fails too.
        if (left_-- > 0) return true;
        error_ = 28;  // ENOSPC
        return false;
    }

private:
    int left_;
};

TEST(ThreadedRun, AFailedWriteEndsTheRunAsOnOneThread) {
    const std::string text = generated(20000, ',', false);
    // 0 fails at the very first write, 3 when some output has already been taken.
    for (int writes : {0, 3}) {
        RunResult r[2];
        for (std::size_t jobs : {1, 4}) {
            // Source and sink are made anew for each run, since a run uses up both the text and
            // the count of writes.
            StringSource src(text);
            FailingSink sink(writes);
            RunOptions o;
            o.jobs = jobs;
            r[jobs == 1 ? 0 : 1] = run_batch(src, sink, o);
        }
        EXPECT_EQ(r[0].status, RunResult::Status::failed);
        EXPECT_EQ(r[1].status, RunResult::Status::failed);
        EXPECT_EQ(r[0].message, r[1].message);
    }
}

}  // namespace
