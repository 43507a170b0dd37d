#pragma once
// Batches of sheets, and their bytes, for the tests of the streamed requests.

#include <bond/bond.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cad_types.h"
#include "common_types.h"

namespace store_test {

using Bytes = std::vector<std::uint8_t>;

/// Sheets numbered from 0, named `prefix` and the number, each with one property.
inline quorvex::Batch<quorvex::model::cad::Sheet> sheets(int count, const std::string& prefix = "S") {
    quorvex::Batch<quorvex::model::cad::Sheet> batch;
    for (int index = 0; index < count; ++index) {
        quorvex::model::cad::Sheet& sheet = batch.data.emplace_back();
        sheet.id = index;
        sheet.name = prefix + std::to_string(index);
        sheet.properties["p"].value_double = index / 4.0;
    }
    return batch;
}

/// The record marshalled in `Protocol`.
template <typename Protocol = bond::CompactBinary, typename Record>
Bytes marshalled(const Record& record) {
    const bond::blob bytes = bond::marshal<Protocol>(record);
    return {bytes.span().begin(), bytes.span().end()};
}

}  // namespace store_test
