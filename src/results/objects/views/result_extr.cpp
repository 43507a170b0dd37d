// The extremes view.

#include "qvx/dbo/result_extr.h"

#include <qvx/units/c_face.h>

#include <cmath>
#include <cstdint>
#include <optional>

#include "value_order.h"

namespace {

// For a column asked about, the view finds the greatest and smallest value with their lines and
// the longest text, and keeps them in entries_. The values come from one scan of the lines on
// first use, the text lengths from a second step when a text is first asked for. Each request
// passes through sizeLines, which drops the entries when the result has changed and just the text
// lengths when only the columns have. Values are stored without the unit factor, which is applied
// when they are handed out.
constexpr double no_value = -99999.0;
// In an entry this means not worked out yet, while -1 means worked out and nothing found. Callers
// get it as the line when there is no entry at all.
constexpr int no_line = -99999;
/// The integer that a column of integers or text words shows as undefined, beside the undefined float.
constexpr std::int32_t undefined_integer = -99999;
constexpr int text_buffer = 256;
constexpr std::int32_t blank_word = 0x20202020;

bool is_text_kind(int dim) {
    return dim >= -24 && dim <= -20;
}

/// The unit label of a dimension, trimmed; a dimension of 0 or less shows as unit 1.
QString unit_label(int dim) {
    char label[text_buffer] = {};
    qvx_q_unit_text(dim > 0 ? dim : 1, 1, label, text_buffer);
    return QString::fromUtf8(label).trimmed();
}

/// The value of a cell for the extremes; none when it does not count: an undefined value, or a float that is
/// not a number, which as the first value would stand for both extremes.
std::optional<double> counted(const dboReadVal& cell, int dim) {
    if (cell.is_undefined()) {
        return std::nullopt;
    }
    if (qvx::dbo::views::holds_integers(dim) && cell.integer() == undefined_integer) {
        return std::nullopt;
    }
    // For these two kinds a word counts only while it is below blank_word as an integer; a blank
    // cell therefore never becomes an extreme.
    if (dim == -20 || dim == -21) {
        return cell.integer() < blank_word ? std::optional<double>(cell.integer()) : std::nullopt;
    }
    if (dim == 0) {
        return cell.integer();
    }
    // Whatever kind is left is read as a float.
    return std::isnan(cell.real()) ? std::nullopt : std::optional<double>(cell.real());
}

}  // namespace

QVX_DBO_ResultExtr::QVX_DBO_ResultExtr(QVX_DBO_Result* reference) : QVX_DBO_Result(reference) {}

QVX_DBO_ResultExtr::~QVX_DBO_ResultExtr() = default;

void QVX_DBO_ResultExtr::setReferenceResult(QVX_DBO_Result* reference) {
    const int before = updateNoResult();
    QVX_DBO_Result::setReferenceResult(reference);
    // The number stays the same only when null replaces null; otherwise the entries describe
    // columns of the former reference and go at once.
    if (updateNoResult() != before) {
        entries_.clear();
    }
}

int QVX_DBO_ResultExtr::sizeLines() {
    // Has to come first, since the base raises the update numbers that are compared below.
    const int lines = QVX_DBO_Result::sizeLines();
    if (updateNoResult() != seenUpdateNoResult_) {
        seenUpdateNoResult_ = updateNoResult();
        seenUpdateNoColumns_ = updateNoColumns();
        entries_.clear();
    } else if (updateNoColumns() != seenUpdateNoColumns_) {
        seenUpdateNoColumns_ = updateNoColumns();
        // The values and their lines still hold after a change of columns alone, but texts, names
        // and units may differ, so only the lengths are marked for a new measurement.
        for (auto& [id, entry] : entries_) {
            entry.textLength = entry.headerLength = entry.textLine = no_line;
        }
    }
    return lines;
}

// Gives null when there are no lines or the column is unknown. The pointer leads into entries_ and
// holds until sizeLines or a new reference clears them.
QVX_DBO_ResultExtr::Entry* QVX_DBO_ResultExtr::extremes(const strcColumnId& id) {
    const int lines = sizeLines();
    if (lines <= 0) {
        return nullptr;
    }
    // A scan that found no value leaves -1 here, which differs from no_line, so a column of
    // undefined cells is not scanned again on each request.
    if (const auto found = entries_.find(id); found != entries_.end() && found->second.greatestLine != no_line) {
        return &found->second;
    }
    const QVX_DBO_ColumnProp* column = getProp(id);
    if (!column) {
        return nullptr;
    }
    Entry& entry = entries_[id];
    scan(*column, lines, entry);
    return &entry;
}

void QVX_DBO_ResultExtr::scan(const QVX_DBO_ColumnProp& column, int lines, Entry& entry) {
    entry.greatest = entry.smallest = no_value;
    entry.greatestLine = entry.smallestLine = -1;
    // Columns of this kind get no extremes, but their texts can still be measured.
    if (column.getDim() == -22) {
        return;
    }
    for (int line = 0; line < lines; ++line) {
        const dboReadVal* cell = getValuePt(line, column);
        const auto value = cell ? counted(*cell, column.getDim()) : std::nullopt;
        if (!value) {
            continue;
        }
        if (entry.greatestLine < 0) {
            entry.greatest = entry.smallest = *value;
            entry.greatestLine = entry.smallestLine = line;
        } else if (*value > entry.greatest) {
            entry.greatest = *value;
            entry.greatestLine = line;
        } else if (*value < entry.smallest) {
            entry.smallest = *value;
            entry.smallestLine = line;
        }
    }
}

