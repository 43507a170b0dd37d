// The settings of a graphics export and the picture selection.

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

#include "qvx/g/export.h"

namespace {

// One row feeds getTypePara, typeFilter, typeExtension and knownTypes, so a type added to the
// table reaches them all. Each type value is a single bit and must stay unique, because the lookup
// stops at the first match.
struct TypeOption {
    QVX_G_Export::grafikType type;
    const char* filter;
    const char* extension;
    const char* option;  ///< null where the export program does not make the type
};

// In the order the dialog offers them.
constexpr TypeOption type_options[] = {
    {4, QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "AUTOCAD ASCII 2D World Coordinate System (M 1:1) (*.dxf)"), "dxf", "-ODXFA3"},
    {8, QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "AUTOCAD Binary 2D World Coordinate System (M 1:1) (*.dxf)"), "dxf", "-ODXF3"},
    {1, QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "AUTOCAD ASCII 2D (*.dxf)"), "dxf", "-ODXFA"},
    {2, QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "AUTOCAD Binary 2D (*.dxf)"), "dxf", "-ODXF"},
    {16, QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "HPGL Portrait (*.hgl)"), "hgl", "-OHPGLH"},
    {32, QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "HPGL Landscape (*.hgl)"), "hgl", "-OHPGLQ"},
    {64, QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "HPGL2 Portrait (*.hgl)"), "hgl", "-OHPGL2H"},
    {128, QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "HPGL2 Landscape (*.hgl)"), "hgl", "-OHPGL2Q"},
    {256, QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "PCL 5 300 dpi (*.pcl)"), "pcl", "-OPCL"},
    {512, QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "Portable Network Grafic (*.png)"), "png", nullptr},
    {1024, QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "Postscript (*.ps)"), "ps", "-OPSH"},
    {2048, QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "Postscript Landscape (*.ps)"), "ps", "-OPSQ"},
    {4096, QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "TOLVAN Metafile Format (*.sdp)"), "sdp", "-OSDP"},
    {65536, QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "Windows Enhanced Metafile Format (*.emf)"), "emf", "-OEMF"},
    {131072, QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "Windows Metafile Format (*.wmf)"), "wmf", "-OWMF"},
    {262144, QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "Windows Bitmap (*.bmp)"), "bmp", nullptr},
    {524288, QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "Tagged Image File Format (*.tiff)"), "tiff", nullptr},
};

// Compares the whole value, so a mask of several types, such as 4 | 8 = 12, matches no row and
// gives null. The pointer leads into the constant table, so callers do not own it.
const TypeOption* type_entry(QVX_G_Export::grafikType type) {
    for (const auto& entry : type_options) {
        if (entry.type == type) return &entry;
    }
    return nullptr;
}

}  // namespace

// State behind d_, with the values a default-constructed export starts from. The setters store
// what they are given without checking it; limits are applied in checkUmfangString and
// getUmfangVector.
struct QVX_G_Export::Record {
    QString rpq;
    QString path;
    QString selection;
    int pages = 2;
    // Upper limit for picture numbers, which count from 1; below 1 no selection can succeed.
    int pictures = 2;
    int current_picture = 1;
    grafikType offered_types = exportProgramTypes;
    grafikType current_type = 1;
    bitOption offered_options = optionSeparateFiles;
    bitOption current_options = optionSeparateFiles;
    penScale pen_scale = -1;
    // Read by getUmfangVector: 0 takes all pictures, 1 the current one, 2 those named in
    // `selection`.
    umfangSel scope = 1;
    QVX_QT_Dialog* dialog = nullptr;  ///< the open export dialog, not owned
    bool aborted = false;             ///< the user aborted the last export
};

QVX_G_Export::QVX_G_Export() : d_(std::make_unique<Record>()) {}

// Delegates first so that d_ exists before it is filled. The current type, options and scope keep
// their defaults, whatever is offered.
QVX_G_Export::QVX_G_Export(const QString& rpq, int pages, int pictures, const QString& path,
                           grafikType offeredTypes, bitOption offeredOptions)
    : QVX_G_Export() {
    d_->rpq = rpq;
    d_->pages = pages;
    d_->pictures = pictures;
    d_->path = path;
    d_->offered_types = offeredTypes;
    d_->offered_options = offeredOptions;
}

