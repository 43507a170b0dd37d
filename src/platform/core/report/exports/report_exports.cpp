// The report files' C face: forwarders to the process's workstations and their readers.

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "qvx/q/c_api.h"
#include "qvx/q/utf8.h"
#include "qvx/report/c_api.h"
#include "qvx/report/workstations.h"

using namespace qvx::report;

namespace {

/// The most a read delivers of each part, as the reading programs' buffers hold.
constexpr int item_integer_room = 10;
// These three limits cap what gks_metafile_read_item delivers, even when the caller states a
// larger room.
constexpr int item_real_room = 2;
constexpr int item_text_room = 4095;

// The C functions answer the enumerator's number itself, so renumbering WorkstationStatus changes
// what C callers receive.
int status_of(WorkstationStatus status) {
    return static_cast<int>(status);
}

/// Runs `call`; an exception (only a failed allocation can arise) answers `failure`.
template <class Call>
auto guarded(Call&& call, decltype(call()) failure) noexcept {
    // `failure` has the type that the call returns, so a call returning void would not compile.
    // That is why lambdas with nothing to report still return 0.
    try {
        return call();
    } catch (...) {
        return failure;
    }
}

// Being at namespace scope, it can be named in lambdas that capture nothing, such as the one in
// gks_metafile_skip_item.
int failed = status_of(WorkstationStatus::failed);

// Finds the workstation's reader and runs `use` on it, all inside the guard. `otherwise` answers
// both for a workstation without a reader and for an exception, so callers cannot tell these two
// apart.
int with_reader(int workstation, auto&& use, int otherwise) {
    return guarded(
        [&]() -> int {
            ReportReader* reader = workstations().reader(workstation);
            return reader ? use(*reader) : otherwise;
        },
        otherwise);
}

/// How many of `available` fit `room`, where `room` may be null or negative.
int delivered(std::size_t available, const int* room, int limit) {
    // A null room counts as zero, so nothing is delivered without a stated room. With 12
    // available, a room of 20 and a limit of 10, asked becomes 10 and 10 are delivered; a room of
    // -1 delivers none.
    const int asked = room ? std::clamp(*room, 0, limit) : 0;
    return static_cast<int>(std::min<std::size_t>(available, static_cast<std::size_t>(asked)));
}

// Takes both x limits before both y limits, the order in which the C functions receive them.
Rectangle rectangle(float xmin, float xmax, float ymin, float ymax) {
    return {xmin, xmax, ymin, ymax};
}

}  // namespace

