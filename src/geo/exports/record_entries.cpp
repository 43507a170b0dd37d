// The exported point and line record entries. Outputs are written back only where the entry gives them;
// a text's length comes by value after all other arguments.

#include "qvx/geo/builders/record_entries.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "exports/forward.h"

using namespace qvx::geo;
using qvx::geo::exports::guarded;

// Adapts flat argument lists to the routines of the same name in `qvx::geo`, and stores what
// `guarded` answers in the caller's status. The point and line entries work on local objects and
// copy them to the caller's arrays after the call, so an exception thrown by the routine skips
// that copying. The code entry instead hands over the caller's own buffer as a span.
QVX_GEO_API void QVX_FLIB_GPT(const int* number, int* reference, int* code, int* counters, ExtentLayer* layers,
                              float* frame, char* text, int* status, std::size_t text_length) noexcept {
    *status = guarded([&] {
        PointGeometry geometry;
        geometry.code = *code;
        // Counters, layers and frame are input as well as output, so the caller must fill them
        // before the call.
        std::copy_n(counters, 4, geometry.counters.begin());
        std::copy_n(layers, 4, geometry.layers.begin());
        NodeFrame node;
        std::copy_n(frame, node.size(), node.begin());
        const int result = qvx::geo::QVX_FLIB_GPT(*number, *reference, geometry, node, {text, text_length});
        *code = geometry.code;
        std::copy(geometry.counters.begin(), geometry.counters.end(), counters);
        std::copy(geometry.layers.begin(), geometry.layers.end(), layers);
        std::copy(node.begin(), node.end(), frame);
        return result;
    });
}

QVX_GEO_API void QVX_FLIB_GPTGET(const int* number, int* buffer, int* status) noexcept {
    *status = guarded([&] {
        // Zeroed first because the copy below runs whatever the result: words the routine leaves
        // alone reach the buffer as 0.
        PointRecord36 record{};
        const int result = qvx::geo::QVX_FLIB_GPTGET(*number, record);
        std::copy(record.begin(), record.end(), buffer);
        return result;
    });
}

QVX_GEO_API void QVX_FLIB_GCDGET(const int* index, const int* kwh, const int* kwl, int* buffer, int* length,
                                 const int* position, int* status) noexcept {
    *status = guarded([&] {
        // The extent is fixed from the incoming length, before the call can change it.
        const std::span<qvx::q::Word> words(buffer, exports::count_of(*length));
        return qvx::geo::QVX_FLIB_GCDGET(*index, *kwh, *kwl, words, *length, *position);
    });
}

QVX_GEO_API void QVX_FLIB_GAXP(const int* number, int* records, int* beam, int* geometry_class, float* values,
                               int* status) noexcept {
    *status = guarded([&] {
        LineRecordEntry entry;
        const int result = qvx::geo::QVX_FLIB_GAXP(*number, entry);
        // Results 0 and 1 deliver the record; with 2, for example, all four outputs keep the
        // caller's values.
        if (result < 2) {
            std::copy(entry.records.begin(), entry.records.end(), records);
            std::copy(entry.beam.begin(), entry.beam.end(), beam);
            *geometry_class = entry.geometry_class;
            std::copy(entry.values.begin(), entry.values.end(), values);
        }
        return result;
    });
}