// Copies the whole record, the aborted flag included, but not the dialog: an open dialog stays
// with the object it was set on.
QVX_G_Export::QVX_G_Export(const QVX_G_Export& other) : d_(std::make_unique<Record>(*other.d_)) {
    d_->dialog = nullptr;
}

// Takes over the other settings while this object keeps its own open dialog, which is why the
// pointer is saved before the record is overwritten. Assigning an object to itself changes
// nothing.
QVX_G_Export& QVX_G_Export::operator=(const QVX_G_Export& other) {
    QVX_QT_Dialog* open_dialog = d_->dialog;
    *d_ = *other.d_;
    d_->dialog = open_dialog;
    return *this;
}

QVX_G_Export::~QVX_G_Export() = default;

void QVX_G_Export::setRpq(const QString& rpq) { d_->rpq = rpq; }
QString QVX_G_Export::getRpq() const { return d_->rpq; }
void QVX_G_Export::setPath(const QString& path) { d_->path = path; }
bool QVX_G_Export::wasAborted() const { return d_->aborted; }
void QVX_G_Export::setAborted(bool aborted) { d_->aborted = aborted; }
QString QVX_G_Export::getPath() const { return d_->path; }
void QVX_G_Export::setUmfangString(const QString& selection) { d_->selection = selection; }
QString QVX_G_Export::getUmfangString() const { return d_->selection; }
void QVX_G_Export::setAnzSeiten(int pages) { d_->pages = pages; }
int QVX_G_Export::getAnzSeiten() const { return d_->pages; }
// Only the count is kept; the list is ignored, as pictures are treated as numbered 1 to the count
// without gaps.
void QVX_G_Export::setAnzBilder(int pictures, const std::vector<int>*) { d_->pictures = pictures; }

// A list passed in comes back empty, so the returned count is the only information.
int QVX_G_Export::getAnzBilder(std::vector<int>* list) const {
    if (list) list->clear();
    return d_->pictures;
}

void QVX_G_Export::setCurBild(int picture) { d_->current_picture = picture; }
int QVX_G_Export::getCurBild() const { return d_->current_picture; }
void QVX_G_Export::setAllTypes(grafikType types) { d_->offered_types = types; }
QVX_G_Export::grafikType QVX_G_Export::getAllTypes() const { return d_->offered_types; }
void QVX_G_Export::setCurType(grafikType type) { d_->current_type = type; }
QVX_G_Export::grafikType QVX_G_Export::getCurType() const { return d_->current_type; }
void QVX_G_Export::setAllOpts(bitOption options) { d_->offered_options = options; }
QVX_G_Export::bitOption QVX_G_Export::getAllOpts() const { return d_->offered_options; }
void QVX_G_Export::setCurOpt(bitOption options) { d_->current_options = options; }
QVX_G_Export::bitOption QVX_G_Export::getCurOpt() const { return d_->current_options; }
void QVX_G_Export::setPenScale(penScale scale) { d_->pen_scale = scale; }
QVX_G_Export::penScale QVX_G_Export::getPenScale() const { return d_->pen_scale; }
void QVX_G_Export::setCurUmfang(umfangSel scope) { d_->scope = scope; }
QVX_G_Export::umfangSel QVX_G_Export::getCurUmfang() const { return d_->scope; }
QVX_QT_Dialog* QVX_G_Export::getDialog() const { return d_->dialog; }
void QVX_G_Export::setDialog(QVX_QT_Dialog* dialog) { d_->dialog = dialog; }

// Falls back to the option of type 1 both for an unknown type and for a row with a null option.
// Type 512 (png), for example, gives "-ODXFA", so the result alone does not tell whether the
// export program makes the type.
QString QVX_G_Export::getTypePara(grafikType type) {
    const auto* entry = type_entry(type);
    return entry && entry->option ? QString::fromLatin1(entry->option) : QStringLiteral("-ODXFA");
}

// Keeps the table's order, not the numeric one: the list begins 4, 8, 1, 2.
std::vector<QVX_G_Export::grafikType> QVX_G_Export::knownTypes() {
    std::vector<grafikType> types;
    for (const auto& entry : type_options) types.push_back(entry.type);
    return types;
}

