#pragma once

// What the load-case routines share about the control record and the action record.

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "qvx/d/actions.h"
#include "qvx/d/loadcase_info.h"

namespace qvx::d {

inline constexpr std::int32_t loadcase_key_high = 12;
inline constexpr std::size_t loadcase_words = sizeof(LoadcaseRecord) / sizeof(std::int32_t);
inline constexpr std::size_t title_word_count = 17;

/// The control record of `loadcase` from the work database, else from the current one; none when neither
/// holds it or a read failed (`failure`, when given, then receives the read's code, else 0). A failed read of
/// the work database is not answered from the current one. A record without a single word is one that cannot
/// be read; words a shorter record lacks read 0. Sets the combination state up on first use.
std::optional<LoadcaseRecord> read_loadcase_record(int loadcase, int* failure = nullptr);

/// The words of a record layout.
template <class Layout>
std::array<std::int32_t, sizeof(Layout) / sizeof(std::int32_t)> record_words(const Layout& layout) {
    std::array<std::int32_t, sizeof(Layout) / sizeof(std::int32_t)> words;
    std::memcpy(words.data(), &layout, sizeof(Layout));
    return words;
}

/// The title words of the control record.
inline std::span<const std::int32_t> title_words(const LoadcaseRecord& record) {
    return {reinterpret_cast<const std::int32_t*>(record.rtex), title_word_count};
}
inline std::span<std::int32_t> title_words(LoadcaseRecord& record) {
    return {reinterpret_cast<std::int32_t*>(record.rtex), title_word_count};
}

/// The text of packed words, `characters` long; NULs read as blanks.
std::string decoded_text(std::span<const std::int32_t> words, std::size_t characters);

/// The seven factors of an action record: gamma-u, gamma-f, psi0, psi1, psi2, psi1', gamma-a.
inline std::array<float, 7> action_factors(const ActionRecord& action) {
    return {action.gamma_u, action.gamma_f, action.psi0, action.psi1, action.psi2, action.psi1s, action.gamma_a};
}

}  // namespace qvx::d
