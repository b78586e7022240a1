// One-letter answers as data: each accepted text and what it stands for.
// Texts are compared whole and byte for byte, so "Y" and "y" are two rows.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace selection {

template <class T>
struct AnswerRule {
    std::string_view text;
    T meaning;
};

// What the answer stands for, or nothing when it is none of the texts.
template <class T, std::size_t N>
std::optional<T> match_answer(std::string_view answer, const AnswerRule<T> (&rules)[N]) {
    for (const AnswerRule<T>& r : rules)
        if (answer == r.text) return r.meaning;
    return std::nullopt;
}

}  // namespace selection
