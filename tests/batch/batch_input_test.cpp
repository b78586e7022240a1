// What the batch takes and what it refuses: CSV records, the header, each
// reason a case cannot be sized, and the two output forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "batch/batch_run.hpp"
#include "batch/csv_reader.hpp"

using namespace batch;

namespace {

// Feeds CSV text held in memory to the reader and to whole batch runs, and compares what comes
// back with text written out by hand. The reader tests go through ChunkSource and records(), which
// copy each record into a plain value that compares and prints. The run tests go through run() for
// one unnamed input or run_files() for named ones; both collect the output in a string and return
// it with the run's result. Most tests loop over a table whose row name is printed on failure.
// Expected rows are exact text, so a column added, moved or renamed shows up in many of them.
struct Record {
    long line;
    std::vector<std::string> fields;
    CsvRecord::Problem problem;
    friend bool operator==(const Record&, const Record&) = default;
};

// GoogleTest finds this by the argument's type and uses it to print a mismatch. The brackets make
// empty fields and blanks visible: the fields "" and " " print as [] [ ]. The problem is shown as
// its number in the enum.
std::ostream& operator<<(std::ostream& o, const Record& r) {
    o << "line " << r.line << " problem " << static_cast<int>(r.problem) << ":";
    for (const std::string& f : r.fields) o << " [" << f << "]";
    return o;
}

// Hands the text over at most chunk bytes a read, as a pipe may.
class ChunkSource : public ByteSource {
public:
    // The text is moved into a StringSource, which keeps the read position; this class adds only
    // the cap.
    ChunkSource(std::string text, std::size_t chunk) : text_(std::move(text)), chunk_(chunk) {}
    // The smaller of the caller's room and chunk_ is passed on, so a read never exceeds the
    // buffer. With chunk_ at npos the cap has no effect, and with 1 the reader gets one byte a
    // call.
    std::ptrdiff_t read(char* buf, std::size_t n) override { return text_.read(buf, std::min(n, chunk_)); }

private:
    StringSource text_;
    std::size_t chunk_;
};

// Reads the whole text to the end and returns its records in order. The default chunk of npos
// leaves the read size to the reader; a test passes 1 to force the smallest reads.
std::vector<Record> records(const std::string& text, std::size_t chunk = std::string::npos) {
    ChunkSource src(text, chunk);
    CsvReader reader(src);
    CsvRecord r;
    std::vector<Record> out;
    // The same CsvRecord is handed to each call of next, and only its first count fields belong to
    // the current record. The copy therefore stops at count instead of taking the whole vector.
    while (reader.next(r))
        out.push_back({r.line, {r.fields.begin(), r.fields.begin() + static_cast<long>(r.count)}, r.problem});
    return out;
}

using P = CsvRecord::Problem;

TEST(CsvReader, FieldsQuotesAndLineEnds) {
    struct Case {
        const char* name;
        std::string text;
        // A record with a quoting problem is still returned with the fields read so far: "a"b,c
        // gives the fields ab and c together with text_after_quote, and reading goes on with the
        // next line.
        std::vector<Record> want;
    } const cases[] = {
        {"plain, no line end at the end", "a,b\n1,2", {{1, {"a", "b"}, P::none}, {2, {"1", "2"}, P::none}}},
        {"CR LF", "a,b\r\n1,2\r\n", {{1, {"a", "b"}, P::none}, {2, {"1", "2"}, P::none}}},
        {"quoted comma, doubled quote, line end inside quotes",
         "\"x,y\",\"say \"\"hi\"\"\",\"two\nlines\"\nnext\n",
         {{1, {"x,y", "say \"hi\"", "two\nlines"}, P::none}, {3, {"next"}, P::none}}},
        {"empty fields", ",,x\n", {{1, {"", "", "x"}, P::none}}},
        {"lines of separators and blanks are no records", ",,\n , \nx\n", {{3, {"x"}, P::none}}},
        {"nor after the first record",
         "a\n,,\n , \n\t\n;\nb\n",
         {{1, {"a"}, P::none}, {5, {";"}, P::none}, {6, {"b"}, P::none}}},
        {"empty lines are no records, a quoted empty field is one",
         "\n\r\na\n\n\"\"\n",
         {{3, {"a"}, P::none}, {5, {""}, P::none}}},
        {"a line of blanks is no record, quoted blanks are a field",
         " \t\r\na\n\" \"\n",
         {{2, {"a"}, P::none}, {3, {" "}, P::none}}},
        {"quote not closed", "a,\"b\nc", {{1, {"a", "b\nc"}, P::unterminated_quote}}},
        {"text after the closing quote", "\"a\"b,c\nd\n", {{1, {"ab", "c"}, P::text_after_quote}, {2, {"d"}, P::none}}},
        // As old Mac exports end their lines; inside quotes it is text.
        {"a lone CR ends a line",
         "a\rb,c\r\"x\ry\"\r",
         {{1, {"a"}, P::none}, {2, {"b", "c"}, P::none}, {3, {"x\ry"}, P::none}}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(records(k.text), k.want) << k.name;
        // One byte a read puts a CR and its LF, or the two halves of a doubled quote, into
        // separate reads. The reader has to carry its state from one read to the next to give the
        // same records as from the whole text.
        EXPECT_EQ(records(k.text, 1), k.want) << k.name << ", a byte a read";
    }
}

TEST(CsvReader, MemoryStaysBoundedOnHugeRecords) {
    // Ten bytes over the limit: the field comes back at exactly max_field_bytes and the ten are
    // dropped.
    const std::string long_field(CsvReader::max_field_bytes + 10, '7');
    auto r = records(long_field + ",x\nnext\n");
    ASSERT_EQ(r.size(), 2u);
    // Cut, and so longer than any entry line: the row refuses it by itself.
    EXPECT_EQ(r[0].problem, P::none);
    EXPECT_EQ(r[0].fields[0].size(), CsvReader::max_field_bytes);
    // The rest of a cut record has to be consumed up to its line end. If the reader stopped at the
    // limit, the leftover 7s would appear here as a record of their own.
    EXPECT_EQ(r[1].fields, std::vector<std::string>{"next"});

    std::string many;
    // Each pass adds one field and its comma, and the last comma opens one more, so the line holds
    // 3 x max_fields + 1 fields. Only the first max_fields are kept, and unlike an overlong field
    // this is reported as a problem.
    for (std::size_t i = 0; i < CsvReader::max_fields * 3; ++i) many += "1,";
    r = records(many + "\nnext\n");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].problem, P::too_many_fields);
    EXPECT_EQ(r[0].fields.size(), CsvReader::max_fields);
    EXPECT_EQ(r[1].fields, std::vector<std::string>{"next"});
}

