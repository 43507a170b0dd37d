#pragma once

#include <ostream>
#include <vector>

#include "qvx/q/gks.h"

namespace qvx::q::gks {

/// Items in test failures: "code/identifier values | x y ...".
inline void PrintTo(const Item& item, std::ostream* out) {
    *out << item.code << '/' << item.identifier;
    for (const auto value : item.values) {
        *out << ' ' << value;
    }
    *out << " |";
    for (const auto& point : item.points) {
        *out << ' ' << point.x << ' ' << point.y;
    }
}

}  // namespace qvx::q::gks

namespace qvx::q::testkit {

/// Collects every item of the drawing layer while it lives: attached at construction, detached at the end.
class GksRecorder {
  public:
    GksRecorder() : id_(gks::layer().attach([this](const gks::Item& item) { items_.push_back(item); })) {}
    ~GksRecorder() { gks::layer().detach(id_); }
    GksRecorder(const GksRecorder&) = delete;
    GksRecorder& operator=(const GksRecorder&) = delete;

    const std::vector<gks::Item>& items() const { return items_; }
    void clear() { items_.clear(); }

  private:
    std::vector<gks::Item> items_;
    int id_;
};

}  // namespace qvx::q::testkit
