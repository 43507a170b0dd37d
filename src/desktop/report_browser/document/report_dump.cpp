/*
 * Turns a report metafile into a readable text listing, one line per record, and lets the user
 * edit or delete the result. run collects the lines from listing, writes them beside the document
 * and then asks what to do with the file. listing opens the report on a workstation, and
 * listRecords peeks at each record to choose the function that formats it. Whichever way is chosen
 * must consume exactly that record, as the position in the metafile is the only state that moves
 * the loop on.
 */
#include "pgrview/report_dump.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "pgrview/item_reading.h"
#include "qvx/qt/error_messages.h"
#include "qvx/qt/file_names.h"
#include "qvx/qt/message_box.h"
#include "qvx/qt/pictures.h"
#include "qvx/report/c_api.h"
#include "qvx/t/program_starts.h"
#include "qvx/t/text_list.h"
#include "qvx/t/texts.h"

namespace {

/// Records longer than this stop the listing.
constexpr int longest_listed_record = 32000;
// A kind of 255 is still listed; from 256 on the listing stops with an error line.
constexpr int largest_kind = 255;
constexpr int metafile_input = 120;

constexpr int kind_clear = 1;
constexpr int kind_viewport = 72;
constexpr int kind_entry = 100;
constexpr int kind_name_part = 103;
constexpr int kind_caption = 104;
constexpr int kind_header = 110;
constexpr int kind_control = 111;
constexpr int kind_cell = 114;
constexpr int kind_category = 115;
constexpr int kind_v = 118;

struct ControlTag {
    int code;
    const char* tag;
    // Whether the item's tableRow is printed after the tag, as in "[PAGE]>3<".
    bool showsValue;
};

// Searched by code, so gaps are allowed: 16 and 22 have no entry and get unknown_tag.
constexpr ControlTag control_tags[] = {
    {1, "[KOPF]", false},       {2, "[PAGE]", true},          {3, "[TABLE]", false},     {4, "[CAPTION]", false},
    {5, "[USER]", false},       {6, "[PAGE]", true},          {7, "[SUBCAPTION]", true}, {8, "[LANGUAGE]", true},
    {9, "[PAGESTR]", false},    {10, "[MODUL]", false},       {11, "[LINK]", false},     {12, "[PAGEOFFSET]", true},
    {13, "[PAGELAYOUT]", true}, {14, "[QDBNAME]", false},     {15, "[PROG]", false},     {17, "[NOFRAME]", false},
    {18, "[PROFILE]", true},    {19, "[UTF-8]", false},       {20, "[CHAPTER]", false},  {21, "[DISTANCE]", true},
    {23, "[PAGESIZE]", false},  {24, "[PICTUREALIGN]", true},
};
constexpr ControlTag unknown_tag{0, "[UNKOWN]", false};

const ControlTag& controlTag(int code) {
    for (const ControlTag& tag : control_tags) {
        if (tag.code == code) {
            return tag;
        }
    }
    return unknown_tag;
}

/// The integers of the next record, consumed, as `gks_metafile_read_primitive` delivers them.
struct Primitive {
    std::vector<int> integers;
    // Three consecutive floats per point, so the size is a multiple of 3.
    std::vector<float> points;
};

/// Room for every value of a record that is listed: an integer takes 4 bytes of it, a point 12.
constexpr int integer_room = longest_listed_record / 4;
constexpr int point_room = longest_listed_record / 12;

// Reads into buffers of full size, 8000 integers and 2666 points, and then cuts them to the counts
// reported in head[3] and head[1]; uncut, the spare zeros would be listed as values. The caller
// must have checked the record's length against longest_listed_record first.
Primitive readPrimitive(int workstation) {
    int head[6] = {};
    Primitive primitive{std::vector<int>(integer_room), std::vector<float>(3 * point_room)};
    gks_metafile_read_primitive(workstation, integer_room, point_room, head, primitive.integers.data(),
                                primitive.points.data());
    primitive.integers.resize(static_cast<std::size_t>(head[3]));
    primitive.points.resize(3 * static_cast<std::size_t>(head[1]));
    return primitive;
}

QString headerLine(int number, int kind, const RpqModuleHeader& header) {
    // Wide enough for the magnitude of the most negative version.
    long long version = header.values[0];
    QString suffix;
    // Zero counts as experimental too. The sign is dropped so that the divisions below give
    // positive parts.
    if (version <= 0) {
        version = -version;
        suffix = QStringLiteral(" experimental");
    }
    // Packed with the day in the last two digits and the month before it: 240131 prints 31.01. and
    // passes 24 to rpqFullYear.
    const int date = header.values[1];
    QString line = QString::asprintf("%5d %4d               >", number, kind);
    if (header.values[5] > 0) {
        line += QStringLiteral("Quorvex %1-%2.%3.%4 - ")
                    .arg(header.values[5])
                    .arg(header.values[6])
                    .arg(header.values[7])
                    .arg(header.values[8]);
    }
    // Appended directly, so a percent sign in the title is not taken for a placeholder.
    line += header.title;
    line += QString::asprintf("  V %lld.%02lld-%lld", version / 10000, (version / 100) % 10, version % 100) + suffix +
            QString::asprintf("   %d.%02d.%04d", date % 100, (date / 100) % 100, rpqFullYear(date / 10000));
    return line;
}

QString cellLine(int number, int kind, const Primitive& cell) {
    // Values beyond the end of a short record read as 0, so such a record is still listed in full
    // form.
    const auto value = [&](std::size_t index) { return index < cell.integers.size() ? cell.integers[index] : 0; };
    const int control = value(0);
    QString line = QString::asprintf("%5d %4d   [CELLDEF] ctrl(%d) ", number, kind, control);
    switch (control) {
        case 1:
            return line + QString::asprintf("width(%2d) align(%d) col(%d) row(%d) colspan(%d) rowspan(%d)", value(1),
                                            value(2), value(3), value(4), value(5), value(6));
        case 2:
            return line + QString::asprintf("col(%d) colspan(%d) rowspan(%d) align(%d)", value(1), value(2), value(3),
                                            value(4));
        case 3:
            return line + QString::asprintf("maxId(%d)", value(1));
        default:
            // Also reached by a record without integers, whose control value reads as 0.
            return line + QStringLiteral("ist nicht definiert");
    }
}

QString categoryLine(int number, int kind, const Primitive& category) {
    const auto value = [&](std::size_t index) {
        return index < category.integers.size() ? category.integers[index] : 0;
    };
    // Starts at the second integer; the first one is not listed. Missing values print as 0.
    return QString::asprintf("%5d %4d   [CELLCAT] row(%d) col(%d) category(%d)", number, kind, value(1), value(2),
                             value(3));
}

QString textLine(int number, int kind, RpqTextItem item) {
    // Converts the code that the reader delivered before it is printed or looked up in the tags;
    // `item` is a copy, so the caller's item stays as it is.
    item.code = rpqStoredCode(kind, item.code);
    QString text = item.text;
    if (!text.isEmpty() && text[0].unicode() >= 1 && text[0].unicode() <= 31) {
        // Shows a leading control character in caret notation: 7 + 64 = 71 turns it into "^G".
        // Later characters are left alone.
        text = QLatin1Char('^') + QChar(text[0].unicode() + 64) + text.mid(1);
    }
    QString line;
    if (kind == kind_control) {
        const ControlTag& tag = controlTag(item.code);
        // For control records the tableRow field carries the tag's value, so it is printed here
        // and not as a row.
        line = tag.showsValue
                   ? QString::asprintf("%5d %4d %5d         %s>%d<", number, kind, item.code, tag.tag, item.tableRow)
                   : QString::asprintf("%5d %4d %5d         %s><", number, kind, item.code, tag.tag);
    } else if (item.tableRow == 0) {
        line = QString::asprintf("%5d %4d %5d %3d %3d %s><", number, kind, item.code, item.sub, item.high, "");
    } else {
        // Keeps the following columns in line: "/9" with a code of width 3 and "/10" with one of
        // width 2 both take six characters with the blank, as does the five-wide code of the
        // branch above.
        const char* format = item.tableRow >= 10 ? "%5d %4d/%d %2d %3d %3d %s><" : "%5d %4d/%d %3d %3d %3d %s><";
        line = QString::asprintf(format, number, kind, item.tableRow, item.code, item.sub, item.high, "");
    }
    // The lines above end in "<". It is taken off, the text put in and the bracket set again,
    // which keeps the text out of the printf formatting. A tag value stays in front: value 3 with
    // text "abc" ends in ">3abc<".
    return line.left(line.size() - 1) + text + QLatin1Char('<');
}

QString describedLine(int number, int kind, int workstation) {
    QString description;
    if (kind == kind_viewport) {
        // The values of a viewport are not shown, but the record must still be skipped to reach
        // the next one.
        gks_metafile_skip_item(workstation);
        description = QStringLiteral("Viewport");
    } else if (kind == kind_name_part || kind == kind_caption) {
        for (const int value : readPrimitive(workstation).integers) {
            // These records hold one character per integer, of which the low byte is used as a
            // Latin-1 code: 65 gives 'A'.
            description += QChar(value & 0xFF);
        }
    } else {
        const Primitive primitive = readPrimitive(workstation);
        if (!primitive.integers.empty()) {
            // The leading blanks also mark the description as a list of numbers for the test
            // further down.
            description += QStringLiteral("  ");
        }
        for (const int value : primitive.integers) {
            description += QLatin1Char(' ') + QString::number(value);
        }
        for (std::size_t at = 0; at < primitive.points.size(); at += 3) {
            description += QStringLiteral("  (%1 %2 %3)")
                               .arg(QString::number(primitive.points[at], 'g', 6),
                                    QString::number(primitive.points[at + 1], 'g', 6),
                                    QString::number(primitive.points[at + 2], 'g', 6));
        }
    }
    // Number lists begin with a blank and stay bare, while "Viewport" goes into brackets. A record
    // with neither integers nor points shows as "[]".
    if (!description.startsWith(QLatin1Char(' '))) {
        description = QStringLiteral("  [") + description + QLatin1Char(']');
    }
    return QString::asprintf("%5d %4d ", number, kind) + description;
}

/// The record lines from the reader's position to the end or to what stops the listing.
void listRecords(int workstation, QStringList& lines) {
    int number = 0;
    // Counts directory entries, clears and headers alike, though a header does not print it: after
    // a clear (1) and a header, the next directory entry shows 3.
    int entry = 1;
    for (;;) {
        int kind = 0;
        int length = 0;
        // Looks without consuming. Each branch below has to read or skip the record, or the loop
        // would meet it again without end. The zeros set before the call make an unfilled result
        // end the listing.
        gks_metafile_peek_item(workstation, &kind, &length);
        ++number;
        // Must come before any reading, because readPrimitive has room only for records up to this
        // length.
        if (length > longest_listed_record || kind > largest_kind) {
            // An overlong record shows -1 in place of its kind, even if the kind is out of range
            // as well.
            lines << QString::asprintf("%5d %4d", number, length > longest_listed_record ? -1 : kind) +
                         QStringLiteral(" Error: RPQ-Dump interrupted");
            return;
        }
        if (kind == 0) {
            return;
        }
        if (kind == kind_header) {
            lines << headerLine(number, kind, rpqReadModuleHeader(workstation));
            ++entry;
        } else if (kind == kind_cell) {
            lines << cellLine(number, kind, readPrimitive(workstation));
        } else if (kind == kind_category) {
            lines << categoryLine(number, kind, readPrimitive(workstation));
        } else if (kind >= kind_control && kind <= kind_v) {
            // Covers kinds 111 to 118 except 114 and 115, which are taken by the tests above.
            // Placed before them, this range would claim cell and category records as text.
            lines << textLine(number, kind, rpqReadTextItem(workstation));
        } else if (kind == kind_entry || kind == kind_clear) {
            const char* name = kind == kind_entry ? "[Directory Eintrag]" : "[Clear MetaFile]";
            lines << QString::asprintf("%5d %4d   %s %d", number, kind, name, entry);
            gks_metafile_skip_item(workstation);
            ++entry;
        } else {
            lines << describedLine(number, kind, workstation);
        }
    }
}

}  // namespace