// ------------------------------------------------------------ whole runs

const std::string header = "height,width,depth,covered,ambient,desired,measured,watts,nema,heater\n";

// The result and the text written are kept side by side, because a failed run is judged by its
// message and also by having written nothing.
struct Outcome {
    RunResult result;
    std::string out;
};

// Runs one input without a name, so the output has no file column and header messages carry no
// file name. For named inputs or other options there is run_files.
Outcome run(const std::string& in, Format f = Format::csv) {
    StringSource src(in);
    StringSink sink;
    RunOptions o;
    o.format = f;
    RunResult r = run_batch(src, sink, o);
    return {r, sink.text};
}

// The output lines after the header.
std::vector<std::string> rows_of(const std::string& out) {
    // Splits at each LF without looking at quotes, so it suits output whose fields hold no line
    // end. If the output uses CR LF, the CR stays at the end of each row.
    std::vector<std::string> rows;
    // With no output at all, find gives npos and adding 1 wraps to 0, so the loop does not start
    // and the list is empty. For "h\n1\n23\n", at starts at 2, moves to 4 and then to 7, the size,
    // which ends the loop.
    std::size_t at = out.find('\n') + 1;
    while (at < out.size()) {
        const std::size_t end = out.find('\n', at);
        rows.push_back(out.substr(at, end - at));
        at = end + 1;
    }
    return rows;
}

// A header that cannot be used fails the run before anything is written. Problems are gathered
// into one message, missing columns first and then those given twice. Names count as the same
// column regardless of case or a unit suffix, so HEIGHT repeats height and width_mm repeats width;
// the spellings are listed only where they differ.
TEST(BatchRun, HeaderProblemsAreUsageErrors) {
    struct Case {
        const char* name;
        std::string in;
        std::string message;
    } const cases[] = {
        {"empty input", "", "no header line: the input is empty"},
        {"empty lines only", "\n\r\n", "no header line: the input is empty"},
        {"missing column", "height,width,depth,covered,ambient,desired,measured,nema,heater\n",
         "missing column 'watts'"},
        {"every problem at once", "height,HEIGHT,width_mm,width,depth,covered,ambient,desired,measured,depth\n",
         "missing columns 'watts', 'nema', 'heater'; columns 'height' (as 'height', 'HEIGHT'), 'width' (as "
         "'width_mm', 'width'), 'depth' given twice"},
        {"bad quoting in the header", "\"height\n", "header line 1: quoted field not closed"},
    };
    for (const Case& k : cases) {
        const Outcome r = run(k.in);
        EXPECT_EQ(r.result.status, RunResult::Status::failed) << k.name;
        EXPECT_EQ(r.result.message, k.message) << k.name;
        EXPECT_EQ(r.out, "") << k.name;
    }
}