// The text is only marked for translation, so whoever shows it has to translate it in the context
// QVX_G_ExportDialog.
const char* QVX_G_Export::typeFilter(grafikType type) {
    const auto* entry = type_entry(type);
    return entry ? entry->filter : QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "All files (*.*)");
}

// The extension comes without a dot and is empty for an unknown type.
QString QVX_G_Export::typeExtension(grafikType type) {
    const auto* entry = type_entry(type);
    return entry ? QString::fromLatin1(entry->extension) : QString();
}

// Returns 0 for a valid selection, otherwise the code of the first error, with the offending text
// in `bad`. Scanning goes on after an error, so `normalised` may hold a partial text that counts
// only when the result is 0. With 5 pictures, "1,3-9" gives code 6, bad "9" and normalised "1,3-";
// "01,3" gives 0 and "1,3". Both output pointers may be null.
int QVX_G_Export::checkUmfangString(const QString& selection, QString* normalised, QString* bad) const {
    if (normalised) normalised->clear();
    if (bad) bad->clear();
    if (d_->pictures < 1) return 1;
    if (selection.isEmpty()) return 2;
    QString accepted, first_bad, token;
    int code = 0, previous = 0;
    // Later errors are dropped, so the code and the reported text belong to the same, leftmost
    // mistake.
    const auto fail = [&](int error, const QString& part) {
        if (code != 0) return;
        code = error;
        first_bad = part;
    };
    // Runs one step past the end with an empty `c`, so that the last number is handled like those
    // before a separator, and appending `c` to it adds nothing.
    for (int k = 0; k <= selection.size(); ++k) {
        const QString c = k < selection.size() ? QString(selection.at(k)) : QString();
        if (!c.isEmpty() && c != QLatin1String(",") && c != QLatin1String("-")) {
            token += c;
            continue;
        }
        bool number = false;
        // A number too large for int also fails to convert, so it ends in code 4 and not in code
        // 6.
        const int value = token.toInt(&number);
        if (token.isEmpty()) {
            // Reports the separator that has no number before it; for a trailing one, as in "1,",
            // the reported text is empty.
            fail(3, c);
        } else if (!number) {
            fail(4, token);
        } else if (value < 1) {
            fail(5, token);
        } else if (value > d_->pictures) {
            fail(6, token);
        } else if (value <= previous) {
            // Numbers must rise strictly across commas and dashes alike, so "3,3" and "5-2" both
            // fail. getUmfangVector relies on this to get ascending pictures without duplicates.
            fail(7, token);
        } else {
            accepted += QString::number(value) + c;
            previous = value;
        }
        token.clear();
    }
    if (normalised) *normalised = accepted;
    if (bad) *bad = first_bad;
    return code;
}

// Replaces the contents of `pictures` with the numbers to export, in ascending order. On false the
// list is empty, since each failing path returns before anything is added.
bool QVX_G_Export::getUmfangVector(std::vector<int>& pictures) const {
    pictures.clear();
    if (d_->pictures < 1) return false;
    switch (d_->scope) {
        case 0:
            for (int i = 1; i <= d_->pictures; ++i) pictures.push_back(i);
            return true;
        case 1:
            // A current picture outside the range is moved to the nearest end, so 7 of 5 gives 5.
            // std::clamp needs its lower bound not above the upper, which the early return for no
            // pictures ensures.
            pictures.push_back(std::clamp(d_->current_picture, 1, d_->pictures));
            return true;
        case 2: {
            QString normalised;
            if (checkUmfangString(d_->selection, &normalised, nullptr) != 0 || normalised.isEmpty()) return false;
            for (const QString& part : normalised.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                // A single number is its own first and last part, so "2,4-6" yields 2, 4, 5, 6.
                // The check above has already ruled out empty parts, so `ends` has a front and a
                // back.
                const QStringList ends = part.split(QLatin1Char('-'), Qt::SkipEmptyParts);
                // A part "a-b-c" is a range from its first to its last number.
                const int from = ends.front().toInt(), to = ends.back().toInt();
                for (int i = from; i <= to; ++i) pictures.push_back(i);
            }
            return !pictures.empty();
        }
        default:
            return false;
    }
}
