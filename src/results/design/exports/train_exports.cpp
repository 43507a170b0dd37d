// The forwarders of the load-train routines.

#include "qvx/d/train_exports.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "guarded.h"
#include "qvx/d/train_builder.h"
#include "qvx/d/train_catalogue.h"
#include "qvx/d/train_lanes.h"
#include "qvx/d/train_records.h"

namespace {

using qvx::d::exports::guarded;
using qvx::d::exports::guarded_void;

/// A train of `capacity` items behind its head (at least the head).
std::span<tagQDB_LC_TRAI> train_of(tagQDB_LC_TRAI* train, int capacity) {
    // The head is counted on top of the capacity: 5 gives a span of 6 entries, and 0 or a negative
    // capacity gives 1. The clamp comes before the cast, so a negative value never becomes a huge
    // size.
    return {train, static_cast<std::size_t>(std::max(capacity, 0)) + 1};
}

// Stores a result through an optional output pointer. Both arguments must agree on `Value`, which
// is why some callers cast the value first.
template <class Value>
void set(Value* output, Value value) {
    if (output) {
        *output = value;
    }
}

/// The length of the name texts of the catalogue's conversion.
constexpr std::size_t conversion_text_length = 128;

}  // namespace

// `train` must have room for `capacity` items plus the head. `region` is either null, which
// selects the default bounds, or three floats. `count` is set only after the routine has returned,
// so it keeps its old value if the routine throws.
void qvx_dlib_qdb_lft_get(int loadcase, tagQDB_LC_TRAI* const train, int capacity, int* count, float* const region,
                          int options) {
    if (!train) {
        return;
    }
    guarded_void([&] {
        const qvx::d::TrainRegion bounds =
            region ? qvx::d::TrainRegion{region[0], region[1], region[2]} : qvx::d::TrainRegion{};
        set(count, qvx::d::QDB_LFT_GET(loadcase, train_of(train, capacity), bounds, options));
    });
}

void qvx_dlib_qdb_lft_gfak(int group, float* const factors) {
    if (!factors) {
        return;
    }
    // The factors are fetched completely before the first is copied, so a throw leaves the
    // caller's array as it was.
    guarded_void([&] {
        const auto values = qvx::d::QDB_LFT_GFAK(group);
        std::copy(values.begin(), values.end(), factors);
    });
}

// `count` goes both ways: it brings in the number of items the caller supplies, 0 when null, and
// takes back the number after the call. With 5 items and capacity 0 the span covers 6 entries,
// while the routine is still told a capacity of 0.
void qvx_dlib_qdb_lft_put(int number, tagQDB_LC_TRAI* const train, int* count, int capacity) {
    if (!train) {
        return;
    }
    guarded_void([&] {
        int items = count ? *count : 0;
        // A caller's own items are only read, so its array holds them whatever room it gives for a build.
        qvx::d::QDB_LFT_PUT(number, train_of(train, std::max(capacity, items)), items, capacity);
        set(count, items);
    });
}

// `section` is input and output at once: six floats go in, and three floats for the whole plus
// three for each lane come back. With 3 lanes that is 12 floats, so the array must be sized for
// the result and not for the input.
void qvx_dlib_qdb_lft_width(int rule, float* section, int* lanes) {
    if (!section) {
        return;
    }
    guarded_void([&] {
        // The six inputs are copied out before anything is written, since the results go over the
        // same floats.
        const qvx::d::CrossSection given{section[0], section[1], section[2], section[3], section[4], section[5]};
        const qvx::d::LaneDivision division = qvx::d::QDB_LFT_WIDTH(rule, given);
        const auto put_entry = [&](std::size_t index, const qvx::d::LaneEntry& entry) {
            section[3 * index] = entry.centre;
            section[3 * index + 1] = entry.upper;
            section[3 * index + 2] = entry.lower;
        };
        put_entry(0, division.whole);
        for (std::size_t index = 0; index < division.entries.size(); ++index) {
            put_entry(index + 1, division.entries[index]);
        }
        if (lanes) {
            // Element 0 holds the number of lanes and the identifiers follow from element 1, so n
            // lanes need n + 1 integers.
            lanes[0] = static_cast<int>(division.entries.size());
            for (std::size_t index = 0; index < division.entries.size(); ++index) {
                lanes[index + 1] = division.entries[index].identifier;
            }
        }
    });
}