// Blanks around a header name and its case are ignored, as "Name " and " HEIGHT" show. A run with
// no cases counts as all_sized, since none was refused.
TEST(BatchRun, HeaderOnlyGivesTheOutputHeaderAlone) {
    const Outcome r = run("Name , HEIGHT,width,depth,covered,ambient,desired,measured,watts,nema,heater\r\n");
    EXPECT_EQ(r.result.status, RunResult::Status::all_sized);
    EXPECT_EQ(r.result.cases, 0);
    EXPECT_EQ(r.out.substr(0, 15), "line,name,heigh");
    // The first LF is also the last character, so the header line is the whole output.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);
}

// Fields are found by their header name, so reversing the columns changes nothing in the output
// order. The dimensions 36, 24 and 12 give 2 x (864 + 432 + 288) / 144 = 22 for the total area.
// The name holds a comma and quotes, so it is written quoted with its quotes doubled.
TEST(BatchRun, ColumnsInAnyOrderAndTheNameCopied) {
    const Outcome r =
        run("heater,nema,watts,measured,desired,ambient,covered,depth,width,height,name\n"
            "U,N,500,,80,95,,12,24,36,\"Panel 4, \"\"east\"\"\"\n");
    EXPECT_EQ(r.result.status, RunResult::Status::all_sized);
    ASSERT_EQ(rows_of(r.out).size(), 1u);
    EXPECT_EQ(rows_of(r.out)[0],
              "2,\"Panel 4, \"\"east\"\"\",36,24,12,22,22,95,80,,500,186,Y,,,,,,,,,,,,,2037,"
              "QX-5303-LC,,,HEATER IS NOT REQUIRED,,");
}

// Each row breaks one thing, except the row about order, where height, covered and ambient are all
// bad and height is reported because it is asked first. Some refusals come from a field and others
// from a figure worked out later: 1000 x 1000 x 1000 gives 6,000,000 / 144, about 41,667, and
// stops at total_area.
TEST(BatchRun, EachReasonACaseIsNotSized) {
    struct Case {
        const char* name;
        std::string row;  // under header
        // The place is an input column or the figure that stopped the case. With too few fields it
        // is the first column left without one, so a single field names width; with too many it is
        // a number, "field 11", as the header has no name for it.
        std::string error, error_at;
    } const cases[] = {
        {"not a number", "12abc,24,12,,95,80,,500,N,", "Redo from start", "height"},
        {"a comma in a number", "36,\"2,4\",12,,95,80,,500,N,", "Redo from start", "width"},
        {"beyond the Single range", "36,24,1e39,,95,80,,500,N,", "Overflow", "depth"},
        {"type mark the number cannot carry", "36,24,12,,95.5%,80,,500,N,", "Type mismatch", "ambient"},
        {"longer than an entry line", "36,24,12,,95," + std::string(256, '8') + ",,500,N,",
         "longer than an entry line (255 characters)", "desired"},
        {"a dimension of 0", "36,0,12,,95,80,,500,N,", "not above 0", "width"},
        {"an empty dimension", ",24,12,,95,80,,500,N,", "not above 0", "height"},
        {"unknown face code", "36,24,12,TX,95,80,,500,N,", "not a face code", "covered"},
        {"seven face codes", "36,24,12,TSRFBOT,95,80,,500,N,", "more than six face codes", "covered"},
        {"measured refused", "36,24,12,,95,80,hot,500,N,", "Redo from start", "measured"},
        {"heat refused on the heat path", "36,24,12,,95,80,,&HZ,N,", "Redo from start", "watts"},
        {"NEMA 12 answer missing when cooling is needed", "36,24,12,,95,80,,500,,", "not Y or N", "nema"},
        {"NEMA 12 answer not a letter offered", "36,24,12,,95,80,,500,yes,", "not Y or N", "nema"},
        {"heater answer not a letter offered", "36,24,12,,95,80,,500,N,X", "not I or U", "heater"},
        {"the first refusal in the order asked", "0,24,12,X,hot,80,,500,N,", "not above 0", "height"},
        {"total area out of range", "1000,1000,1000,X,95,80,,500,N,", "Overflow", "total_area"},
        {"enclosure temperature out of range", "12,12,12,,95,80,,60000,N,", "Overflow", "enclosure_temp"},
        {"air flow out of range", "36,24,12,,95,95.001,,10,N,", "Overflow", "air_flow"},
        {"air conditioner out of range", "36,24,12,,95,80,,10000,Y,", "Overflow", "ac_btuh"},
        {"heater out of range", "500,500,500,,0,100,,0,N,U", "Overflow", "heater_watts"},
        {"a field too few", "36,24,12,,95,80,,500,N", "9 fields where the header has 10", "heater"},
        {"a single field", "36", "1 field where the header has 10", "width"},
        {"a field too many", "36,24,12,,95,80,,500,N,,7", "11 fields where the header has 10", "field 11"},
        {"quote not closed", "36,24,12,,95,80,,500,N,\"U",
         "quoted field not closed: the quote opened on line 2 ran to the end of the input", "heater"},
        {"text after a closing quote", "36,24,\"12\"x,,95,80,,500,N,", "text after a closing quote", "depth"},
    };
    for (const Case& k : cases) {
        // The LF added here falls inside the field when the row leaves a quote open, so that case
        // runs to the end of the input as its message says.
        const Outcome r = run(header + k.row + "\n");
        EXPECT_EQ(r.result.status, RunResult::Status::some_not_sized) << k.name;
        const std::vector<std::string> rows = rows_of(r.out);
        ASSERT_EQ(rows.size(), 1u) << k.name;
        // An error row holds the line, the name, and the two error columns alone.
        const std::string tail = "," + k.error + "," + k.error_at;
        // The error column is the 31st of 32, so 30 commas come before it: one after the line
        // number, 28 here and one at the start of tail. That leaves the 29 columns from name to
        // heater_note empty.
        EXPECT_EQ(rows[0], "2," + std::string(28, ',') + tail) << k.name;
    }
}

