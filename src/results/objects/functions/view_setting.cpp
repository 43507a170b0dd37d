// The stored 3D view of the animation viewer.

#include <qvx/results/record_layouts.h>
#include <qvx/units/decimal_text.h>

#include <QStringList>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "database/qdb_calls.h"
#include "qvx/dbo/record_functions.h"
#include "text/written_decimal.h"

namespace {

using namespace qvx::dbo;
using qvx::results::records::ViewSettingRecord;

// Reads and writes the single view record, in two text forms. Mode 1 gives a readable description
// with axis components, direction and optional perspective; other modes give the raw words joined
// by '|'. Only the raw form can be handed back to the setter, which splits it at the same sign and
// replaces the record.
constexpr qdb::Key view_key{18, -1};
constexpr std::size_t view_words = sizeof(ViewSettingRecord) / sizeof(qdb::Word);
constexpr int text_mode = 1;

const char* direction_name(int direction) {
    switch (direction) {
        case 1:
            return "POSX";
        case 2:
            return "POSY";
        case -1:
            return "NEGX";
        case -2:
            return "NEGY";
        case -3:
            return "NEGZ";
        // Direction 3 ends here, and so does any value without a name of its own.
        default:
            return "POSZ";
    }
}

/// `value` in fixed notation with 4 decimals, a written half rounded away from zero; "nan", "inf" or "-inf" for
/// a damaged coordinate, so that every field of the text keeps its place.
QString fixed(double value) {
    if (!std::isfinite(value)) {
        return QString::number(value, 'f', 4);
    }
    return QString::fromStdString(qvx::units::fixed_decimal_text(value, 4));
}

// With nothing stored, the text becomes "X -3.0000 Y 3.0000 Z -4.0000 POSZ"; the zeroed
// perspective leaves out the PERS part.
ViewSettingRecord default_view() {
    ViewSettingRecord view{};
    view.direction = 3;
    view.point_b[0] = -3.0f;
    view.point_b[1] = 3.0f;
    view.point_b[2] = -4.0f;
    return view;
}

QString view_text(int db) {
    ViewSettingRecord view = default_view();
    std::array<qdb::Word, view_words> words{};
    const qdb::Fetch fetch = qdb::get(db, view_key, words, 0);
    qdb::release(db, view_key);
    if (fetch.read()) {
        // Only the delivered words overwrite the default, so a short record keeps default values
        // in its remaining fields.
        std::memcpy(&view, words.data(), fetch.delivered * sizeof(qdb::Word));
    }
    const char* axes[] = {"X", "Y", "Z"};
    QString text;
    double length_squared = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        // The stored coordinates as the decimals they were written as: 1.00005 lies below its float.
        const double component =
            qvx::dbo::text::written_decimal(view.point_b[axis]) - qvx::dbo::text::written_decimal(view.point_a[axis]);
        // Summed before rounding to 4 decimals: components -3, 3 and -4 give 34, printed after
        // PERS as 5.8310.
        length_squared += component * component;
        text += QString("%1 %2 ").arg(axes[axis], fixed(component));
    }
    text += direction_name(view.direction);
    if (view.perspective > 0) {
        text += " ; PERS";
        text += " " + fixed(std::sqrt(length_squared));
        for (const float coordinate : view.point_a) {
            text += " " + fixed(qvx::dbo::text::written_decimal(coordinate));
        }
    }
    return text;
}

QString view_words_text(int db) {
    std::array<qdb::Word, view_words> words{};
    const qdb::Fetch fetch = qdb::get(db, view_key, words, 0);
    qdb::release(db, view_key);
    if (!fetch.read()) {
        return {};
    }
    QStringList numbers;
    for (std::size_t at = 0; at < fetch.delivered; ++at) {
        // Float fields appear as the integer of their bits, 1.0f as 1065353216, so they return
        // through the setter without rounding.
        numbers << QString::number(words[at]);
    }
    return numbers.join('|');
}

/// The integer at the start of a piece: blanks, a sign and digits; 0 when there is none.
qdb::Word leading_integer(const QByteArray& piece) {
    const QByteArray trimmed = piece.trimmed();
    int end = 0;
    if (end < trimmed.size() && (trimmed[end] == '-' || trimmed[end] == '+')) {
        ++end;
    }
    // Cutting at the first other character matters because toLongLong refuses trailing text: "
    // 12ab" gives 12, a lone "-" gives 0.
    while (end < trimmed.size() && trimmed[end] >= '0' && trimmed[end] <= '9') {
        ++end;
    }
    bool ok = false;
    const long long value = trimmed.left(end).toLongLong(&ok);
    // Only the low 32 bits are kept, so 4294967295 and -1 give the same word.
    return ok ? static_cast<qdb::Word>(static_cast<std::uint32_t>(value)) : 0;
}

}  // namespace

QString qvx_dbo_getVistroPerspektive(int db, int mode) {
    return mode == text_mode ? view_text(db) : view_words_text(db);
}

void qvx_dbo_setVistroPerspektive(int db, QString const& text) {
    // An empty text leaves the stored view as it is.
    if (text.isEmpty()) {
        return;
    }
    std::array<qdb::Word, view_words> words{};
    const QList<QByteArray> pieces = text.toLatin1().split('|');
    // Pieces beyond the record are ignored, and words without a piece are stored as 0, not as the
    // default view's values.
    for (int at = 0; at < pieces.size() && at < static_cast<int>(view_words); ++at) {
        words[static_cast<std::size_t>(at)] = leading_integer(pieces[at]);
    }
    qdb::put(db, view_key, words, qdb::Put::replace);
    qdb::release(db, view_key);
}