QString RpqDump::dumpPath(const QString& reportPath) {
    return qvx_qt_changeExtension(reportPath, QStringLiteral(".rp$"), qvx_qt_as_written);
}

QStringList RpqDump::listing(const QString& reportPath, const QString& dumpFile) {
    QStringList lines;
    // dumpFile appears just in this heading; nothing is written to it here.
    lines << QStringLiteral("File: ") + dumpFile + QStringLiteral("   ") + DatumStr() + QStringLiteral("   ") +
                 ZeitStr();
    const int workstation = rpqNextWorkstationId();
    if (gks_metafile_open_ws(workstation, reportPath.toUtf8().constData(), metafile_input) != 0 ||
        gks_metafile_activate_ws(workstation) != 0) {
        // Reached when either opening or activating fails. The heading and the end line are still
        // returned, so run writes a short file in that case too.
        gks_metafile_close_ws(workstation);
        qvx_qt_errorMessage(tr("Open file for reading failed.") + QLatin1Char('\n') + reportPath);
    } else {
        lines << QStringLiteral("Moduls: %1   Pictures: %2")
                     .arg(gks_metafile_module_count(workstation))
                     .arg(gks_metafile_picture_count(workstation));
        // listRecords starts wherever the reader stands, so it is set to the first picture after
        // the counts are taken.
        gks_metafile_goto_picture(workstation, 1);
        lines << QStringLiteral("count item  ctrl lev opt >text<");
        listRecords(workstation, lines);
        gks_metafile_deactivate_ws(workstation);
        gks_metafile_close_ws(workstation);
    }
    lines << QStringLiteral("---------- End of File ----------");
    return lines;
}