// Differs from the Overflow rows in the table above: there the row is left blank, while here the
// figures that were found are written next to the error.
TEST(BatchRun, AStopInTheAirConditionerOfTheAAnswerKeepsTheOtherFigures) {
    // Two WV-6400-P are enough; the answer M would go on to the heater.
    const Outcome r = run(header + "60,60,30,,40,150,,9600,Y,U\n");
    EXPECT_EQ(r.result.status, RunResult::Status::some_not_sized);
    // A row that holds figures still counts as not sized once its error column is filled.
    EXPECT_EQ(r.result.not_sized, 1);
    const std::vector<std::string> rows = rows_of(r.out);
    ASSERT_EQ(rows.size(), 1u);
    // The 2 and 141 are the units and temperature of the WV-6400, and 4032 is heater_watts. The
    // heater is thus worked out although ac_btuh, which comes before it in the row, overflowed and
    // is blank.
    EXPECT_EQ(rows[0], "2,,60,60,30,100,100,40,150,,9600,426,Y,,,,,,,2,141,,,,,,,,4032,,Overflow,ac_btuh");
}

// In the first row the heat of 97 comes from the measured 110, so the enclosure temperature stays
// empty. In the second the enclosure reaches 113, below the desired 200, so cooling is N. Reading
// either junk field would refuse its row.
TEST(BatchRun, FieldsTheScreensWouldNotAskForAreNotRead) {
    // A measured temperature: the heat is not asked. No cooling needed: the
    // NEMA 12 question is not asked.
    const Outcome r = run(header + "36,24,12,,95,100,110,junk,Y,\n" + "36,24,12,,95,200,,100,junk,\n");
    EXPECT_EQ(r.result.status, RunResult::Status::all_sized);
    const std::vector<std::string> rows = rows_of(r.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].substr(0, 42), "2,,36,24,12,22,22,95,100,110,97,,Y,,,,,1,9");
    EXPECT_EQ(rows[1].substr(0, 36), "3,,36,24,12,22,22,95,200,,100,113,N,");
}

TEST(BatchRun, AMinimumAmbientSizesTheHeaterAlone) {
    // 36 x 24 x 12 (22 sq. ft.), 95 ambient, 100 desired, uninsulated: 40 W at
    // 95; at 32 F (0 C) 548 W. Empty: at the ambient. Not read without a
    // heater, and refused where it is.
    const struct {
        // The suffix _c marks the value as Celsius: 32 in min_ambient and 0 in min_ambient_c are
        // the same temperature, and both give 548 W.
        const char* column;
        const char* min;
        const char* heater;
        const char* tail;  // heater_watts, heater_note, error, error_at
    } cases[] = {
        {"min_ambient", "32", "U", "548,,,"},
        {"min_ambient_c", "0", "U", "548,,,"},
        {"min_ambient", "", "U", "40,,,"},
        {"min_ambient", "100", "U", ",HEATER IS NOT REQUIRED,,"},
        {"min_ambient", "junk", "", ",,,"},
        {"min_ambient", "junk", "U", ",,Redo from start,min_ambient"},
        {"min_ambient_c", "junk", "U", ",,Redo from start,min_ambient_c"},
    };
    for (const auto& c : cases) {
        // The minimum goes in as an extra first column ahead of the standard header, so the other
        // fields are the same in each case.
        const Outcome r =
            run(std::string(c.column) + "," + header + c.min + ",36,24,12,,95,100,,500,N," + c.heater + "\n");
        const std::vector<std::string> rows = rows_of(r.out);
        ASSERT_EQ(rows.size(), 1u);
        const std::string tail = c.tail;
        // Only the last four columns are compared, counted from the end of the row, which keeps
        // the check independent of the cooling figures before them.
        EXPECT_EQ(rows[0].substr(rows[0].size() - tail.size()), tail) << c.column << " " << c.min << ": " << rows[0];
        // The figures before the heater are the ambient's; a refused one stops the case.
        EXPECT_EQ(rows[0].find(",95,100,,500,") != std::string::npos, tail.find("Redo") == std::string::npos);
    }
}

