/*
 * Turns the items of a graphics layer into a binary file of records that ends with a directory of
 * picture and module positions. Items arrive through the sink set by attach(); take() opens a
 * picture at the first output item, splits long primitives and hands the records to write(), which
 * checks sizes, appends the bytes and advances the position. A failure sticks until the next
 * open(): later records are refused and close() does not commit the file.
 */
#include "qvx/report/writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "qvx/os/replace_file.h"
#include "qvx/report/line_printer.h"

namespace qvx::report {
namespace {

/// Why a report is given up that would pass the largest file its format can address.
constexpr const char* grown_too_large = "the report would grow beyond 2 GiB";

/// Millimetres in a metre, the unit of workstation windows.
constexpr double millimetres_per_metre = 1000.0;

// NaN is taken out first because clamp would pass it through, and the clamp comes before the cast
// because converting an out-of-range double is undefined. Halves go away from zero: 2.5 gives 3,
// -2.5 gives -3, and 1e12 gives 2147483647.
std::int32_t rounded(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::round(value), lowest, highest));
}

// The integers are stored as xmin, xmax, ymin, ymax, not as corner pairs. With a scale of 1000, an
// xmax of 0.297 is stored as 297.
Record window_record(const q::gks::Window& window, double scale, int kind) {
    return Record{kind,
                  0,
                  {rounded(window.xmin * scale), rounded(window.xmax * scale), rounded(window.ymin * scale),
                   rounded(window.ymax * scale)},
                  {},
                  {},
                  {}};
}

// Decides in take() whether an item may start a picture.
bool is_output(int code) {
    using namespace q::gks::item_code;
    return code == escape || code == polyline || code == polymarker || code == text || code == fill_area || code == gdp;
}

/// The pieces of an item's points: polylines share the end point of one piece with the start of the next,
/// fill areas are split into a fan around their first point, markers into runs.
std::vector<std::vector<VDI_Koord>> pieces_of(const q::gks::Item& item) {
    const auto& points = item.points;
    std::vector<std::vector<VDI_Koord>> pieces;
    if (item.code == q::gks::item_code::polyline) {
        // The step is one less than the piece length, so the joining point is repeated and the
        // line has no gap. With a limit of 4, seven points would give 0 to 3 and 3 to 6; the loop
        // condition then stops a piece of a single point.
        for (std::size_t start = 0; start + 1 < points.size(); start += largest_primitive_points - 1) {
            const std::size_t end = std::min(points.size(), start + largest_primitive_points);
            pieces.emplace_back(points.begin() + static_cast<std::ptrdiff_t>(start),
                                points.begin() + static_cast<std::ptrdiff_t>(end));
        }
    } else if (item.code == q::gks::item_code::fill_area) {
        // Each piece spends one place on the first point and repeats the last edge of the piece
        // before. With a limit of 4, six points would give 0, 1, 2, 3 and then 0, 3, 4, 5.
        for (std::size_t start = 1; start + 1 < points.size(); start += largest_primitive_points - 2) {
            const std::size_t end = std::min(points.size(), start + largest_primitive_points - 1);
            std::vector<VDI_Koord> piece{points.front()};
            piece.insert(piece.end(), points.begin() + static_cast<std::ptrdiff_t>(start),
                         points.begin() + static_cast<std::ptrdiff_t>(end));
            pieces.push_back(std::move(piece));
        }
    } else {
        // Runs share no point, since a repeated one would draw its marker twice.
        for (std::size_t start = 0; start < points.size(); start += largest_primitive_points) {
            const std::size_t end = std::min(points.size(), start + largest_primitive_points);
            pieces.emplace_back(points.begin() + static_cast<std::ptrdiff_t>(start),
                                points.begin() + static_cast<std::ptrdiff_t>(end));
        }
    }
    return pieces;
}

}  // namespace

ReportWriter::ReportWriter(q::gks::Layer& layer) : layer_(layer) {}

// Destroying a writer with an open file finishes and commits it unless something failed; call
// discard() first to drop the report. Detaching keeps the layer from calling a destroyed object.
ReportWriter::~ReportWriter() {
    if (file_) {
        close();
    }
    detach();
}