// Each name takes 8 bytes, two integers, without a terminator. A caller can pass null `names`
// first to learn the count and then size its array from it.
void qvx_dlib_qdb_lft_width_info(int* names, int* count) {
    guarded_void([&] {
        const auto rules = qvx::d::QDB_LFT_WIDTH_INFO();
        if (names) {
            auto* characters = reinterpret_cast<char*>(names);
            for (std::size_t index = 0; index < rules.size(); ++index) {
                std::memcpy(characters + 8 * index, rules[index].data(), 8);
            }
        }
        set(count, static_cast<int>(rules.size()));
    });
}

int qvx_dlib_ltitem_info(int type, int item, int* const codes, int* const head_words, float* const parameters) {
    if (!codes || !head_words || !parameters) {
        return qvx::d::item_status::no_item;
    }
    // The routine works on local arrays, and the caller's are written only after it returns. If it
    // throws, codes, head words and parameters stay as they were.
    return guarded(
        [&] {
            std::array<qvx::q::Word, 3> code_words;
            std::array<qvx::q::Word, 3> head;
            std::array<float, 28> values;
            // The codes and parameters are inputs as well as outputs, so the caller must have
            // filled all 3 and all 28 before the call.
            std::copy_n(codes, 3, code_words.begin());
            std::copy_n(parameters, 28, values.begin());
            const int result = qvx::d::QVX_LTITEM_INFO(type, item, code_words, head, values);
            std::copy(code_words.begin(), code_words.end(), codes);
            std::copy(head.begin(), head.end(), head_words);
            std::copy(values.begin(), values.end(), parameters);
            return result;
        },
        qvx::d::item_status::no_item);
}

void qvx_dlib_lttyp_conv(int mode, int code, std::string& name) {
    guarded_void([&] {
        // Both texts start as 128 blanks, so the routine gets buffers of full length to work in.
        std::string text(conversion_text_length, ' ');
        std::string converted(conversion_text_length, ' ');
        qvx::d::QVX_LTTYP_CONV(mode, code, text, &converted);
        // Whatever length the routine leaves, the two resizes bring the text to exactly 127
        // characters, padded with blanks if it was shorter.
        converted.resize(conversion_text_length, ' ');
        converted.resize(conversion_text_length - 1);
        // The name ends before the first NUL. Without one, `find` gives `npos` and all 127
        // characters are taken, trailing blanks included.
        name = converted.substr(0, converted.find('\0'));
    });
}

// Every pointer is optional and serves both ways: its value is put into `info` before the call,
// and the result is stored back after it. Because the inputs are handed over too, a caller should
// set them before the call.
void qvx_dlib_lttyp_info(int type, int* train_class, int* number, int* code, int* const name, int* group,
                         int* code_count) {
    guarded_void([&] {
        qvx::d::TrainTypeInfo info;
        // A null pointer reads as the fallback, so the routine sees 0 for a field the caller left
        // out.
        const auto read = [](const int* value, auto fallback) { return value ? *value : fallback; };
        info.train_class = read(train_class, 0);
        info.number = read(number, 0);
        info.code = read(code, 0);
        if (name) {
            // `name` must hold `info.name.size()` integers, as that many are read here and written
            // back below. When it is null, the name keeps the default of `TrainTypeInfo`.
            std::copy_n(name, info.name.size(), info.name.begin());
        }
        info.group = read(group, 0);
        info.code_count = read(code_count, 0);
        qvx::d::QVX_LTTYP_INFO(type, info);
        set(train_class, info.train_class);
        set(number, info.number);
        set(code, static_cast<int>(info.code));
        if (name) {
            std::copy(info.name.begin(), info.name.end(), name);
        }
        set(group, info.group);
        set(code_count, info.code_count);
    });
}

void qvx_dlib_lttyp_infopar(int type, int parameter, int* unit, int* const label, int* parameter_class) {
    guarded_void([&] {
        const qvx::d::ParameterLabel description = qvx::d::QVX_LTTYP_INFOPAR(type, parameter);
        set(unit, description.unit);
        if (label) {
            // The label is copied as raw bytes with nothing appended, so the caller must go by its
            // known length and not look for a terminator.
            std::memcpy(label, description.label.data(), description.label.size());
        }
        set(parameter_class, description.parameter_class);
    });
}