// The first and third cases are the same and the one between them overflows, so any state left
// over from the failed case would show as a difference between the two good rows.
TEST(BatchRun, TheBatchGoesOnAfterACaseThatCannotBeSized) {
    const Outcome r =
        run(header + "36,24,12,,95,80,,500,N,\n" + "1000,1000,1000,,95,80,,500,N,\n\n" + "36,24,12,,95,80,,500,N,\n");
    EXPECT_EQ(r.result.status, RunResult::Status::some_not_sized);
    // The failed case is counted among the cases as well as in not_sized; the empty line is in
    // neither count.
    EXPECT_EQ(r.result.cases, 3);
    EXPECT_EQ(r.result.not_sized, 1);
    const std::vector<std::string> rows = rows_of(r.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].substr(0, 2), "3,");
    // The empty line is counted: the third case starts on line 5.
    EXPECT_EQ(rows[2].substr(0, 2), "5,");
    // The line number, one digit and a comma, is skipped because it is the only part that may
    // differ.
    EXPECT_EQ(rows[2].substr(2), rows[0].substr(2));
}

// The name sits in the first column and was read before the row went wrong, so it is still
// reported and the user can find the row by it. The second row has a name, height and width, which
// makes depth the first column missing.
TEST(BatchRun, ARowThatCannotBeReadKeepsItsOwnName) {
    const Outcome r = run("name," + header + "first,36,24,12,,95,80,,500,N,\n" + "second,36,24\n" + "third,\"36\n");
    const std::vector<std::string> rows = rows_of(r.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], "3,second," + std::string(28, ',') + "3 fields where the header has 11,depth");
    EXPECT_EQ(rows[2], "4,third," + std::string(28, ',') +
                           "quoted field not closed: the quote opened on line 4 ran to the end of the input,height");
}

// One byte decides between the two rows: a name of exactly max_whole_field_bytes is copied whole,
// and one with a further n is refused. A shortened name could be taken for another one, so the
// refused row leaves the name empty.
TEST(BatchRun, ANameIsKeptWholeUpToItsLimitAndNeverCut) {
    const std::string row = ",36,24,12,,95,80,,500,N,\n";
    const std::string whole(CsvReader::max_whole_field_bytes, 'n');
    const Outcome r = run("name," + header + whole + row + whole + "n" + row);
    const std::vector<std::string> rows = rows_of(r.out);
    ASSERT_EQ(rows.size(), 2u);
    // The 12 is the length of "2," plus that of ",36,24,12,".
    EXPECT_EQ(rows[0].substr(0, whole.size() + 12), "2," + whole + ",36,24,12,");
    EXPECT_EQ(rows[1], "3," + std::string(29, ',') + "field longer than 16 MiB,name");
}

TEST(BatchRun, JsonLines) {
    const Outcome r =
        run("name,height,width,depth,covered,ambient,desired,measured,watts,nema,heater\n"
            "\"a\"\"\\\t\xC3\xA9\",36,24,12,,80,95,,500,n,\n"
            ",36,24,12,,95,80,x,500,N,\n",
            Format::json_lines);
    EXPECT_EQ(r.result.status, RunResult::Status::some_not_sized);
    const std::string first =
        "{\"line\":2,\"name\":\"a\\\"\\\\\\u0009\xC3\xA9\",\"height\":36,\"width\":24,\"depth\":12,"
        "\"total_area\":22,\"open_area\":22,\"ambient\":80,\"desired\":95,\"measured\":null,"
        "\"heat_watts\":500,\"enclosure_temp\":171,\"cooling\":\"Y\",\"wv6100_units\":null,"
        "\"wv6100_temp\":null,\"wv6200_units\":null,\"wv6200_temp\":null,\"wv6300_units\":null,"
        "\"wv6300_temp\":null,\"wv6400_units\":null,\"wv6400_temp\":null,\"air_flow\":133,\"fp700_temp\":null,"
        "\"fp710_temp\":88,\"fp7200_temp\":84,\"ac_btuh\":null,\"ac_model\":null,\"ac_note\":null,"
        "\"heater_watts\":null,\"heater_note\":null,\"error\":null,\"error_at\":null}\n";
    // substr throws when its start lies past the end, so a short output has to stop the test here
    // before the second line is cut out.
    ASSERT_GE(r.out.size(), first.size());
    EXPECT_EQ(r.out.substr(0, first.size()), first);
    const std::string second = r.out.substr(first.size());
    EXPECT_EQ(second.substr(0, 22), "{\"line\":3,\"name\":null,");
    EXPECT_NE(second.find("\"error\":\"Redo from start\",\"error_at\":\"measured\"}\n"), std::string::npos);
}

// ------------------------------------------------ each file as it is alone

