// The view of a line that the evaluations work on.

#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/line_reading.h"

namespace qvx::geo {

namespace {

/// The descriptor entry that selects a secondary axis, counted from 0.
constexpr std::size_t secondary_entry = 3;

}  // namespace

LineView view_line(const Line* item) {
    return item ? view_line(item, item->secondary) : LineView{};
}

LineView view_line(const Line* item, int secondary) {
    if (!item) {
        return {};
    }
    return {item, &chain_end(*item), secondary};
}

LineView view_line(std::span<const int> descriptor) {
    const LineHandle item = QDB_GEO_GET_GLN_ITEM(descriptor);
    if (descriptor.size() > secondary_entry) {
        return view_line(item.get(), descriptor[secondary_entry]);
    }
    return view_line(item.get());
}

}  // namespace qvx::geo