bool ReportWriter::put(const std::vector<std::uint8_t>& bytes) {
    std::ostream& stream = file_->stream();
    // Cleared so that a value left by an earlier call is not reported as the reason; if it is
    // still zero after a failed write, EIO is used.
    errno = 0;
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (stream) {
        return true;
    }
    // The stream keeps no reason of its own; the failed write of its buffer left one in errno.
    fail(errno != 0 ? std::strerror(errno) : std::strerror(EIO));
    return false;
}

void ReportWriter::fail(const std::string& reason) {
    failed_ = true;
    // Only the first reason is kept, so later errors do not hide the one that started the trouble.
    if (failure_.empty()) {
        failure_ = reason;
    }
}

bool ReportWriter::open(const std::string& path) {
    if (file_) {
        return false;
    }
    // The report is written beside its name under a name no other file has, and put in place by close(); only a
    // file is ever replaced, never a folder, named pipe or device standing under the name.
    failure_.clear();
    try {
        file_ = std::make_unique<os::FileReplacement>(std::filesystem::path(path),
                                                      os::ReplaceOptions{.keep_target_mode = true});
    } catch (const std::system_error& error) {
        failure_ = error.code().message();
        return false;
    } catch (const std::exception& error) {
        failure_ = error.what();
        return false;
    }
    failed_ = false;
    picture_open_ = false;
    modules_started_ = 0;
    directory_ = {};
    std::vector<std::uint8_t> head(file_magic.begin(), file_magic.end());
    // The version follows the magic with its lowest byte first: 258 would be written as 2, 1, 0,
    // 0.
    for (int shift = 0; shift < 32; shift += 8) {
        head.push_back(static_cast<std::uint8_t>(format_version >> shift));
    }
    failed_ = !put(head);
    // From here on position_ must match the bytes written, because the directory offsets are taken
    // from it.
    position_ = head.size();
    return !failed_;
}

bool ReportWriter::close() {
    if (!file_) {
        return false;
    }
    // Must come before the directory is built: the closing record advances position_, which is
    // passed on as the directory's own place.
    end_picture();
    std::vector<std::uint8_t> bytes;
    append_directory(directory_, static_cast<std::uint32_t>(position_), bytes);
    if (!failed_ && position_ + bytes.size() > largest_file_bytes) {
        fail(grown_too_large);
    }
    if (!failed_) {
        put(bytes);
    }
    // Taking ownership here leaves file_ null on each return below, so the destructor does not
    // close again and open() can be called anew.
    const std::unique_ptr<os::FileReplacement> file = std::move(file_);
    if (failed_) {
        return false;  // the replacement removes its file unused
    }
    try {
        file->commit();
    } catch (const std::system_error& error) {
        fail(error.code().message());
        return false;
    } catch (const std::exception& error) {
        fail(error.what());
        return false;
    }
    return true;
}

// Drops the file without a closing record or directory. The sink stays attached, but write()
// refuses whatever still arrives until the next open().
void ReportWriter::discard() {
    if (!file_) {
        return;
    }
    file_.reset();
    picture_open_ = false;
}