TEST(CsvReader, TheSepLineAndTheFirstLineEnd) {
    struct Case {
        std::string text;
        char separator;
        bool sep_line;
        std::string_view line_end;
        long header_line;
    } const cases[] = {
        {"a;b;c,d\n", ';', false, "\n", 1},
        {"a,b\r\n", ',', false, "\r\n", 1},
        {"a\tb\r", '\t', false, "\r", 1},
        {"a,b", ',', false, "", 1},
        {"sep=;\r\na,b;c\r\n", ';', true, "\r\n", 2},
        {"sep=\t\na,b\n", '\t', true, "\n", 2},
        {"sep=|\na\n", ',', false, "\n", 1},  // none of the three: a record like any
    };
    for (const Case& k : cases) {
        for (std::size_t chunk : {std::string::npos, std::size_t{1}}) {
            ChunkSource src(k.text, chunk);
            CsvReader reader(src);
            CsvRecord r;
            // The first call to next comes before the questions below, as reading the first record
            // is what settles the separator and the line end.
            ASSERT_TRUE(reader.next(r)) << k.text;
            EXPECT_EQ(reader.separator(), k.separator) << k.text;
            EXPECT_EQ(reader.separator_line(), k.sep_line) << k.text;
            EXPECT_EQ(reader.first_line_end(), k.line_end) << k.text;
            EXPECT_EQ(r.line, k.header_line) << k.text;
        }
    }
}

std::string utf16le(std::string_view ascii, bool mark) {
    // The mark is the bytes FF FE, the little-endian form of U+FEFF.
    std::string t = mark ? "\xFF\xFE" : "";
    // An ASCII character in UTF-16LE is its own byte followed by a zero byte, so "a," becomes 61
    // 00 2C 00. Characters outside ASCII need another conversion and do not belong in this
    // argument.
    for (char c : ascii) (t += c) += '\0';
    return t;
}

// Built from header, so it has to stay below it: constants in one file are initialised in the
// order they are written. It is 75 bytes long and case_row is 30, which the byte offsets expected
// below depend on: 2 for the mark plus 2 x 105 gives 212.
const std::string named = "name," + header;
const std::string case_row = "MCC-1,36,24,12,,95,80,,500,N,\n";
const std::string sized_row = "2,MCC-1,36,24,12,22,22,95,80,,500,186,Y,";  // how case_row's row begins

// Several inputs, each a text in memory named a.csv, b.csv, ...
Outcome run_files(const std::vector<std::string>& texts, RunOptions o = {}) {
    // The inputs hold pointers into this vector, so it is filled completely first and must not
    // grow afterwards.
    std::vector<StringSource> sources(texts.begin(), texts.end());
    std::vector<NamedSource> inputs;
    for (std::size_t i = 0; i < sources.size(); ++i)
        inputs.push_back({&sources[i], std::string(1, static_cast<char>('a' + i)) + ".csv"});
    StringSink sink;
    RunResult r = run_batch(inputs, sink, o);
    return {r, sink.text};
}

// Options that name the encoding instead of leaving it to be found from the bytes.
RunOptions forced(std::string encoding) {
    RunOptions o;
    o.encoding = std::move(encoding);
    return o;
}

