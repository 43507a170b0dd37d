#include "frame/main_window_state.h"

#include <QByteArray>
#include <QDataStream>

namespace qvx::qt::frame {

namespace {

// The words and markers that QMainWindow::saveState writes.
constexpr qint32 version_marker = 0xff;
constexpr quint8 tool_bars_marker = 0xfe;
constexpr quint8 tool_bars_with_geometry_marker = 0xfc;
constexpr quint8 docks_marker = 0xfd;
constexpr quint8 floating_tabs_marker = 0xf9;
constexpr quint8 sequence_marker = 0xfc;
constexpr quint8 tabs_marker = 0xfa;
constexpr quint8 dock_widget_marker = 0xfb;

// Qt's four areas (left, right, top, bottom), each of which holds tool bars and docks.
constexpr qint32 area_count = 4;
// Docks split within docks nest one level for each split; Qt reads each level by recursion, so a damaged state
// could nest deep enough to exhaust the stack. No layout a user builds comes near this.
constexpr int nesting_limit = 64;

class StateReader {
public:
    explicit StateReader(const QByteArray& state) : stream_(state) {}

    bool ok() const { return stream_.status() == QDataStream::Ok; }
    bool at_end() const { return stream_.atEnd(); }

    quint8 byte() {
        quint8 value = 0;
        stream_ >> value;
        return value;
    }
    qint32 word() {
        qint32 value = 0;
        stream_ >> value;
        return value;
    }
    // Words whose values Qt takes as they are (sizes, positions, geometry): only their bytes must be there.
    void skip_words(int count) {
        for (int index = 0; index < count; ++index) {
            word();
        }
    }
    // A UTF-16 text of a byte length that is even and within the bytes left, or the null text.
    bool text() {
        quint32 length = 0;
        stream_ >> length;
        if (!ok()) {
            return false;
        }
        if (length == 0xffffffffu) {
            return true;
        }
        return length % 2 == 0 && stream_.skipRawData(static_cast<int>(length)) == static_cast<int>(length);
    }

private:
    QDataStream stream_;
};

bool is_area(qint32 area) {
    return area >= 0 && area < area_count;
}

// A count that Qt loops over: never negative; each item is read in full below, so a count past the bytes there
// ends the read.
bool is_count(qint32 count) {
    return count >= 0;
}

bool read_dock_layout(StateReader& reader, int depth);

bool read_dock_item(StateReader& reader, int depth) {
    const quint8 marker = reader.byte();
    if (marker == dock_widget_marker) {
        if (!reader.text()) {
            return false;
        }
        reader.byte();  // shown and floating flags
        reader.skip_words(4);  // floating geometry, or place, size and two unused words
        return reader.ok();
    }
    if (marker == sequence_marker) {
        reader.skip_words(4);  // place, size and two unused words
        return reader.ok() && read_dock_layout(reader, depth + 1);
    }
    return false;
}

// Docks in one row or column, or tabbed, each a dock widget or a further layout.
bool read_dock_layout(StateReader& reader, int depth) {
    if (depth > nesting_limit) {
        return false;
    }
    const quint8 marker = reader.byte();
    if (marker == tabs_marker) {
        reader.word();  // the current tab, which Qt takes only within the tabs
    } else if (marker != sequence_marker) {
        return false;
    }
    reader.byte();  // the orientation
    const qint32 count = reader.word();
    if (!reader.ok() || !is_count(count)) {
        return false;
    }
    for (qint32 index = 0; index < count; ++index) {
        if (!read_dock_item(reader, depth)) {
            return false;
        }
    }
    return true;
}

bool read_docks(StateReader& reader) {
    const qint32 count = reader.word();
    if (!reader.ok() || count < 0 || count > area_count) {
        return false;
    }
    bool seen[area_count] = {};
    for (qint32 index = 0; index < count; ++index) {
        const qint32 area = reader.word();
        reader.skip_words(2);  // the area's size
        if (!reader.ok() || !is_area(area) || seen[area] || !read_dock_layout(reader, 0)) {
            return false;
        }
        seen[area] = true;
    }
    reader.skip_words(2 + 4);  // the central widget's size and the areas that hold the four corners
    return reader.ok();
}

bool read_floating_tabs(StateReader& reader) {
    reader.skip_words(4);  // the window's geometry
    return reader.ok() && read_dock_layout(reader, 0);
}

bool read_tool_bars(StateReader& reader, quint8 marker) {
    const qint32 lines = reader.word();
    if (!reader.ok() || !is_count(lines)) {
        return false;
    }
    // Shown and orientation flags, place and size, then the floating geometry packed in one word or two.
    const int geometry_words = marker == tool_bars_with_geometry_marker ? 2 : 1;
    for (qint32 line = 0; line < lines; ++line) {
        const qint32 area = reader.word();
        const qint32 count = reader.word();
        if (!reader.ok() || !is_area(area) || !is_count(count)) {
            return false;
        }
        for (qint32 index = 0; index < count; ++index) {
            if (!reader.text()) {
                return false;
            }
            reader.byte();
            reader.skip_words(2 + geometry_words);
            if (!reader.ok()) {
                return false;
            }
        }
    }
    return true;
}

bool read_record(StateReader& reader) {
    const quint8 marker = reader.byte();
    switch (marker) {
    case tool_bars_marker:
    case tool_bars_with_geometry_marker:
        return read_tool_bars(reader, marker);
    case docks_marker:
        return read_docks(reader);
    case floating_tabs_marker:
        return read_floating_tabs(reader);
    default:
        return false;
    }
}

}  // namespace

bool is_whole_main_window_state(const QByteArray& state) {
    StateReader reader(state);
    const qint32 marker = reader.word();
    reader.word();  // the caller's version
    if (!reader.ok() || marker != version_marker) {
        return false;
    }
    while (!reader.at_end()) {
        if (!read_record(reader)) {
            return false;
        }
    }
    return reader.ok();
}

}  // namespace qvx::qt::frame
