#pragma once

// The operations of a managed list on a std::vector, for the containers of the .NET binding: range checks
// that raise std::out_of_range ("index", "count", "capacity") or std::invalid_argument ("invalid range")
// before anything changes, and insertions that copy their source first, so that a container may be inserted
// into itself. Index and count arrive as 32-bit integers; their sums are formed in 64 bits.

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace qvx::geo::dotnet {

template <class T>
std::int64_t sizeOf(const std::vector<T>& items) {
    return static_cast<std::int64_t>(items.size());
}

// 0 <= index < size.
template <class T>
void requireElement(const std::vector<T>& items, int index) {
    if (index < 0 || index >= sizeOf(items)) throw std::out_of_range("index");
}

// 0 <= index <= size: a place to insert at.
template <class T>
void requireGap(const std::vector<T>& items, int index) {
    if (index < 0 || index > sizeOf(items)) throw std::out_of_range("index");
}

// count elements from index on lie within the container.
template <class T>
void requireRange(const std::vector<T>& items, int index, int count) {
    if (index < 0) throw std::out_of_range("index");
    if (count < 0) throw std::out_of_range("count");
    if (index > sizeOf(items) || std::int64_t{index} + count > sizeOf(items))
        throw std::invalid_argument("invalid range");
}

template <class T>
std::vector<T>* newWithCapacity(int capacity) {
    if (capacity < 0) throw std::out_of_range("capacity");
    auto* items = new std::vector<T>();
    items->reserve(static_cast<std::size_t>(capacity));
    return items;
}

template <class T>
void addRange(std::vector<T>& items, const std::vector<T>& values) {
    const std::vector<T> copy(values);
    items.insert(items.end(), copy.begin(), copy.end());
}

template <class T>
void insertRange(std::vector<T>& items, int index, const std::vector<T>& values) {
    requireGap(items, index);
    const std::vector<T> copy(values);
    items.insert(items.begin() + index, copy.begin(), copy.end());
}

template <class T>
std::vector<T>* getRange(const std::vector<T>& items, int index, int count) {
    requireRange(items, index, count);
    return new std::vector<T>(items.begin() + index, items.begin() + index + count);
}

template <class T>
void removeRange(std::vector<T>& items, int index, int count) {
    requireRange(items, index, count);
    items.erase(items.begin() + index, items.begin() + index + count);
}

template <class T>
void reverseRange(std::vector<T>& items, int index, int count) {
    requireRange(items, index, count);
    std::reverse(items.begin() + index, items.begin() + index + count);
}

template <class T>
void setRange(std::vector<T>& items, int index, const std::vector<T>& values) {
    if (index < 0 || std::int64_t{index} + sizeOf(values) > sizeOf(items)) throw std::out_of_range("index");
    const std::vector<T> copy(values);
    std::copy(copy.begin(), copy.end(), items.begin() + index);
}

template <class T>
std::vector<T>* repeat(const T& value, int count) {
    if (count < 0) throw std::out_of_range("count");
    return new std::vector<T>(static_cast<std::size_t>(count), value);
}

// Reallocates for exactly n elements when the capacity is below n.
template <class T>
void reserveExactly(std::vector<T>& items, unsigned n) {
    if (items.capacity() >= n) return;
    std::vector<T> grown;
    grown.reserve(n);
    grown.insert(grown.end(), items.begin(), items.end());
    items.swap(grown);
}

// The searches of the containers that have them, first from the front, last from the back.
template <class T, class Equal>
int indexOf(const std::vector<T>& items, Equal equal) {
    const auto found = std::find_if(items.begin(), items.end(), equal);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

template <class T, class Equal>
int lastIndexOf(const std::vector<T>& items, Equal equal) {
    const auto found = std::find_if(items.rbegin(), items.rend(), equal);
    return found == items.rend() ? -1 : static_cast<int>(items.rend() - found - 1);
}

template <class T, class Equal>
bool removeFirst(std::vector<T>& items, Equal equal) {
    const int index = indexOf(items, equal);
    if (index < 0) return false;
    items.erase(items.begin() + index);
    return true;
}

}  // namespace qvx::geo::dotnet