// One repro a fault: the input, and what the run must give.
TEST(BatchRun, EachFileIsReadAsItWouldBeAlone) {
    using S = RunResult::Status;
    // The same columns as named, separated by semicolons. In such a file 36,5 is read as 36.5,
    // while in a comma file a quoted "36,5" is refused.
    const std::string semicolons = "name;height;width;depth;covered;ambient;desired;measured;watts;nema;heater\n";
    struct Case {
        const char* name;
        // With more than one file each output row starts with the file's name, and the separator
        // of the first file is used for the whole output. A name such as MCC;2 from a later comma
        // file is therefore quoted when the first file used semicolons.
        std::vector<std::string> files;
        RunOptions options;
        S status;
        std::string message;  // the whole message
        std::string out_has;  // in the output
    } const cases[] = {
        {"CR-only lines, a carried column last",
         {"name,height,width,depth,covered,ambient,desired,measured,watts,nema,heater,notes\r"
          "MCC-1,36,24,12,,95,80,,500,N,,east\rMCC-2,36,24,12,,95,80,,500,N,,west\r"},
         {},
         S::all_sized,
         "",
         "line,name,notes,height,"},
        {"CR-only lines, an input column last",
         {"name," + header.substr(0, header.size() - 1) + "\r" + case_row.substr(0, case_row.size() - 1) + "\r"},
         {},
         S::all_sized,
         "",
         "\n" + sized_row},
        {"a semicolon file's decimal comma after a comma file",
         {named + case_row, semicolons + "MCC-1;36,5;24;12;;95;80;;500;N;\n"},
         {},
         S::all_sized,
         "",
         "b.csv,2,MCC-1,36.5,24,"},
        {"a comma file's quoted comma after a semicolon file",
         {semicolons + "MCC-1;36,5;24;12;;95;80;;500;N;\n", named + "MCC-1,\"36,5\",24,12,,95,80,,500,N,\n"},
         {},
         S::some_not_sized,
         "",
         "Redo from start;height"},
        {"a comma file's name holding the first file's separator",
         {semicolons + "MCC-1;36;24;12;;95;80;;500;N;\n", named + "MCC;2,36,24,12,,95,80,,500,N,\n"},
         {},
         S::all_sized,
         "",
         "b.csv;2;\"MCC;2\";36;"},
        {"UTF-16 of odd length",
         {utf16le(named + case_row, true) + "x"},
         {},
         S::failed,
         "'a.csv' is cut short: it ends inside a UTF-16LE character (line 3, byte offset 212)",
         ""},
        {"UTF-16 cut inside a surrogate pair",
         {utf16le(named + case_row, true) + "\x3D\xD8"},
         {},
         S::failed,
         "'a.csv' is cut short: it ends inside a UTF-16LE character (line 3, byte offset 212)",
         ""},
        {"a forced encoding refuses what it cannot decode",
         {named + "M\xC3\xBC,36\n"},
         forced("ASCII"),
         S::failed,
         "cannot read 'a.csv' as ASCII: line 2, byte offset 76 (0xC3)",
         ""},
        {"a forced UTF-16LE drops the mark",
         {utf16le(named + case_row, true)},
         forced("UTF-16LE"),
         S::all_sized,
         "",
         "\n" + sized_row},
        {"UTF-16 without a mark", {utf16le(named, false)}, {}, S::failed, "", ""},
        {"a bad second header before any row",
         {named + case_row, "name,height\n"},
         {},
         S::failed,
         "b.csv: missing columns 'width', 'depth', 'covered', 'ambient', 'desired', 'measured', 'watts', 'nema', "
         "'heater'",
         ""},
        {"height with height_mm",
         {"height_mm," + header},
         {},
         S::failed,
         "column 'height' (as 'height_mm', 'height') given twice",
         ""},
        {"a stray quote that swallows lines",
         {named + "\"MCC-1,36\n" + case_row + "MCC 2\" deep,36\n"},
         {},
         S::some_not_sized,
         "",
         "text after a closing quote: the quote opened on line 2 held 3 lines,name"},
        {"a row problem names the column in lower case",
         {"NAME,HEIGHT" + header.substr(6) + "MCC-1\n"},
         {},
         S::some_not_sized,
         "",
         "1 field where the header has 11,height\n"},
    };
    for (const Case& k : cases) {
        const Outcome r = run_files(k.files, k.options);
        EXPECT_EQ(r.result.status, k.status) << k.name;
        // An empty message in the table means that the text is not compared, not that it has to be
        // empty.
        if (!k.message.empty()) {
            EXPECT_EQ(r.result.message, k.message) << k.name;
        }
        EXPECT_NE(r.out.find(k.out_has), std::string::npos) << k.name << "\n" << r.out;
        // Headers are checked for all files before a row is written, so a bad b.csv leaves no rows
        // from a.csv behind. A single file may fail in its data after output has begun, so its
        // output is not checked here.
        if (k.status == S::failed && k.files.size() > 1) {
            EXPECT_EQ(r.out, "") << k.name;
        }
    }
    // The hint for UTF-16 without its mark.
    const Outcome r = run_files({utf16le(named, false)});
    EXPECT_NE(r.result.message.find("it looks like UTF-16 without a byte-order mark: try --encoding UTF-16LE"),
              std::string::npos)
        << r.result.message;
}

TEST(BatchRun, TheUndefinedWindows1252BytesReadAlikeFoundOrNamed) {
    // Cutting 6 characters drops "MCC-1," from the row, so these bytes take the place of the name.
    const std::string in = named + "\x81\x8D\x8F\x90\x9D\x80," + case_row.substr(6);
    // The bytes are not valid UTF-8, yet the found run gives no mark, as the header before them is
    // plain ASCII. A header that itself holds a Windows-1252 letter does get one in the next test.
    const Outcome found = run_files({in}), named_1252 = run_files({in}, forced("CP1252"));
    EXPECT_EQ(found.result.status, RunResult::Status::all_sized);
    // The C1 controls of the same numbers, then the euro sign.
    EXPECT_NE(found.out.find("\n2,\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D\xE2\x82\xAC,36,"), std::string::npos);
    // Named, the output gets the mark of a file that was not UTF-8; the rows are the same.
    EXPECT_EQ(named_1252.out, "\xEF\xBB\xBF" + found.out);
}

