// The one-letter answers of the case and what each stands for, as data.
// A letter is taken in capitals or small letters alike; any other text (a
// word, two letters, a blank, the empty text) is no answer, and the question
// is asked again.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace sizing {

// The capital of an ASCII small letter; every other byte as it is.
constexpr char capital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

template <class T>
struct LetterRule {
    char letter;  // the capital
    T meaning;
};

template <class T, std::size_t N>
using LetterTable = std::array<LetterRule<T>, N>;

// What the answer stands for, or nothing when it is none of the letters.
template <class T, std::size_t N>
constexpr std::optional<T> match_letter(std::string_view answer, const LetterTable<T, N>& rules) {
    if (answer.size() != 1) return std::nullopt;
    for (const LetterRule<T>& r : rules)
        if (capital(answer[0]) == r.letter) return r.meaning;
    return std::nullopt;
}

// The answer that stands for meaning, as the text typed: its capital.
template <class T, std::size_t N>
constexpr std::string_view letter_for(const LetterTable<T, N>& rules, T meaning) {
    for (const LetterRule<T>& r : rules)
        if (r.meaning == meaning) return {&r.letter, 1};
    return {};
}

// Whether every face is free to shed heat.
enum class Surfaces { all_free, some_covered };
inline constexpr LetterTable<Surfaces, 2> surfaces_answers{{{'Y', Surfaces::all_free}, {'N', Surfaces::some_covered}}};

// Whether NEMA 12 integrity is required: yes, the heat exchangers; no, the
// fan packages.
enum class CoolingEquipment { heat_exchangers, fan_packages };
inline constexpr LetterTable<CoolingEquipment, 2> nema_answers{
    {{'Y', CoolingEquipment::heat_exchangers}, {'N', CoolingEquipment::fan_packages}}};

// After the heat-exchanger list: size an air conditioner anyway, or the menu.
enum class AfterHeatExchangers { air_conditioner, menu };
inline constexpr LetterTable<AfterHeatExchangers, 2> after_heat_exchangers_answers{
    {{'A', AfterHeatExchangers::air_conditioner}, {'M', AfterHeatExchangers::menu}}};

// Whether the enclosure is insulated, for the heater.
enum class Insulation { insulated, uninsulated };
inline constexpr LetterTable<Insulation, 2> insulation_answers{
    {{'I', Insulation::insulated}, {'U', Insulation::uninsulated}}};

}  // namespace sizing
