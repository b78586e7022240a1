// The batch against the screens: random cases, edges of the bands and
// factors among them, typed into the real dialogue through the in-memory
// terminal by a user who reads each question off the screen, and the figures
// read back off the screen rows compared with the batch's output, column by
// column. A case that stops the run must stop the batch at the same figure,
// and a field the batch refuses must be one the screens ask for again.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "batch/batch_run.hpp"
#include "batch/csv_reader.hpp"
#include "batch/input_columns.hpp"
#include "batch/output_columns.hpp"
#include "batch/si_entry.hpp"
#include "console/console.hpp"
#include "console/run_ended.hpp"
#include "numeric/value.hpp"
#include "selection/dialogue.hpp"
#include "sizing/catalogue.hpp"
#include "support/both_evaluators.hpp"
#include "support/screen_text.hpp"

using namespace console;
using namespace keys;
using namespace numeric;
using namespace screen;
using namespace batch;
using test_support::row_text;

namespace {

// The input fields of one case, as typed.
struct Fields {
    std::string height, width, depth, covered, ambient, desired, measured, watts, nema, heater;
};

using Figures = std::map<std::string, std::string>;  // output column -> text; absent = empty

bool starts(const std::string& s, std::string_view p) { return s.rfind(p, 0) == 0; }

std::string trim(std::string s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The number after label in the row: number texts hold no blank but the sign's.
std::string number_after(const std::string& row, std::string_view label) {
    const auto at = row.find(label);
    if (at == std::string::npos) return "<" + std::string(label) + " missing>";
    std::string rest = row.substr(at + label.size());
    const auto b = rest.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    rest = rest.substr(b);
    return rest.substr(0, rest.find(' '));
}

// A user at the keyboard: when the dialogue waits for a key, the question on
// the screen decides the answer, and the figures in view are noted.
class ScreenUser : public Terminal {
public:
    ScreenUser(Fields f, std::vector<std::string> codes, std::string am)
        : f_(std::move(f)), codes_(std::move(codes)), am_(std::move(am)) {}

    const Screen* screen = nullptr;
    Figures seen;
    std::string unexpected;   // a question this user does not know
    std::string asked_again;  // the input column of an answer the screens refused; the user then stops

    void present(const Screen& s) override {
        // The size line, before the total-area text from column 45 covers its end.
        if (size_line_.empty() && s.cursor_row() == 5 && s.cursor_col() == 1) {
            const std::string r4 = row_text(s, 4);
            if (starts(r4, "   ENCLOSURE SIZE IS")) size_line_ = r4;
        }
    }
    Key next_key(Wait wait) override {
        if (keys_.empty()) {
            if (wait == Wait::no) return Key{};
            answer();
            if (keys_.empty()) return Key{Key::Kind::end_of_input, 0};
        }
        const Key k = keys_.front();
        keys_.pop_front();
        return k;
    }
    void discard_keys() override { keys_.clear(); }
    void bell() override {}
    bool interactive() const override { return false; }
    void pause_briefly() override {}

private:
    void type(const std::string& t, bool enter = true) {
        for (char c : t) keys_.push_back(Key::ch(static_cast<std::uint8_t>(c)));
        if (enter) keys_.push_back(Key::ch('\r'));
    }
    std::string row(int r) const { return row_text(*screen, r); }

    // The answer to the question for an input column; that question again at
    // once means the screens refused the answer.
    void give(std::string_view column, const std::string& t) {
        if (column == last_column_) {
            asked_again = column;
            return;
        }
        last_column_ = column;
        type(t);
    }

    void note_dimensions() {
        const std::string sizes = size_line_.substr(std::string("   ENCLOSURE SIZE IS").size(), 41);
        const auto x1 = sizes.find('x'), x2 = sizes.find('x', x1 + 1);
        seen["height"] = trim(sizes.substr(0, x1));
        seen["width"] = trim(sizes.substr(x1 + 1, x2 - x1 - 1));
        seen["depth"] = trim(sizes.substr(x2 + 1));
        seen["total_area"] = number_after(row(4), "TOTAL SURFACE AREA =");
    }

    void note_case_rows() {
        seen["open_area"] = number_after(row(6), "DISSIPATE HEAT=");
        seen["ambient"] = number_after(row(8), "AMBIENT TEMPERATURE    =");
        seen["desired"] = number_after(row(9), "DESIRED ENCLOSURE TEMP.=");
        const bool measured = row(8).substr(44, 24) == "MEASURED ENCLOSURE TEMP.";
        seen["heat_watts"] = number_after(row(10), measured ? "CALCULATED HEAT        =" : "HEAT DISSIPATED        =");
        seen[measured ? "measured" : "enclosure_temp"] = number_after(row(10).substr(52), "");
        if (!seen.count("cooling")) seen["cooling"] = "N";
    }

    void note_heat_exchangers() {
        for (std::size_t m = 0; m < sizing::hx_models.size(); ++m) {
            const std::string r = row(15 + static_cast<int>(m));
            if (!starts(r, "ENCLOSURE TEMP. WITH")) continue;
            const std::string units = number_after(r, "WITH");
            const std::string model = std::string(sizing::hx_models[m].designation);
            const std::string tail = units == "2" ? model + "S =" : model + " =";
            if (r.find(tail) == std::string::npos) unexpected = "heat-exchanger line: " + r;
            const std::string key = "wv" + std::to_string(6100 + 100 * m);
            seen[key + "_units"] = units;
            seen[key + "_temp"] = number_after(r, " =");
        }
    }

    void note_stage_results() {
        // Left of the air conditioner's column 17 or 20, row 12 may still hold
        // the start of a line that the code entries scrolled up to it.
        const std::string r12 = row(12);
        if (r12.find("BTU/HR OF AIR CONDITIONING IS REQUIRED") != std::string::npos) {
            seen["ac_btuh"] = number_after(r12.substr(16), "");
            seen["ac_model"] = trim(row(14).substr(row(14).find("NUMBER:  ") + 9));
        } else if (starts(r12.substr(19), "AIR CONDITIONERS HAVE")) {
            seen["ac_note"] = trim(r12.substr(19));
        } else if (r12.find("Required Air Flow =") != std::string::npos) {
            seen["air_flow"] = number_after(r12, "Required Air Flow =");
            const char* keys[] = {"fp700_temp", "fp710_temp", "fp7200_temp"};
            for (std::size_t k = 0; k < sizing::fan_packages.size(); ++k) {
                const std::string before(sizing::fan_packages[k].before);
                const std::string r = row(15 + static_cast<int>(k));
                if (starts(r, before)) seen[keys[k]] = number_after(r, before);
            }
        }
    }

    void answer() {
        // A question asked again and again: the screens refused what the batch took.
        if (++answers_ > 40) {
            unexpected = "asked again and again at row " + std::to_string(screen->cursor_row());
            return;
        }
        const std::string r2 = row(2), r14 = row(14), r15 = row(15);
        const int cr = screen->cursor_row();
        // The entry's own refusal: its messages end in this line, above the prompt again.
        if (cr > 1 && starts(row(cr - 1), "Redo from start")) {
            asked_again = last_column_;
            return;
        }
        if (r2.substr(11, 13) == "C O R V A N E") return type("k", false);
        if (cr == 13 && row(13).find("HEIGHT = ") != std::string::npos) return give("height", f_.height);
        if (cr == 15 && r15.find("WIDTH = ") != std::string::npos) return give("width", f_.width);
        if (cr == 17 && row(17).find("DEPTH = ") != std::string::npos) return give("depth", f_.depth);
        if (starts(r14, "ARE ALL SIDES")) {
            note_dimensions();
            return give("covered", codes_.empty() ? "Y" : "N");
        }
        if (starts(r15, "ENTER MAXIMUM AMBIENT")) return give("ambient", f_.ambient);
        if (starts(r15, "ENTER TEMPERATURE DESIRED")) return give("desired", f_.desired);
        if (starts(r15, "ENTER THE MEASURED")) return give("measured", f_.measured);
        if (starts(r15, "ENTER THE AMOUNT OF HEAT")) return give("watts", f_.watts);
        if (starts(row(16), "ENCLOSURE REQUIRES COOLING")) {
            seen["cooling"] = "Y";
            return give("nema", f_.nema);
        }
        if (starts(r15, "ENTER 'I' - IF ENCLOSURE")) return give("heater", f_.heater);
        last_column_ = {};
        if (starts(row(21), "ENTER 'A' TO SIZE")) {
            note_heat_exchangers();
            return type(am_);
        }
        if (starts(row(20), "CHOOSE ONE:")) {
            if (++menus_ == 1) {
                note_case_rows();
                note_stage_results();
                if (!f_.heater.empty()) return type("H");
            } else {
                const std::string r12 = trim(row(12));
                if (starts(r12, "REQUIRED HEAT =")) seen["heater_watts"] = number_after(r12, "=");
                else seen["heater_note"] = r12;
            }
            return type("Q");
        }
        for (int r = 13; r <= 24; ++r) {
            if (row(r).find("WHEN FINISHED PRESS 'ENTER' AT ?") == std::string::npos) continue;
            return type(next_code_ < codes_.size() ? codes_[next_code_++] : "");
        }
        unexpected = "no answer for the screen at row " + std::to_string(cr);
    }

    Fields f_;
    std::vector<std::string> codes_;
    std::string am_;
    std::string_view last_column_;
    std::size_t next_code_ = 0;
    std::deque<Key> keys_;
    std::string size_line_;
    int menus_ = 0;
    int answers_ = 0;
};

struct ScreenRun {
    Figures figures;
    std::string fault;        // the message of a run-time stop
    std::uint16_t place = 0;  // its calculation id
    std::string unexpected;
    std::string asked_again;
};

// am: the answer at the heat exchangers' A/M question.
ScreenRun run_screens(const Fields& f, const std::string& am = "A") {
    std::vector<std::string> codes;
    for (char c : f.covered)
        if (c != ' ') codes.emplace_back(1, c);
    ScreenUser user(f, codes, am);
    Console con(user);
    user.screen = &con.screen();
    EXPECT_THROW(selection::run_dialogue(con), RunEnded);
    ScreenRun r{user.seen, {}, 0, user.unexpected, user.asked_again};
    for (int row = 1; row <= Screen::rows; ++row) {
        const std::string t = row_text(con.screen(), row);
        const auto at = t.find(" in module CORV00   at address ");
        if (at == std::string::npos) continue;
        r.fault = t.substr(0, at);
        r.place = static_cast<std::uint16_t>(std::stoul(t.substr(at + 31, 4), nullptr, 16));
        r.figures.clear();
    }
    return r;
}

// The output column of each calculation the fault report can name.
const std::map<std::uint16_t, std::string> stop_columns = {
    {0x0201, "total_area"},     {0x0202, "open_area"},   {0x0203, "open_area"},    {0x0204, "enclosure_temp"},
    {0x0205, "enclosure_temp"}, {0x0206, "heat_watts"},  {0x0301, "ac_btuh"},      {0x0302, "ac_btuh"},
    {0x0303, "ac_btuh"},        {0x0304, "ac_btuh"},     {0x0310, "wv6100_temp"},  {0x0311, "wv6100_temp"},
    {0x0312, "wv6200_temp"},    {0x0313, "wv6200_temp"}, {0x0314, "wv6300_temp"},  {0x0315, "wv6300_temp"},
    {0x0316, "wv6400_temp"},    {0x0317, "wv6400_temp"}, {0x0320, "fp700_temp"},   {0x0321, "fp710_temp"},
    {0x0322, "fp7200_temp"},    {0x0328, "air_flow"},    {0x0330, "heater_watts"},
};

// ------------------------------------------------------------ random cases

class Cases {
public:
    explicit Cases(unsigned seed) : rng_(seed) {}

    Fields next() {
        Fields f;
        f.height = dimension();
        f.width = dimension();
        f.depth = dimension();
        const int n = pick({0, 0, 0, 1, 2, 3, 4, 5, 6});
        for (int i = 0; i < n; ++i) {
            if (i && chance(0.2)) f.covered += ' ';
            f.covered += "TSRFBOtsrfbo"[uniform(0, 11)];
        }
        double a = uniform(30, 130);
        if (chance(0.1)) {
            f.ambient = pick_text({"125", "125.5", "124.9", "65", "0"});
            a = std::stod(f.ambient);
        } else {
            f.ambient = number(static_cast<int>(a));
        }
        // The factor's edges (a difference of 15 or 25), the 65 F limit, or anywhere.
        switch (uniform(0, 5)) {
            case 0: f.desired = fmt(a - 15); break;
            case 1: f.desired = fmt(a - 25); break;
            case 2: f.desired = pick_text({"64.9", "65", "65.1", "60", "80"}); break;
            default: f.desired = number(static_cast<int>(a) + uniform(-10, 40));
        }
        f.measured = chance(0.6) ? "" : pick_text({fmt(a + uniform(-10, 40)), "0", "-5", fmt(a), fmt(a + 0.5)});
        f.watts = chance(0.05) ? pick_text({"1E5", "30000", "-500", "0"}) : number(uniform(0, 3000));
        f.nema = pick_text({"Y", "y", "N", "n"});
        f.heater = pick_text({"", "I", "i", "U", "u"});
        if (chance(0.05)) heavy_heat(f, a);
        if (chance(0.03)) refuse_one(f);
        return f;
    }

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

private:
    // A large enclosure whose heat is near the top of the air conditioner's
    // figure, held well above the ambient: heat exchangers may still be enough.
    void heavy_heat(Fields& f, double ambient) {
        f.height = number(uniform(48, 120));
        f.width = number(uniform(48, 120));
        f.depth = number(uniform(24, 60));
        f.desired = number(static_cast<int>(ambient) + uniform(50, 150));
        f.measured = "";
        f.watts = number(uniform(9000, 14000));
        f.nema = pick_text({"Y", "y", "N"});
    }

    // A field the screens would not take, in one of the ways they refuse it.
    void refuse_one(Fields& f) {
        std::string* number_fields[] = {&f.height, &f.width, &f.depth, &f.ambient, &f.desired, &f.watts};
        switch (uniform(0, 4)) {
            case 0: *number_fields[uniform(0, 5)] = pick_text({"12abc", "1,5", "1.2.3", "&H1G"}); break;
            case 1: *number_fields[uniform(0, 5)] = pick_text({"1e39", "-4E38", "&H1FFFFFFFF"}); break;
            case 2: *number_fields[uniform(0, 5)] = pick_text({"1.5%", "40000%", "3E2&"}); break;
            case 3: f.height = pick_text({"0", "-2", ""}); break;
            default:
                f.nema = pick_text({"", "x", "yes"});
                f.measured = "";
                f.watts = "1500";
                break;
        }
    }

    template <class T>
    T pick(std::initializer_list<T> l) {
        return *(l.begin() + uniform(0, static_cast<int>(l.size()) - 1));
    }
    std::string pick_text(std::initializer_list<std::string> l) { return pick(l); }

    static std::string fmt(double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }

    // The number in one of the forms the entry reads.
    std::string number(int v) {
        switch (uniform(0, 9)) {
            case 0: return fmt(v + 0.25 * uniform(0, 3));
            case 1: return v >= 0 ? "&H" + to_hex(v) : std::to_string(v);
            case 2: return std::to_string(v) + "!";
            case 3: return " " + std::to_string(v) + " ";
            case 4: return fmt(v / 10.0) + "E1";
            default: return std::to_string(v);
        }
    }
    static std::string to_hex(int v) {
        static constexpr char d[] = "0123456789ABCDEF";
        std::string s;
        do {
            s.insert(s.begin(), d[v % 16]);
            v /= 16;
        } while (v);
        return s;
    }

    std::string dimension() {
        if (chance(0.03)) return pick_text({"1000", "600", "0.01", "0.5", "12.0625", "36.125"});
        return number(uniform(1, 120));
    }

    std::mt19937 rng_;
};

std::string csv_line(const Fields& f) {
    std::string line;
    const char* sep = "";
    for (const std::string* t : {&f.height, &f.width, &f.depth, &f.covered, &f.ambient, &f.desired, &f.measured,
                                 &f.watts, &f.nema, &f.heater}) {
        line += sep;
        line += t->find(',') == std::string::npos ? *t : '"' + *t + '"';
        sep = ",";
    }
    return line + "\n";
}

const std::string imperial_header = "height,width,depth,covered,ambient,desired,measured,watts,nema,heater\n";

// leading: a field before each case's own, for a column the header names first.
std::vector<std::map<std::string, std::string>> run_batch_on(const std::vector<Fields>& cases,
                                                             const std::string& input_header = imperial_header,
                                                             const std::vector<std::string>& leading = {}) {
    std::string in = input_header;
    for (std::size_t i = 0; i < cases.size(); ++i) in += (leading.empty() ? "" : leading[i] + ",") + csv_line(cases[i]);
    StringSource src(in);
    StringSink out;
    run_batch(src, out, RunOptions{});
    StringSource back(out.text);
    CsvReader reader(back);
    CsvRecord header, r;
    EXPECT_TRUE(reader.next(header));
    // The fields are views, valid until the next record.
    const std::vector<std::string> names(header.fields.begin(), header.fields.end());
    std::vector<std::map<std::string, std::string>> rows;
    while (reader.next(r)) {
        std::map<std::string, std::string> m;
        for (std::size_t i = 0; i < r.count; ++i)
            if (!r.fields[i].empty()) m[names[i]] = r.fields[i];
        rows.push_back(std::move(m));
    }
    return rows;
}

// Sets desired to a temperature a first pass showed, so that "at most
// desired" meets its edge.
void aim_at_an_edge(Fields& f, const std::map<std::string, std::string>& first, Cases& rng) {
    std::vector<std::string> temps;
    for (const char* k : {"enclosure_temp", "wv6100_temp", "wv6200_temp", "wv6300_temp", "wv6400_temp", "fp700_temp",
                          "fp710_temp", "fp7200_temp"})
        if (auto it = first.find(k); it != first.end()) temps.push_back(it->second);
    if (!temps.empty()) f.desired = temps[static_cast<std::size_t>(rng.uniform(0, static_cast<int>(temps.size()) - 1))];
}

// Each case typed into the screens against the batch's row for it. An
// error_at of an SI column names the column the screens asked for again.
void expect_screens_agree(const std::vector<Fields>& cases, const std::vector<std::map<std::string, std::string>>& rows,
                          std::map<std::string, int>& outcomes) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Fields& f = cases[i];
        std::map<std::string, std::string> batch = rows[i];
        SCOPED_TRACE("case " + std::to_string(i) + ": " + csv_line(f));
        batch.erase("line");
        if (auto e = batch.find("error"); e != batch.end()) {
            std::string at = batch.count("error_at") ? batch.at("error_at") : "";
            for (const InputColumn& c : input_columns)
                if (!c.si_name.empty() && at == c.si_name) at = c.name;
            const bool refused_input =
                std::find_if(input_columns.begin(), input_columns.end(),
                             [&](const InputColumn& c) { return c.name == at; }) != input_columns.end();
            // Figures beside the error: the stop is the A answer's alone.
            const bool figures_kept = batch.count("cooling") > 0;
            ++outcomes[refused_input ? "refused field" : figures_kept ? "stop after A alone" : "run-time stop"];
            // M at the A/M question: a refused heater answer is met that way even
            // where an air conditioner would stop the run first.
            ScreenRun s = run_screens(f, refused_input ? "M" : "A");
            // The optional air conditioner stops the run, and the answer M,
            // which the batch then follows, stops it further on.
            if (!refused_input && !figures_kept && stop_columns.count(s.place) &&
                stop_columns.at(s.place) == "ac_btuh" && at != "ac_btuh")
                s = run_screens(f, "M");
            ASSERT_EQ(s.unexpected, "");
            if (refused_input) {
                EXPECT_EQ(s.asked_again, at);
                continue;
            }
            EXPECT_EQ(s.fault, e->second);
            ASSERT_TRUE(stop_columns.count(s.place)) << std::hex << s.place;
            EXPECT_EQ(stop_columns.at(s.place), at);
            if (!figures_kept) continue;
            EXPECT_EQ(at, "ac_btuh");
            batch.erase("error");
            batch.erase("error_at");
        }
        // M where the A answer would stop the run; the figures are those it leaves.
        const ScreenRun s = run_screens(f, rows[i].count("error") ? "M" : "A");
        ASSERT_EQ(s.unexpected, "");
        EXPECT_EQ(s.asked_again, "");
        EXPECT_EQ(s.fault, "");
        EXPECT_EQ(s.figures, batch);
        if (batch.at("cooling") == "N") ++outcomes["no cooling"];
        if (batch.count("ac_btuh")) ++outcomes["air conditioner"];
        if (batch.count("air_flow")) ++outcomes["fan packages"];
        if (batch.count("wv6400_temp")) ++outcomes["heat exchangers"];
        if (batch.count("ac_note")) ++outcomes["limit note"];
        if (batch.count("heater_watts") || batch.count("heater_note")) ++outcomes["heater"];
        if (batch.count("measured")) ++outcomes["measured"];
        if (batch.count("fp700_temp")) ++outcomes["all three fan packages"];
        for (const char* u : {"wv6100_units", "wv6200_units", "wv6300_units", "wv6400_units"})
            if (batch.count(u) && batch.at(u) == "2") ++outcomes["two units"];
    }
}