// As a spreadsheet wrote it, so it comes back: the mark, the line ends, the "sep=" line.
TEST(BatchRun, TheOutputTakesTheFormOfTheInput) {
    const std::string crlf = "name,height,width,depth,covered,ambient,desired,measured,watts,nema,heater\r\n" +
                             case_row.substr(0, case_row.size() - 1) + "\r\n";
    std::string semicolons = crlf;
    // Replacing every comma is correct only because no field in this text contains one.
    std::replace(semicolons.begin(), semicolons.end(), ',', ';');
    // Left unset, the mark follows the input; these two force it off and on.
    RunOptions no_mark, mark;
    no_mark.bom = Bom::no;
    mark.bom = Bom::yes;
    struct Case {
        const char* name;
        std::vector<std::string> files;
        RunOptions options;
        std::string begins;  // the output
    } const cases[] = {
        {"plain UTF-8", {named + case_row}, {}, "line,"},
        {"a UTF-8 mark", {"\xEF\xBB\xBF" + named + case_row}, {}, "\xEF\xBB\xBFline,"},
        {"UTF-16", {utf16le(named + case_row, true)}, {}, "\xEF\xBB\xBFline,"},
        {"named other than UTF-8", {named + case_row}, forced("ISO-8859-1"), "\xEF\xBB\xBFline,"},
        {"a header in Windows-1252", {"n\xE4me," + named + "x," + case_row}, {}, "\xEF\xBB\xBFline,"},
        {"--bom=no", {"\xEF\xBB\xBF" + named + case_row}, no_mark, "line,"},
        {"--bom=yes", {named + case_row}, mark, "\xEF\xBB\xBFline,"},
        {"CR LF", {crlf}, {}, "line,name,"},
        {"a sep= line", {"sep=;\r\n" + semicolons}, {}, "sep=;\r\nline;name;"},
        {"the first file decides the line ends", {crlf, named + case_row}, {}, "file,line,"},
    };
    for (const Case& k : cases) {
        const Outcome r = run_files(k.files, k.options);
        EXPECT_EQ(r.result.status, RunResult::Status::all_sized) << k.name;
        EXPECT_EQ(r.out.substr(0, k.begins.size()), k.begins) << k.name;
        // Every line ends as the first file's header line does.
        const bool cr_lf = k.files[0].find("\r\n") != std::string::npos;
        // Counts the line ends and those with a CR before them. The two numbers must be equal for
        // CR LF output and the second must be 0 otherwise, so a single line with the wrong ending
        // fails the test.
        std::size_t lf = 0, cr_lfs = 0;
        for (std::size_t i = 0; i < r.out.size(); ++i)
            if (r.out[i] == '\n') ++lf, cr_lfs += i > 0 && r.out[i - 1] == '\r';
        EXPECT_EQ(cr_lfs, cr_lf ? lf : 0) << k.name;
    }
    // JSON Lines never has a mark.
    RunOptions json = mark;
    // Starts from the options that force the mark on, so the check shows that the format overrides
    // them. A mark would take the first three of the nine characters compared.
    json.format = Format::json_lines;
    EXPECT_EQ(run_files({"\xEF\xBB\xBF" + named + case_row}, json).out.substr(0, 9), "{\"line\":2");
}

// Columns the batch does not use are carried between name and height, and each needs a name of its
// own. The second room becomes room_2, so the real room_2 moves on to room_2_2. A carried file or
// line gets the prefix input_ even with a single input, where the output has no file column.
TEST(BatchRun, CarriedColumnsKeepTheirNames) {
    struct Case {
        std::vector<std::string> files;
        std::string begins;
    } const cases[] = {
        {{"room,room,room_2," + named + ",,," + case_row}, "line,name,room,room_2,room_2_2,height,"},
        {{"file,line," + named + ",," + case_row}, "line,name,input_file,input_line,height,"},
        {{"file,line," + named + ",," + case_row, "file,line," + named + ",," + case_row},
         "file,line,name,input_file,input_line,height,"},
    };
    for (const Case& k : cases) {
        const Outcome r = run_files(k.files);
        EXPECT_EQ(r.result.status, RunResult::Status::all_sized) << k.begins;
        EXPECT_EQ(r.out.substr(0, k.begins.size()), k.begins);
    }
}

TEST(BatchRun, AFigureThatStopsTheCaseIsNamedByItsColumnInTheUnitsWritten) {
    RunOptions si;
    si.units = Units::si;
    const std::string row = "1000,1000,1000,,95,80,,500,N,\n";
    // A figure the program works out is named as the SI output header names it, with its unit, so
    // the user can find the column in the file written.
    EXPECT_NE(run_files({header + row}, si).out.find(",Overflow,total_area_m2\n"), std::string::npos);
    EXPECT_NE(run_files({header + "36,24,12,,95,95.001,,10,N,\n"}, si).out.find(",Overflow,air_flow_m3h\n"),
              std::string::npos);
    // An input column keeps the name the file gives it, whatever the units written.
    EXPECT_NE(run_files({header + "0,24,12,,95,80,,500,N,\n"}, si).out.find(",not above 0,height\n"),
              std::string::npos);
}

}  // namespace
