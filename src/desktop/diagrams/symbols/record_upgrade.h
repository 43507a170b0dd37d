#pragma once
// Drawing an exchange record of any layout version through a record of the current layout.

#include <algorithm>
#include <cstring>

namespace qvx::g::symbols {

/// What the upgrade needs to know of one versioned record type: its current version, the bytes each version
/// owns, the fields an older version derives from its own, and the outputs an older caller gets back.
template <class Record>
struct RecordLayout;

/// Draws `caller` through `draw`. A current or newer record is drawn in place. An older one (also version 0
/// or below, read as version 1) is copied, within the bytes its version owns, over a record of defaults; that
/// copy is drawn and the outputs the layout names are copied back. The caller's record is never read or
/// written past its own end.
template <class Record, class Draw>
int draw_in_current_layout(Record& caller, Draw&& draw) {
    using Layout = RecordLayout<Record>;
    if (caller.version >= Layout::current) {
        return draw(caller);
    }
    const int version = std::max(caller.version, 1);
    Record current;
    const std::size_t own = Layout::sizes[version - 1];
    std::memcpy(reinterpret_cast<char*>(&current) + sizeof(int), reinterpret_cast<const char*>(&caller) + sizeof(int),
                own - sizeof(int));
    Layout::derive(current, version);
    const int result = draw(current);
    Layout::copy_back(current, caller, version);
    return result;
}

}  // namespace qvx::g::symbols