// Limits are checked before any byte goes out, so a refused record leaves nothing partial behind.
// The refusal still fails the whole report, not just this record.
bool ReportWriter::write(const Record& record) {
    const std::uint64_t size = record_bytes(record);
    if (!file_ || failed_) {
        failed_ = true;
        return false;
    }
    if (record.kind <= kind::end_of_file || record.kind > largest_kind || size > largest_record_bytes) {
        fail("a record the report format does not hold");
        return false;
    }
    if (position_ + size > largest_file_bytes) {
        fail(grown_too_large);
        return false;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    append_record(record, bytes);
    if (!put(bytes)) {
        return false;
    }
    // A picture is listed by where its start record begins, a module by where its directory entry
    // ends. For a 24-byte record at position 100 that is 100 for a picture and 124 for a module,
    // so the two pushes must stay on either side of the addition.
    if (record.kind == kind::picture_start) {
        directory_.pictures.push_back(static_cast<std::uint32_t>(position_));
    }
    position_ += size;
    if (record.kind == kind::directory_entry) {
        directory_.modules.push_back(static_cast<std::uint32_t>(position_));
    }
    return true;
}

// The open picture is ended first so that the entry falls between pictures. The module's position
// is noted by write(), and the count goes up even if that write fails.
bool ReportWriter::start_module() {
    end_picture();
    ++modules_started_;
    return write(directory_entry_record());
}

void ReportWriter::attach() {
    // Zero means not attached, which makes a second attach() do nothing instead of recording each
    // item twice. The callback holds this object's address, so the writer must not move while
    // attached.
    if (sink_ == 0) {
        sink_ = layer_.attach([this](const q::gks::Item& item) { take(item); });
    }
}

void ReportWriter::detach() {
    if (sink_ != 0) {
        layer_.detach(sink_);
        sink_ = 0;
    }
}

void ReportWriter::clear() {
    end_picture();
    write(Record{kind::clear, 0, {}, {}, {}, {}});
}

void ReportWriter::update() {
    end_picture();
}

// Takes effect at the next picture start; a picture already open keeps the window written with it.
void ReportWriter::set_workstation_window(const q::gks::Window& window) {
    workstation_window_ = window;
}

void ReportWriter::caption(std::string_view text, bool final) {
    open_picture();
    Record record{final ? kind::caption : kind::caption_part, 0, {}, {}, {}, {}};
    for (const char byte : text) {
        // The cast to an unsigned byte keeps values above 127 positive: byte 0xE9 is stored as
        // 233, not -23.
        record.integers.push_back(static_cast<std::uint8_t>(byte));
    }
    write(record);
}

// Without an open picture nothing needs writing, as open_picture() reads the layer's current
// window itself.
void ReportWriter::window_changed() {
    if (picture_open_ && sink_ != 0) {
        write(window_record(layer_.window(), q::gks::thousandths, q::gks::item_code::window));
    }
}

void ReportWriter::take(const q::gks::Item& item) {
    // Attribute changes between pictures can be dropped, because open_picture() writes the
    // attributes the layer holds at that moment.
    if (!is_output(item.code) && !picture_open_) {
        return;
    }
    open_picture();
    write_split(item);
    if (item.code == q::gks::item_code::escape && item.identifier == picture_name_escape) {
        name_picture();
    }
}

// Runs after the escape itself has been written, so the name follows it as a partial caption. An
// empty or all-blank name adds no record.
void ReportWriter::name_picture() {
    const std::string& name = line_printer().temporary();
    if (name.find_first_not_of(' ') != std::string::npos) {
        caption(name, false);
    }
}

void ReportWriter::open_picture() {
    if (picture_open_ || !file_) {
        return;
    }
    picture_open_ = true;
    // Each picture carries both windows and the current attributes, so it does not depend on
    // records of earlier pictures.
    write(window_record(workstation_window_, millimetres_per_metre, kind::picture_start));
    write(window_record(layer_.window(), q::gks::thousandths, q::gks::item_code::window));
    for (const q::gks::Item& attribute : layer_.attribute_items()) {
        write(record_of(attribute));
    }
}

void ReportWriter::end_picture() {
    if (picture_open_) {
        picture_open_ = false;
        write(Record{kind::picture_end, 0, {}, {}, {}, {}});
    }
}

// Each piece repeats the item's record with only the points exchanged. Other kinds of item go out
// whole, and write() refuses them if they are too large.
void ReportWriter::write_split(const q::gks::Item& item) {
    using namespace q::gks::item_code;
    const bool splits = item.code == polyline || item.code == polymarker || item.code == fill_area;
    if (!splits || item.points.size() <= largest_primitive_points) {
        write(record_of(item));
        return;
    }
    for (auto& piece : pieces_of(item)) {
        Record record = record_of(item);
        record.points = std::move(piece);
        write(record);
    }
}

}  // namespace qvx::report
