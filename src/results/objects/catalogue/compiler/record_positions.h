#pragma once

// The word of each catalogue item whose record has a declared layout, taken from that layout: the catalogue
// compiler refuses a table whose items lie elsewhere.

#include <qvx/results/record_layouts.h>

#include <cstddef>
#include <span>

namespace qvx::dbo::catalogue {

struct RecordPosition {
    const char* record;
    const char* item;
    std::size_t word;
};

std::span<const RecordPosition> recordPositions();

}  // namespace qvx::dbo::catalogue