double QVX_DBO_ResultExtr::scaled(double value, int line, const strcColumnId& id, bool withUnitFactor) const {
    // Tested before the factor, so that the mark for no value is never multiplied.
    if (line < 0) {
        return no_value;
    }
    const QVX_DBO_ColumnProp* column = getProp(id);
    if (withUnitFactor && column && column->getDim() > 0) {
        return value * column->getFacUnit();
    }
    return value;
}

double QVX_DBO_ResultExtr::getMaximum(const strcColumnId& id, bool withUnitFactor, int* line) {
    const Entry* entry = extremes(id);
    // The line tells two cases of no_value apart: no_line for no lines or no such column, -1 for a
    // column where no value counted.
    if (line) *line = entry ? entry->greatestLine : no_line;
    return entry ? scaled(entry->greatest, entry->greatestLine, id, withUnitFactor) : no_value;
}

double QVX_DBO_ResultExtr::getMinimum(const strcColumnId& id, bool withUnitFactor, int* line) {
    const Entry* entry = extremes(id);
    if (line) *line = entry ? entry->smallestLine : no_line;
    return entry ? scaled(entry->smallest, entry->smallestLine, id, withUnitFactor) : no_value;
}

double QVX_DBO_ResultExtr::getAbsMaximum(const strcColumnId& id, bool withUnitFactor, int* line) {
    const Entry* entry = extremes(id);
    if (!entry) {
        if (line) *line = no_line;
        return no_value;
    }
    // With -7 and 5 the result is 7 and the line is that of -7; with -5 and 5 the line of the
    // greatest value is given. If no value counted, both sides are equal and the line of -1 makes
    // scaled return no_value instead of its absolute value.
    const bool smallest_side = std::fabs(entry->smallest) > std::fabs(entry->greatest);
    const int chosen_line = smallest_side ? entry->smallestLine : entry->greatestLine;
    if (line) *line = chosen_line;
    return scaled(std::fabs(smallest_side ? entry->smallest : entry->greatest), chosen_line, id, withUnitFactor);
}

QString QVX_DBO_ResultExtr::value_text(int line, const QVX_DBO_ColumnProp& column) {
    char text[text_buffer] = {};
    getValueText(text, text_buffer, line, column);
    return QString::fromUtf8(text).trimmed();
}

void QVX_DBO_ResultExtr::measure_texts(const QVX_DBO_ColumnProp& column, int lines, Entry& entry) {
    entry.textLength = 0;
    entry.headerLength = 0;
    entry.textLine = -1;
    const auto measure = [&](int line) {
        const int length = static_cast<int>(value_text(line, column).size());
        // The first line measured is taken even with an empty text, so textLine is -1 only if no
        // line was measured. Of equally long texts the first one measured stays.
        if (entry.textLine < 0 || length > entry.textLength) {
            entry.textLength = length;
            entry.textLine = line;
        }
    };
    const bool numbers = !is_text_kind(column.getDim());
    // The longest text of a number column is that of one of its extremes, unless an extreme is infinite: the
    // longest finite text may then be any line's.
    if (numbers && std::isfinite(entry.smallest) && std::isfinite(entry.greatest)) {
        if (entry.smallestLine >= 0) {
            measure(entry.smallestLine);
        }
        // One line can hold both extremes, as in a column with a single value, and is then
        // measured once.
        if (entry.greatestLine >= 0 && entry.greatestLine != entry.smallestLine) {
            measure(entry.greatestLine);
        }
    } else {
        for (int line = 0; line < lines; ++line) {
            measure(line);
        }
    }
    if (numbers && column.getDim() != 0) {
        // The sign tells which header is the longer: negative for the unit label, positive for the
        // short name. A label of 4 characters gives -4; a name of 6 then turns it into 6, while a
        // name of 4 leaves -4.
        entry.headerLength = -static_cast<int>(unit_label(column.getDim()).size());
    }
    const int name_length = static_cast<int>(column.getShortName().size());
    if (name_length > std::abs(entry.headerLength)) {
        entry.headerLength = name_length;
    }
}

QString QVX_DBO_ResultExtr::getTextWithMaxLength(const strcColumnId& id, bool withHeader, int* line) {
    if (line) *line = no_line;
    Entry* entry = extremes(id);
    const QVX_DBO_ColumnProp* column = getProp(id);
    if (!entry || !column) {
        return {};
    }
    // Measured on first use and again after a change of columns has reset the length.
    if (entry->textLength == no_line) {
        measure_texts(*column, sizeLines(), *entry);
    }
    // The header wins only when it is longer than the longest value text. The line is then -1 for
    // the short name and -2 for the unit label, so neither can be mistaken for a real line.
    if (withHeader && std::abs(entry->headerLength) > entry->textLength) {
        if (entry->headerLength > 0) {
            if (line) *line = -1;
            return column->getShortName();
        }
        if (line) *line = -2;
        return unit_label(column->getDim());
    }
    if (entry->textLine >= 0) {
        if (line) *line = entry->textLine;
        return value_text(entry->textLine, *column);
    }
    return {};
}

int QVX_DBO_ResultExtr::getMaxTextLength(const strcColumnId& id, bool withHeader) {
    return static_cast<int>(getTextWithMaxLength(id, withHeader, nullptr).trimmed().size());
}
