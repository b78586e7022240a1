// Any accepted line, read as a text and as a number: no crash, and results
// that agree with each other.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "numeric/number_reading.hpp"

namespace {

using numeric::NumberField;
using numeric::Refusal;
using numeric::TextField;

// The line may hold any byte, even a zero or a line end, so it is printed in hex with its length.
void check(bool ok, const char* what, std::string_view line) {
    if (ok) return;
    std::fprintf(stderr, "number reading: %s; line of %zu bytes:", what, line.size());
    for (const unsigned char c : line) std::fprintf(stderr, " %02x", c);
    std::fprintf(stderr, "\n");
    std::abort();
}

bool same(const TextField& a, const TextField& b) { return a.refusal == b.refusal && a.text == b.text; }
// Bits, not floats: == on floats would take 0 and minus zero for the same value.
bool same(const NumberField& a, const NumberField& b) {
    return a.refusal == b.refusal && a.value.bits() == b.value.bits();
}

void check_text(std::string_view line) {
    const TextField t = numeric::read_text_field(line);
    check(t.refusal == Refusal::none || t.refusal == Refusal::redo, "text refusal kind", line);
    if (t.refusal == Refusal::redo) {
        check(t.text.empty(), "refused text not empty", line);
        // Checked one way only: a refusal needs a comma or a quotation mark as its cause, but a
        // line holding one may still be accepted.
        check(line.find(',') != std::string_view::npos || line.find('"') != std::string_view::npos,
              "text refused without comma or quotation mark", line);
    } else {
        // An empty text passes too, since find gives 0 for it.
        check(line.find(t.text) != std::string_view::npos, "text not taken from the line", line);
    }
    // Leading blanks never matter.
    check(same(t, numeric::read_text_field(" " + std::string(line))), "leading blank changes text", line);
}

void check_number(std::string_view line) {
    const NumberField f = numeric::read_number_field(line);
    const float v = f.value.to_float();
    // Read before the refusal is looked at, so a refused line must give a finite value as well.
    check(std::isfinite(v), "value not finite", line);
    check(f.value.bits() != 0x80000000u, "minus zero delivered", line);
    if (f.refusal != Refusal::none) {
        check(f.value.bits() == 0, "refused number not zero", line);
    } else {
        // Nine significant digits name every Single; reading them back must
        // give the same one.
        char buf[32];
        // At most 15 characters, as in -1.23456789e-38, so 32 are enough. 0.1 becomes 0.100000001;
        // eight digits would give 0.1 and could merge neighbouring values elsewhere. No zero byte
        // is written, so the length comes from r.ptr.
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 9);
        const NumberField back = numeric::read_number_field(std::string_view(buf, r.ptr - buf));
        check(back.refusal == Refusal::none && back.value.bits() == f.value.bits(), "no round trip", line);
    }
    // Blanks before and after the number never matter.
    const std::string s(line);
    // The refusal is compared too: a blank may not turn a refused line into an accepted one.
    check(same(f, numeric::read_number_field(" " + s)), "leading blank changes number", line);
    check(same(f, numeric::read_number_field(s + " ")), "trailing blank changes number", line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Longer input is cut to 255 bytes, not skipped; with the blank added, the readers meet up to
    // 256.
    const std::string_view line(reinterpret_cast<const char*>(data), size < 255 ? size : 255);
    check_text(line);
    check_number(line);
    return 0;
}
