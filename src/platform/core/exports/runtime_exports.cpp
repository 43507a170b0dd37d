// Messages, trace printing, settings and start-up.

#include <algorithm>
#include <cstring>
#include <vector>

#include "forward.h"
#include "qvx/q/c_api.h"
#include "qvx/q/paths.h"
#include "qvx/q/printer.h"
#include "qvx/q/run_data.h"
#include "qvx/q/settings.h"

using namespace qvx::q;
using namespace qvx::q::exports;

namespace {

// A missing pointer or a count of zero or less gives an empty list, so the callers pass their
// optional arrays on unchecked. Otherwise exactly `*count` integers are copied.
std::vector<std::int32_t> values_of(const int* values, const int* count) {
    if (!values || !count || *count <= 0) {
        return {};
    }
    return {values, values + *count};
}

}  // namespace

extern "C" {

void qvx_q_message(const int* number, const char* routine, const int* value, const int*, const char* text,
                   int routine_length, int text_length) {
    guarded_void([&] {
        Message message = make_message(*number, field_text(routine, routine_length), field_text(text, text_length));
        if (value) {
            // One optional value takes the place of a list here: a null `value` leaves the message
            // without integers.
            message.integers = {*value};
        }
        report_message(message);
    });
}

void qvx_q_report_message(const int* number, const char* text, const int* values, const int* count, int text_length) {
    guarded_void([&] {
        Message message = make_message(*number, {}, field_text(text, text_length));
        message.integers = values_of(values, count);
        report_message(message);
    });
}

// The count comes before the values here, the other way round than in `qvx_q_report_message`. Both
// are `const int*`, so swapped arguments would still compile.
void qvx_q_error_report(const int* number, const char* routine, const int* count, const int* values,
                        int routine_length) {
    guarded_void([&] {
        Message message = make_message(*number, field_text(routine, routine_length), {}, MessageKind::error);
        message.integers = values_of(values, count);
        report_message(message);
    });
}

void qvx_q_assert(const int* condition, const char* name, const int* values, const int* count, int name_length) {
    // The name and values are gathered on each call, also when the condition holds; any nonzero
    // condition counts as holding.
    guarded_void([&] { check_assertion(*condition != 0, field_text(name, name_length), values_of(values, count)); });
}

int qvx_q_trace_unit(void) {
    return print_unit;
}

void qvx_q_print_text(const char* text, const int* width, int length) {
    guarded_void([&] {
        // A negative length counts as empty; cast unclamped, it would turn into a huge size.
        const std::string_view field(text, static_cast<std::size_t>(std::max(length, 0)));
        // A null width is passed on as "no width", which stays distinct from a width of 0;
        // `qvx_q_print_int` turns a null width into 0 instead.
        line_printer().text(field, width ? std::optional<int>(*width) : std::nullopt);
    });
}

void qvx_q_print_int(const int* value, const int* width) {
    guarded_void([&] { line_printer().integer(*value, width ? *width : 0); });
}

void qvx_q_print_real(const double* value, const double* format_code) {
    guarded_void([&] { line_printer().real(*value, *format_code); });
}

void qvx_q_print_end(void) {
    guarded_void([] { line_printer().end(); });
}

// Only the lowest bit of `answer` changes: 6 becomes 7 when the option is set, 7 becomes 6 when it
// is not. The caller must therefore initialise `answer` before the call.
void qvx_q_option_bit(int* answer, const int* group, const int* mask) {
    *answer = settings().option(*group, *mask) ? (*answer | 1) : (*answer & ~1);
}

void qvx_q_set_setting(const int* number, const int* value) {
    settings().set_value(*number, *value);
}

int qvx_q_setting(const int* number) {
    return settings().value(*number);
}

void qvx_q_set_param(int code, int value) {
    settings().set_value(code, value);
}

int qvx_q_get_param(int code) {
    return settings().value(code);
}

int qvx_q_test_param(const int* code) {
    return code ? settings().value(*code) : 0;
}

int qvx_q_letter_setting(const char* letter) {
    return letter ? settings().letter(*letter) : 0;
}

void qvx_q_set_program_tag(const char* tag) {
    if (!tag) {
        return;
    }
    // At most four bytes are read, so a tag of four characters needs no terminating zero and a
    // longer one is cut.
    guarded_void([&] { settings().set_program_tag(std::string(tag, strnlen(tag, 4))); });
}

// Answers the length of the path found, -1 when there is none and -2 for a mode other than 3.
int qvx_q_find_data_file(const char* name, int mode, char* buffer, int size) {
    constexpr int full_path_mode = 3;
    copy_c_text("", buffer, size);
    if (mode != full_path_mode) {
        return -2;
    }
    std::string path;
    guarded_void([&] {
        if (const auto found = name ? find_data_file(name) : std::nullopt) {
            path = found->string();
        }
    });
    // An empty path stands for a null name as well as for a file not found.
    if (path.empty()) {
        return -1;
    }
    copy_c_text(path, buffer, size);
    // This is the length of the whole path, not of what was copied, so it may exceed `size`.
    return static_cast<int>(std::min<std::size_t>(path.size(), 0x7fffffff));
}

int qvx_normalize_path(char* path, int size, const char* base) {
    if (!path || size <= 0) {
        return -1;
    }
    std::string normal;
    guarded_void([&] { normal = normalize_path(std::string_view(path, strnlen(path, size)), base ? base : ""); });
    // The terminating zero needs a byte too: a size of 8 takes at most 7 characters. On -1 the
    // caller's path stays as it was.
    if (normal.size() >= static_cast<std::size_t>(size)) {
        return -1;
    }
    copy_c_text(normal, path, size);
    return static_cast<int>(normal.size());
}

// The table must have `Settings::callback_slots` entries, since no count is passed. A null table
// replaces the callbacks set earlier by value-initialised ones.
void SetFunctions(void* const* table) {
    Settings::Callbacks callbacks{};
    if (table) {
        std::transform(table, table + Settings::callback_slots, callbacks.begin(),
                       [](void* slot) { return reinterpret_cast<Settings::Callback>(slot); });
    }
    settings().set_callbacks(callbacks);
}

}  // extern "C"
