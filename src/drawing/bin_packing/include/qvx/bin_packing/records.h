#pragma once
// The records of the bin packer: pieces, sheets (and free areas of sheets), and placed pieces. Lengths are in
// the caller's unit (the callers use metres); the lower corner is the one with the smallest x and y.

#include <cstdint>
#include <string>

namespace quorvex::model::bin_packing {

/// One piece to be packed. `placed` is false on input; the packer sets it when it places the piece.
struct Rectangle {
    std::string name;
    double width = 0;
    double height = 0;
    bool placed = false;
    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

/// A sheet, or a free area of a sheet. The packer writes `z` as 0 and copies it through.
struct ReferenceRectangle {
    double x = 0;
    double y = 0;
    double z = 0;
    double width = 0;
    double height = 0;
    bool used = false;
    friend bool operator==(const ReferenceRectangle&, const ReferenceRectangle&) = default;
};

/// One placed piece: the sheet it went to (0 for the first) and the lower corner of the piece on it.
struct RectsOutput {
    std::int32_t sheet = 0;
    double x = 0;
    double y = 0;
    double z = 0;
    std::string name;
    double width = 0;
    double height = 0;
    friend bool operator==(const RectsOutput&, const RectsOutput&) = default;
};

}  // namespace quorvex::model::bin_packing

namespace qvx::strong_types {

/// A value of type T that only converts explicitly, so that arguments of the same type cannot be swapped.
template <typename T, typename Tag>
class named_type {
  public:
    explicit named_type(T value) : value_(value) {}
    T get() const { return value_; }

  private:
    T value_;
};

}  // namespace qvx::strong_types

namespace qvx::bin_packing {

struct WidthParameter {};
struct HeightParameter {};
using Width = strong_types::named_type<double, WidthParameter>;
using Height = strong_types::named_type<double, HeightParameter>;

}  // namespace qvx::bin_packing