void RpqDump::run(const QString& reportPath, const QString& documentPath,
                  const std::function<bool(const QString&)>& refused) {
    // The name comes from documentPath while the content comes from reportPath; the two may be
    // different files.
    const QString target = dumpPath(documentPath);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QVX_T_Liste list(target);
    for (const QString& line : listing(reportPath, target)) {
        // Appending behind the last element keeps the lines in order.
        list.Append(list.GetLast(), line);
    }
    list.SetEncoding(QVX_T_WriteUtf8);
    // Asked about the file that the name reaches as it is written, whatever another program puts there meanwhile.
    const bool written = list.WriteTxtFile(nullptr, QString(), refused) == 1;
    // Override cursors are stacked, so this one must be taken off on both outcomes, before the
    // early return and before the question box.
    QApplication::restoreOverrideCursor();
    if (!written) {
        return;
    }

    QVX_QT_MessageBox box;
    box.setWindowTitle(tr("RPQ-Dump"));
    box.setIcon(QMessageBox::Question);
    box.setText(QLatin1Char('\n') + tr("RPQ-Dump created:") + QLatin1Char(' ') + target);
    QPushButton* edit = box.addButton(tr("Edit"), QMessageBox::AcceptRole);
    edit->setIcon(qvx_qt_icon(3, 16));
    QPushButton* remove = box.addButton(tr("Delete"), QMessageBox::ActionRole);
    remove->setIcon(qvx_qt_icon(1107, 16));
    QPushButton* close = box.addButton(tr("Close"), QMessageBox::RejectRole);
    close->setIcon(qvx_qt_icon(1204, 16));
    box.exec();
    // exec gives no usable standard button for custom buttons, so the clicked one is compared by
    // pointer; the box owns the buttons and must still exist here. Close, or Escape, which goes to
    // the single reject button, leaves the file in place.
    if (box.clickedButton() == edit) {
        ExecuteNotaro(target, {}, 0);
    } else if (box.clickedButton() == remove) {
        QFile::remove(target);
    }
}