extern "C" {

// Opens nothing and reports success, so programs that begin with this call can go on. Workstations
// are opened one by one with gks_open_ws.
int gks_open_kernel(const char* /*error_file*/, int /*unused*/) {
    return 0;
}

// Closes whatever workstations are still open; having no result, it cannot tell its caller of a
// failure.
void gks_close_kernel() {
    guarded(
        [] {
            workstations().close_all();
            return 0;
        },
        0);
}

int gks_open_ws(int workstation, const char* path, int type) {
    if (!path) {
        return failed;
    }
    return guarded([&] { return status_of(workstations().open(workstation, path, type)); }, failed);
}

int gks_activate_ws(int workstation) {
    return guarded([&] { return status_of(workstations().activate(workstation)); }, failed);
}

int gks_deactivate_ws(int workstation) {
    return guarded([&] { return status_of(workstations().deactivate(workstation)); }, failed);
}

int gks_close_ws(int workstation) {
    return guarded([&] { return status_of(workstations().close(workstation)); }, failed);
}

// The flag is ignored: the workstation is cleared the same way for every value.
int gks_clear_ws(int workstation, int /*flag*/) {
    return guarded([&] { return status_of(workstations().clear(workstation)); }, failed);
}

int gks_update_ws(int workstation, int /*flag*/) {
    return guarded([&] { return status_of(workstations().update(workstation)); }, failed);
}

int gks_set_ws_window(int workstation, float xmin, float xmax, float ymin, float ymax) {
    return status_of(workstations().set_workstation_window(workstation, rectangle(xmin, xmax, ymin, ymax)));
}

int gks_set_ws_viewport(int workstation, float xmin, float xmax, float ymin, float ymax) {
    return status_of(workstations().set_workstation_viewport(workstation, rectangle(xmin, xmax, ymin, ymax)));
}

void gks_select_xform(int transformation) {
    guarded(
        [&] {
            workstations().select_transformation(transformation);
            return 0;
        },
        0);
}

void gks_set_window(int transformation, float xmin, float xmax, float ymin, float ymax) {
    guarded(
        [&] {
            workstations().set_window(transformation, rectangle(xmin, xmax, ymin, ymax));
            return 0;
        },
        0);
}

void gks_set_viewport(int transformation, float xmin, float xmax, float ymin, float ymax) {
    guarded(
        [&] {
            workstations().set_viewport(transformation, rectangle(xmin, xmax, ymin, ymax));
            return 0;
        },
        0);
}

// The text goes to the drawing layer, not to a workstation named by the caller, and lies in the
// plane z = 0. A null text draws nothing.
void gks_text_xy(float x, float y, const char* text) {
    if (text) {
        guarded(
            [&] {
                qvx::q::gks::layer().text({x, y, 0}, text);
                return 0;
            },
            0);
    }
}

// Needs a workstation that has a writer. A null text gets the same not_open answer as a missing
// writer, and any nonzero `final` counts as true.
int qvx_report_caption(int workstation, const char* text, int final) {
    ReportWriter* writer = workstations().writer(workstation);
    if (!writer || !text) {
        return status_of(WorkstationStatus::not_open);
    }
    return guarded(
        [&] {
            writer->caption(text, final != 0);
            return 0;
        },
        failed);
}

// The metafile names for opening, activating, deactivating and closing forward to the plain ones
// and act on the same workstations, so a workstation opened under one name can be closed under the
// other.
int gks_metafile_open_ws(int workstation, const char* path, int type) {
    return gks_open_ws(workstation, path, type);
}

int gks_metafile_activate_ws(int workstation) {
    return gks_activate_ws(workstation);
}

int gks_metafile_deactivate_ws(int workstation) {
    return gks_deactivate_ws(workstation);
}

int gks_metafile_close_ws(int workstation) {
    return gks_close_ws(workstation);
}

// 0 stands for a report without modules as well as for a workstation without a reader.
int gks_metafile_module_count(int workstation) {
    return with_reader(
        workstation, [](ReportReader& reader) { return reader.module_count(); }, 0);
}

int gks_metafile_picture_count(int workstation) {
    return with_reader(
        workstation, [](ReportReader& reader) { return reader.picture_count(); }, 0);
}

// Answers 0 on success, `failed` when the reader refuses the entry, and not_open when there is no
// reader to ask.
int gks_metafile_goto_module(int workstation, int entry) {
    return with_reader(
        workstation, [&](ReportReader& reader) { return reader.goto_entry(entry) ? 0 : failed; },
        status_of(WorkstationStatus::not_open));
}

int gks_metafile_goto_picture(int workstation, int number) {
    return with_reader(
        workstation, [&](ReportReader& reader) { return reader.goto_picture(number) ? 0 : failed; },
        status_of(WorkstationStatus::not_open));
}

// `position` is written only when a reader is found; otherwise it keeps the caller's value, so the
// answer must be checked first.
int gks_metafile_getpos(int workstation, int* position) {
    if (!position) {
        return failed;
    }
    return with_reader(
        workstation,
        [&](ReportReader& reader) {
            *position = static_cast<int>(reader.position());
            return 0;
        },
        status_of(WorkstationStatus::not_open));
}

// Success is 1 here and 0 otherwise, the reverse of gks_metafile_getpos and the goto functions.
int gks_metafile_setpos(int workstation, int position) {
    return with_reader(
        workstation, [&](ReportReader& reader) { return reader.set_position(position) ? 1 : 0; }, 0);
}

int gks_metafile_getpos_ex(int workstation, int* block, int* offset) {
    if (!block || !offset) {
        return failed;
    }
    // Splits the position into blocks of 256: position 1000 gives block 3 and offset 232, as 3 *
    // 256 + 232 = 1000. Joining the two this way gives the position that gks_metafile_setpos
    // takes.
    return with_reader(
        workstation,
        [&](ReportReader& reader) {
            *block = static_cast<int>(reader.position() / 256);
            *offset = static_cast<int>(reader.position() % 256);
            return 0;
        },
        status_of(WorkstationStatus::not_open));
}

int gks_metafile_peek_item(int workstation, int* kind, int* length) {
    // A workstation without a reader yields a default Next, while an exception yields damaged_kind
    // with length 0. Both outputs are optional, and the kind is also the return value.
    const ReportReader::Next next = guarded(
        [&] {
            ReportReader* reader = workstations().reader(workstation);
            return reader ? reader->peek() : ReportReader::Next{};
        },
        ReportReader::Next{damaged_kind, 0});
    if (kind) {
        *kind = next.kind;
    }
    if (length) {
        *length = static_cast<int>(next.bytes);
    }
    return next.kind;
}

int gks_metafile_skip_item(int workstation) {
    return with_reader(
        workstation, [](ReportReader& reader) { return reader.skip() ? 0 : failed; },
        status_of(WorkstationStatus::not_open));
}

// The counts work both ways: they carry the caller's room in and the delivered number out. A part
// whose array or count is null is left out. When no record is read, the counts and arrays stay
// untouched, so a caller must look at the kind before using them.
int gks_metafile_read_item(int workstation, int* kind, int* integers, int* integer_count, float* reals, int* real_count,
                           char* text, int* text_length) {
    const int answer = with_reader(
        workstation,
        [&](ReportReader& reader) {
            // Peeked before reading, because an empty result from read() does not say why. Only
            // this earlier look separates the regular end of the file from a damaged record.
            const int next = reader.peek().kind;
            const auto record = reader.read();
            if (!record) {
                return next == kind::end_of_file ? next : damaged_kind;
            }
            const int integer_number =
                integers ? delivered(record->integers.size(), integer_count, item_integer_room) : 0;
            std::copy_n(record->integers.begin(), integer_number, integers);
            const int real_number = reals ? delivered(record->reals.size(), real_count, item_real_room) : 0;
            std::copy_n(record->reals.begin(), real_number, reals);
            // Bytes, not characters: a stated room of 5000 is cut to 4095, and a null text or
            // length gives no room.
            const int room = text && text_length ? std::clamp(*text_length, 0, item_text_room) : 0;
            // A text longer than the room is cut before a character that would not fit whole.
            const std::string_view fitting =
                std::string_view(record->text).substr(0, static_cast<std::size_t>(room));
            // With a room of 4, a text of three ASCII letters and a two-byte character is first
            // cut to 4 bytes, then to 3, so that no half character is delivered. A text that fits
            // is taken whole.
            const int text_number = static_cast<int>(
                fitting.size() < record->text.size() ? qvx::q::without_cut_character(fitting) : fitting.size());
            std::memcpy(text, record->text.data(), static_cast<std::size_t>(text_number));
            // The terminator is added only where room is left. A text that fills its room exactly
            // has none, so its end is told by text_length.
            if (text_number < room) {
                text[text_number] = '\0';
            }
            if (integer_count) {
                *integer_count = integer_number;
            }
            if (real_count) {
                *real_count = real_number;
            }
            if (text_length) {
                *text_length = text_number;
            }
            return record->kind;
        },
        0);
    // Written even when nothing was read: it then holds 0, the end of file kind or damaged_kind,
    // the same as the return value.
    if (kind) {
        *kind = answer;
    }
    return answer;
}

// Reads the next record with its points, bounded by the caller's rooms instead of the item limits.
// point_room counts points, not floats: a room of 4 points needs an array of 12 floats. Any of the
// three output arrays may be null.
int gks_metafile_read_primitive(int workstation, int integer_room, int point_room, int* head, int* integers,
                                float* points) {
    return with_reader(
        workstation,
        [&](ReportReader& reader) {
            // As in gks_metafile_read_item, the kind must be peeked first to tell the end of the
            // file from damage.
            const int next = reader.peek().kind;
            const auto record = reader.read();
            if (!record) {
                return next == kind::end_of_file ? next : damaged_kind;
            }
            const int integer_number = integers ? delivered(record->integers.size(), &integer_room, integer_room) : 0;
            std::copy_n(record->integers.begin(), integer_number, integers);
            const int point_number = points ? delivered(record->points.size(), &point_room, point_room) : 0;
            for (int index = 0; index < point_number; ++index) {
                const VDI_Koord& point = record->points[static_cast<std::size_t>(index)];
                // Each point takes three floats, so point 2 fills places 6, 7 and 8. The third is
                // set to 0, whatever the record's point holds there.
                points[3 * index] = point.x;
                points[3 * index + 1] = point.y;
                points[3 * index + 2] = 0;
            }
            if (head) {
                // `head` needs room for six integers. The counts are those delivered, not those
                // stored: a record of 5 points read with a point_room of 3 reports 3.
                const int values[] = {record->kind, point_number, 0, integer_number, 0, record->value};
                std::copy(std::begin(values), std::end(values), head);
            }
            return record->kind;
        },
        0);
}

int qvx_lib_getparam(int code) {
    return qvx_q_get_param(code);
}
}
