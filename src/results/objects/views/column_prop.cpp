// Column properties.

#include "qvx/dbo/column_prop.h"

#include <cmath>
#include <cstring>

#include "qvx/dbo/item_text.h"
#include "qvx/dbo/value_text.h"

namespace {

// The longest format, "%-*.*f", takes six characters and the terminating zero, so it fits.
constexpr int format_size = 8;
// The general format of the value texts; 0 to 9 are fixed decimals and 10 to 19 scientific
// notation.
constexpr int highest_precision = 20;
/// Dimensions below this are text kinds and general scaled numbers, which keep their own precision.
constexpr int lowest_number_dimension = -13;

// A leading "@" marks catalogue codes; if they cannot be replaced, the result is empty, as no
// plain text is passed. Other definitions are plain text with optional language sections:
// "|0:Kraft|1:Force" gives "Kraft" for language 0 and "Force" for 1.
QString displayed(const QString& definition, int language) {
    if (definition.startsWith('@')) {
        return qvx::dbo::item_text(language, definition, {});
    }
    return qvx::dbo::item_text(language, {}, definition);
}

}  // namespace

QVX_DBO_ColumnProp::QVX_DBO_ColumnProp() = default;

// Dimension, precision, alignment and names are not set here; they come from the setters or from
// `set`.
QVX_DBO_ColumnProp::QVX_DBO_ColumnProp(const strcColumnId& id, int pos, int lenVal, int dir, int numDir,
                                       int etypIdBase, int etypIdHead, int classId, int elemMode, int elemModePar1,
                                       int elemModePar2, int elemModePar3)
    : id_(id),
      etypIdBase_(etypIdBase),
      etypIdHead_(etypIdHead),
      classId_(classId),
      elemMode_(elemMode),
      elemModePar1_(elemModePar1),
      elemModePar2_(elemModePar2),
      elemModePar3_(elemModePar3),
      pos_(pos),
      lenVal_(lenVal),
      dir_(dir),
      numDir_(numDir) {}

QVX_DBO_ColumnProp::QVX_DBO_ColumnProp(const QVX_DBO_ColumnProp& other) {
    *this = other;
}

QVX_DBO_ColumnProp::QVX_DBO_ColumnProp(const QVX_DBO_ColumnProp* other) {
    if (other) {
        *this = *other;
    }
}

// Copies identity and layout here and leaves the display properties to `set`, without its id check
// since the id was just copied. A new member must be added to one of the two, or copies lose it.
QVX_DBO_ColumnProp& QVX_DBO_ColumnProp::operator=(const QVX_DBO_ColumnProp& other) {
    if (this != &other) {
        id_ = other.id_;
        etypIdBase_ = other.etypIdBase_;
        etypIdHead_ = other.etypIdHead_;
        classId_ = other.classId_;
        elemMode_ = other.elemMode_;
        elemModePar1_ = other.elemModePar1_;
        elemModePar2_ = other.elemModePar2_;
        elemModePar3_ = other.elemModePar3_;
        pos_ = other.pos_;
        lenVal_ = other.lenVal_;
        dir_ = other.dir_;
        numDir_ = other.numDir_;
        set(other, false);
    }
    return *this;
}

// Orders by id alone, whereas operator== also compares types, element mode and layout. Display
// properties count in neither.
bool QVX_DBO_ColumnProp::operator<(const QVX_DBO_ColumnProp& other) const {
    return id_ < other.id_;
}

bool QVX_DBO_ColumnProp::operator==(const QVX_DBO_ColumnProp& other) const {
    return id_.matches(other.id_) && etypIdBase_ == other.etypIdBase_ && etypIdHead_ == other.etypIdHead_ &&
           classId_ == other.classId_ && elemMode_ == other.elemMode_ && elemModePar1_ == other.elemModePar1_ &&
           elemModePar2_ == other.elemModePar2_ && elemModePar3_ == other.elemModePar3_ && pos_ == other.pos_ &&
           lenVal_ == other.lenVal_ && dir_ == other.dir_ && numDir_ == other.numDir_;
}

// Takes over the display properties only. If the id check fails, nothing is changed.
bool QVX_DBO_ColumnProp::set(const QVX_DBO_ColumnProp& other, bool checkId) {
    if (checkId && !id_.matches(other.id_)) {
        return false;
    }
    dim_ = other.dim_;
    facUnit_ = other.facUnit_;
    prec_ = other.prec_;
    align_ = other.align_;
    std::memcpy(precForm_, other.precForm_, sizeof precForm_);
    outputOrder_ = other.outputOrder_;
    repeat_ = other.repeat_;
    langua_ = other.langua_;
    shortNameDef_ = other.shortNameDef_;
    longNameDef_ = other.longNameDef_;
    recompute_tolerance();
    return true;
}

int QVX_DBO_ColumnProp::getElemItemProp(int* par1, int* par2, int* par3) const {
    if (par1) *par1 = elemModePar1_;
    if (par2) *par2 = elemModePar2_;
    if (par3) *par3 = elemModePar3_;
    return elemMode_;
}

// The caller's buffer must hold the full size of `precForm_`, as all its bytes are copied.
void QVX_DBO_ColumnProp::getPrecForm(char* format) const {
    if (format) {
        std::memcpy(format, precForm_, sizeof precForm_);
    }
}

QString QVX_DBO_ColumnProp::getName() const {
    return id_.itemId.getFullName();
}

QString QVX_DBO_ColumnProp::getShortName() const {
    return displayed(shortNameDef_, langua_);
}

QString QVX_DBO_ColumnProp::getLongName() const {
    return displayed(longNameDef_, langua_);
}

void QVX_DBO_ColumnProp::setDim(int dim) {
    dim_ = dim;
    // Sets precision and unit factor together, so it must precede the format and the tolerance.
    // Dimension -3 gives precision 3, factor 1 and tolerance 0.0005.
    prec_ = qvx_dbo_precOfDim(dim, &facUnit_);
    rebuild_format();
    recompute_tolerance();
}

void QVX_DBO_ColumnProp::setPrec(int prec) {
    // Starts from the dimension's default, which stays if `prec` is out of range or the dimension
    // is an integer or text kind. For dimension -3, 5 is accepted, while 25 or -1 gives 3 again.
    // The null pointer leaves the unit factor alone.
    prec_ = qvx_dbo_precOfDim(dim_, nullptr);
    if (prec >= 0 && prec <= highest_precision && dim_ != 0 && dim_ >= lowest_number_dimension) {
        prec_ = prec;
    }
    rebuild_format();
    recompute_tolerance();
}

void QVX_DBO_ColumnProp::setAlign(int align) {
    align_ = align;
    rebuild_format();
}

void QVX_DBO_ColumnProp::getValueText(char* buffer, int length, const dboReadVal* cell) const {
    // The tolerance is the limit below which fixed decimals show as zero: at precision 2 it is
    // 0.005, so -0.004 is printed as 0.0. A null cell gives "-".
    qvx_dbo_createText(cell, lenVal_, dim_, prec_, align_, precForm_, buffer, length, langua_, facUnit_, tol0_);
}

// The format depends on dimension, precision and alignment, so a setter that changes one of them
// has to call this.
void QVX_DBO_ColumnProp::rebuild_format() {
    qvx_dbo_precForm(dim_, prec_, align_, precForm_, format_size);
}

void QVX_DBO_ColumnProp::recompute_tolerance() {
    // Half a unit of the last decimal; negative precisions, meaning integers and texts, get 0.
    tol0_ = prec_ >= 0 ? static_cast<float>(0.5 * std::pow(10.0, -prec_)) : 0.0f;
}
