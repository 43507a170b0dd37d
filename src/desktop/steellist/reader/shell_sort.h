#pragma once
// The sort of the printed tables. It is not stable, and the order in which it leaves equal items shows in the
// printed lists, so every table that the lists sort this way goes through this one function.

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace kolt {

/// Sorts `items` so that no item is `greater` than the one after it. Shell sort with the gaps n / 2, n / 4, ...,
/// 1: at each gap every item moves back past the items `greater` than it, one gap at a time. Equal items are
/// never exchanged with each other, but may pass each other through exchanges with others.
template <class T, class Greater>
void shellSort(std::span<T> items, Greater greater) {
    const std::size_t count = items.size();
    for (std::size_t gap = count / 2; gap >= 1; gap /= 2) {
        for (std::size_t i = gap; i < count; ++i) {
            for (std::size_t j = i; j >= gap && greater(items[j - gap], items[j]); j -= gap)
                std::swap(items[j - gap], items[j]);
        }
    }
}

template <class T, class Greater>
void shellSort(std::vector<T>& items, Greater greater) {
    shellSort(std::span<T>(items), greater);
}

/// Sorts the columns of a layout table by their numbers, its head record staying first: a column numbered below
/// the head record would otherwise take its place and be passed over as the head.
template <class Column>
void sortLayoutColumns(std::vector<Column>& records) {
    if (!records.empty())
        shellSort(std::span<Column>(records).subspan(1),
                  [](const Column& a, const Column& b) { return a.m_Nummer > b.m_Nummer; });
}

}  // namespace kolt