class BatchEqualsScreens : public test_support::BothEvaluators {};

INSTANTIATE_TEST_SUITE_P(BothEvaluators, BatchEqualsScreens, test_support::both_evaluators(),
                         test_support::evaluator_name);

TEST_P(BatchEqualsScreens, RandomCases) {
    constexpr int count = 3000;
    Cases gen(GetParam() == Evaluator::software ? 1303 : 2758);
    std::vector<Fields> cases;
    for (int i = 0; i < count; ++i) cases.push_back(gen.next());

    // A second pass aims a third of the cases at an edge the first pass found.
    const auto first = run_batch_on(cases);
    ASSERT_EQ(first.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        if (gen.chance(0.35)) aim_at_an_edge(cases[i], first[i], gen);
    const auto rows = run_batch_on(cases);
    ASSERT_EQ(rows.size(), cases.size());

    std::map<std::string, int> outcomes;  // how the cases ended, so the spread shows in a failure
    expect_screens_agree(cases, rows, outcomes);
    // Every road was taken often enough to mean something.
    for (const char* road :
         {"refused field", "run-time stop", "stop after A alone", "air conditioner", "fan packages", "heat exchangers",
          "limit note", "heater", "no cooling", "measured", "all three fan packages", "two units"})
        EXPECT_GE(outcomes[road], 10) << road;
}

// The same cases with their dimensions and temperatures in SI: the screens
// are typed the entry that a person would type for the SI value (seven
// significant digits of the exact conversion), and must show the batch's
// figures for the SI file.
TEST_P(BatchEqualsScreens, SiCases) {
    constexpr int count = 1500;
    Cases gen(GetParam() == Evaluator::software ? 4111 : 907);
    std::vector<Fields> si_cases, typed;
    auto decimal = [&](int lo, int hi, int places) {
        std::string t = std::to_string(gen.uniform(lo, hi));
        if (places)
            t += "." + std::to_string(gen.uniform(0, 9)) + (places > 1 ? std::to_string(gen.uniform(0, 9)) : "");
        return t;
    };
    for (int i = 0; i < count; ++i) {
        Fields f = gen.next(), t = f;
        for (std::string* d : {&f.height, &f.width, &f.depth})
            if (gen.chance(0.9))
                *d =
                    gen.chance(0.2) ? std::to_string(gen.uniform(1, 60)) + "25.4" : decimal(5, 3000, gen.uniform(0, 2));
        for (std::string* c : {&f.ambient, &f.desired})
            if (gen.chance(0.9))
                *c = gen.chance(0.2) ? std::to_string(gen.uniform(0, 12) * 5) : decimal(-30, 70, gen.uniform(0, 2));
        if (!f.measured.empty() && gen.chance(0.9)) f.measured = decimal(-20, 90, gen.uniform(0, 2));
        const SiInput units[] = {SiInput::millimetres, SiInput::millimetres, SiInput::millimetres,
                                 SiInput::celsius,     SiInput::celsius,     SiInput::celsius};
        std::string* from[] = {&f.height, &f.width, &f.depth, &f.ambient, &f.desired, &f.measured};
        std::string* to[] = {&t.height, &t.width, &t.depth, &t.ambient, &t.desired, &t.measured};
        for (int k = 0; k < 6; ++k) {
            const auto entry = si_entry_text(units[k], trim(*from[k]));
            // An SI field that is no decimal number (a type mark, &H) is one the screens refuse.
            *to[k] = entry ? *entry : "12abc";
        }
        si_cases.push_back(f);
        typed.push_back(t);
    }
    const auto rows = run_batch_on(
        si_cases, "height_mm,width_mm,depth_mm,covered,ambient_c,desired_c,measured_c,watts,nema,heater\n");
    ASSERT_EQ(rows.size(), si_cases.size());
    std::map<std::string, int> outcomes;
    expect_screens_agree(typed, rows, outcomes);
    for (const char* road :
         {"refused field", "air conditioner", "fan packages", "heat exchangers", "heater", "no cooling", "measured"})
        EXPECT_GE(outcomes[road], 10) << road;
}

// A minimum ambient for the heater: the batch's heater figure is the one the
// screens give with that ambient typed as the ambient temperature and H
// chosen; the other figures stay those of the ambient given.
TEST_P(BatchEqualsScreens, MinAmbientIsTheHeaterTypedAtThatAmbient) {
    constexpr int count = 600;
    Cases gen(GetParam() == Evaluator::software ? 5150 : 77);
    std::vector<Fields> cases, at_min;
    std::vector<std::string> mins;
    for (int i = 0; i < count; ++i) {
        Fields f = gen.next();
        f.heater = gen.chance(0.5) ? "I" : "u";
        // Colder than the ambient mostly, at times warmer than desired or at an edge.
        std::string m;
        switch (gen.uniform(0, 5)) {
            case 0: m = f.desired; break;
            case 1: m = std::to_string(gen.uniform(-40, 130)) + ".5"; break;
            case 2: m = gen.chance(0.5) ? "-1000" : "12abc"; break;
            default: m = std::to_string(gen.uniform(-40, 60));
        }
        Fields t = f;
        t.ambient = m;
        cases.push_back(f);
        at_min.push_back(t);
        mins.push_back(m);
    }
    const auto rows = run_batch_on(cases, "min_ambient," + imperial_header, mins);
    const auto without = run_batch_on(cases);
    ASSERT_EQ(rows.size(), cases.size());

    std::map<std::string, int> outcomes;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i) + ": min_ambient " + mins[i] + ", " + csv_line(cases[i]));
        std::map<std::string, std::string> row = rows[i];
        std::map<std::string, std::string> heater;
        for (const char* k : {"heater_watts", "heater_note"})
            if (auto it = row.find(k); it != row.end()) heater[k] = it->second;
        // Up to the heater, the case is the one without a minimum ambient.
        const std::string at = row.count("error_at") ? row.at("error_at") : "";
        const bool stopped = row.count("error") || without[i].count("error");
        std::map<std::string, std::string> before = without[i];
        for (auto* m : {&row, &before})
            for (const char* k : {"line", "heater_watts", "heater_note", "error", "error_at"}) m->erase(k);
        if (!stopped) {
            EXPECT_EQ(row, before);
        }
        if (without[i].count("error") && without[i].at("error_at") != "heater_watts") continue;

        ScreenRun s = run_screens(at_min[i], "M");
        ASSERT_EQ(s.unexpected, "");
        if (at == "min_ambient") {
            // The ambient entry refuses the text as it would refuse the ambient.
            EXPECT_EQ(s.asked_again, "ambient");
            ++outcomes["refused"];
            continue;
        }
        // The screens, typed at the minimum ambient, may stop before the
        // heater where the batch does not; only the heater is compared.
        if (!s.fault.empty()) {
            if (s.place == 0x0330) {
                EXPECT_EQ(at, "heater_watts");
                ++outcomes["heater stops"];
            }
            continue;
        }
        std::map<std::string, std::string> seen;
        for (const char* k : {"heater_watts", "heater_note"})
            if (auto it = s.figures.find(k); it != s.figures.end()) seen[k] = it->second;
        EXPECT_EQ(heater, seen);
        ++outcomes[heater.count("heater_watts") ? "heater" : "no heater"];
    }
    for (const char* road : {"refused", "heater", "no heater"}) EXPECT_GE(outcomes[road], 10) << road;
}

}  // namespace
