// The database-wide facts: the system record (10, 0), the version record (0, 99) and the factor labels of the
// database's design code.

#include <qvx/dbo/elem_main.h>

#include "database/qdb_calls.h"
#include "elements/elem_data.h"

#include <qvx/d/design_code.h>
#include <qvx/d/loadcase_exports.h>
#include <qvx/q/design_ini.h>
#include <qvx/q/program.h>
#include <qvx/q/text.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace {

namespace qdb = qvx::dbo::qdb;
using Word = qdb::Word;

constexpr qdb::Key system_key{10, 0};
constexpr qdb::Key version_key{0, 99};
constexpr std::size_t system_words = 88;
constexpr std::size_t version_words = 18;
/// Box words this large are no coordinates.
constexpr float no_coordinate = 1e10F;
constexpr float no_extent = 1e20F;
constexpr float empty_box_size = 40.0F;

/// The factor labels, in the order of the getters' fields, with the settings keys that replace them.
struct Label {
    const char* key;
    const char16_t* fallback;
};
constexpr std::array<Label, 7> labels = {{
    {"TXT_GAMF", u"\u03b3-f"},
    {"TXT_GAMU", u"\u03b3-u"},
    {"TXT_GAMA", u"\u03b3-a"},
    {"TXT_PSI0", u"\u03c8-0"},
    {"TXT_PSI1", u"\u03c8-1"},
    {"TXT_PSI2", u"\u03c8-2"},
    {"TXT_PSI1S", u"\u03c8-1'"},
}};
enum LabelIndex { gamf, gamu, gama, psi0, psi1, psi2, psi1s };

float coordinate(Word word) {
    const float value = std::bit_cast<float>(word);
    return std::isfinite(value) && std::fabs(value) < no_coordinate ? value : 0.0F;
}

}  // namespace

class QVX_DBO_ElemMainData : public QVX_DBO_ElemData {
  public:
    explicit QVX_DBO_ElemMainData(QVX_DBO_Qdb* db) : QVX_DBO_ElemData(db, -10000070) {
        watched = {{system_key.high, system_key.low, -100000}};
        nodesPerRow = 1;
        inUseBit = 0;
        defaultBits = QVX_DBO_ElemMain::read_bit;
        allowedBits = QVX_DBO_ElemMain::read_bit;
        resetTable();
    }

    void clearTable() override {
        QVX_DBO_ElemData::clearTable();
        iprob = group = subtype = 0;
        axisCode = 3;
        axisOrder = {1, 2, 3};
        groupWord = -1;
        groupDivisor = 1000;
        nodeCount = nodeBound = 0;
        translationMask = rotationMask = 0;
        box = {-99999.0F, 0, 0, -99999.0F, 0, 0};
        extent = 0;
        langua = 0;
        release = {qvx::q::program_number(qvx::q::program_value::version), 0};
        elementBits = 0;
        propertyBits = 0;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            label[i] = QString::fromUtf16(labels[i].fallback);
        }
    }

    int readTable(unsigned bits) override;

    int iprob = 0, group = 0, subtype = 0, axisCode = 3;
    std::array<int, 3> axisOrder{1, 2, 3};
    int groupWord = -1, groupDivisor = 1000, nodeCount = 0, nodeBound = 0;
    int translationMask = 0, rotationMask = 0;
    std::array<float, 6> box{};
    float extent = 0;
    int langua = 0;
    std::array<int, 2> release{};
    int elementBits = 0, propertyBits = 0;
    std::array<QString, 7> label;

  private:
    int readSystem();
    void takeSystem(const std::array<Word, system_words>& record);
    void orderAxes();
    void normaliseBox();
    void readFactorLabels();
    int readVersion();
};

int QVX_DBO_ElemMainData::readTable(unsigned bits) {
    if (!db) {
        return 2;
    }
    int length = rowLength;
    if (layoutColumns(bits, &length) == 0) {
        return 0;
    }
    resetTable();
    length = 0;
    layoutColumns(bits, &length);
    rowLength = length;
    int result = readSystem();
    if (!qdb::read_failed(result)) {
        normaliseBox();
        readFactorLabels();
        result = readVersion();
    }
    // A read that failed is not taken as read: the next call reads again rather than answer the defaults.
    if (!qdb::read_failed(result)) {
        readBits |= QVX_DBO_ElemMain::read_bit;
    }
    return result;
}

int QVX_DBO_ElemMainData::readSystem() {
    std::array<Word, system_words> record{};
    strcDBO_Qdb_Get request;
    request.index = db->getIndex();
    request.kwh = system_key.high;
    request.kwl = system_key.low;
    qdb::Fetch fetch = qdb::get(request.index, system_key, record, 0);
    ++request.accessCount;
    request.rc = fetch.code;
    if (fetch.read()) {
        takeSystem(record);
        fetch = qdb::get(request.index, system_key, record, 1);
        ++request.accessCount;
        request.rc = fetch.code;
    } else if (!fetch.failed()) {
        box = {0, -1, -1, 0, 1, 1};
    }
    db->cdfree(request);
    return fetch.failed() ? fetch.code : 0;
}

void QVX_DBO_ElemMainData::takeSystem(const std::array<Word, system_words>& record) {
    iprob = static_cast<int>(std::llabs(record[0]) % 1000);
    group = iprob / 10;
    subtype = iprob % 10;
    axisCode = std::clamp(record[1], -3, 3);
    for (std::size_t i = 0; i < 6; ++i) {
        box[i] = coordinate(record[6 + i]);
    }
    orderAxes();
    if (subtype == 8 || subtype == 9) {
        translationMask = rotationMask = 0;
    } else {
        translationMask = group == 0 ? 7 : group == 1 ? 3 : 4;
        rotationMask = group == 0 ? 120 : group == 1 ? 32 : 24;
        if (record[5] > 0) {
            translationMask &= record[5];
            rotationMask &= record[5];
        }
    }
    nodeCount = record[2];
    nodeBound = record[3];
    groupWord = record[4];
    if (record[4] > 0) {
        groupDivisor = record[4];
    }
}

void QVX_DBO_ElemMainData::orderAxes() {
    if (group > 0) {
        axisOrder = subtype >= 4 ? std::array{1, 2, 3} : std::array{2, 1, -3};
    } else {
        int u = axisCode;
        if (u == 0) {
            float smallest = no_extent;
            for (int axis = 0; axis < 3; ++axis) {
                const float span = box[static_cast<std::size_t>(3 + axis)] - box[static_cast<std::size_t>(axis)];
                if (span < smallest) {
                    smallest = span;
                    u = axis;
                }
            }
        }
        axisOrder[0] = u % 3 + 1;
        axisOrder[1] = axisOrder[0] % 3 + 1;
        axisOrder[2] = axisOrder[1] % 3 + 1;
    }
    if (axisCode == 0) {
        axisCode = group == 1 ? 2 : 3;
        if (subtype >= 4) {
            axisCode = -axisCode;
        }
    }
}

void QVX_DBO_ElemMainData::normaliseBox() {
    extent = 0;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const float low = std::min(box[axis], box[axis + 3]);
        const float high = std::max(box[axis], box[axis + 3]);
        box[axis] = low;
        box[axis + 3] = high;
        extent = std::max(extent, high - low);
    }
    if (extent <= 0) {
        box = {0, 0, 0, empty_box_size, empty_box_size, empty_box_size};
        extent = empty_box_size;
    }
}

/// Sets up the database's design-code defaults and takes the factor labels its design code's settings give;
/// a database that names no design code keeps the defaults.
void QVX_DBO_ElemMainData::readFactorLabels() {
    std::string code;
    {
        const qdb::CurrentDatabase own(db->getIndex());
        qvx::d::QDB_INI_SWITCH(db->getIndex());
        qvx::results::records::tagQDB_LC_ACT action{};
        qvx_dlib_lcact_info(0, &action);
        code = qvx::q::trim_blanks(qvx::d::design_code_state().code_name);
    }
    if (!qvx::q::is_file_safe_code_name(code)) {
        return;
    }
    // A settings value is "text;unit;comment".
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (const auto value = qvx::q::design_code_value(code, "ACTIONS", labels[i].key)) {
            const std::string_view text = qvx::q::trim_blanks(std::string_view(*value).substr(0, value->find(';')));
            label[i] = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
        }
    }
}

int QVX_DBO_ElemMainData::readVersion() {
    std::array<Word, version_words> record{};
    strcDBO_Qdb_Get request;
    request.index = db->getIndex();
    request.kwh = version_key.high;
    request.kwl = version_key.low;
    for (int position = 0;; position = 1) {
        const qdb::Fetch fetch = qdb::get(request.index, version_key, record, position);
        ++request.accessCount;
        request.rc = fetch.code;
        if (!fetch.read()) {
            break;
        }
        if (record[0] == 0 || record[1] == 1) {
            continue;
        }
        const int bytes = fetch.bytes();
        if (bytes >= 24) {
            langua = record[5];
        }
        if (bytes >= 68) {
            release[0] = record[16];
        }
        if (bytes >= 72) {
            release[1] = record[17];
        }
        break;
    }
    db->cdfree(request);
    // A database without a version record keeps the defaults.
    return qdb::read_failed(request.rc) ? request.rc : 0;
}

QVX_DBO_ElemMain::QVX_DBO_ElemMain(QVX_DBO_Qdb* db) : QVX_DBO_Elem(std::make_unique<QVX_DBO_ElemMainData>(db)) {}

QVX_DBO_ElemMainData& QVX_DBO_ElemMain::main() {
    auto& facts = *static_cast<QVX_DBO_ElemMainData*>(data());
    facts.ensureRead(read_bit);
    return facts;
}

int QVX_DBO_ElemMain::getIprob() { return main().iprob; }
int QVX_DBO_ElemMain::getLangua() { return main().langua; }
int QVX_DBO_ElemMain::getRel_vers(int* second) {
    if (second) {
        *second = main().release[1];
    }
    return main().release[0];
}
int QVX_DBO_ElemMain::getBitElem() { return main().elementBits; }
QString QVX_DBO_ElemMain::getStringGama() { return main().label[gama]; }
QString QVX_DBO_ElemMain::getStringGamf() { return main().label[gamf]; }
QString QVX_DBO_ElemMain::getStringGamu() { return main().label[gamu]; }
QString QVX_DBO_ElemMain::getStringPsi0() { return main().label[psi0]; }
QString QVX_DBO_ElemMain::getStringPsi1() { return main().label[psi1]; }
QString QVX_DBO_ElemMain::getStringPsi1s() { return main().label[psi1s]; }
QString QVX_DBO_ElemMain::getStringPsi2() { return main().label[psi2]; }
int QVX_DBO_ElemMain::problemGroup() { return main().group; }
int QVX_DBO_ElemMain::problemSubtype() { return main().subtype; }
int QVX_DBO_ElemMain::axisCode() { return main().axisCode; }
std::array<int, 3> QVX_DBO_ElemMain::axisOrder() { return main().axisOrder; }
int QVX_DBO_ElemMain::groupWord() { return main().groupWord; }
int QVX_DBO_ElemMain::groupDivisor() { return main().groupDivisor; }
int QVX_DBO_ElemMain::nodeCount() { return main().nodeCount; }
int QVX_DBO_ElemMain::nodeNumberBound() { return main().nodeBound; }
void QVX_DBO_ElemMain::setNodeNumberBound(int number) { main().nodeBound = number; }
int QVX_DBO_ElemMain::translationMask() { return main().translationMask; }
int QVX_DBO_ElemMain::rotationMask() { return main().rotationMask; }
std::array<float, 6> QVX_DBO_ElemMain::box() { return main().box; }
float QVX_DBO_ElemMain::extent() { return main().extent; }
void QVX_DBO_ElemMain::addBitElem(int bits) { main().elementBits |= bits; }
void QVX_DBO_ElemMain::addPropertyBits(int bits) { main().propertyBits |= bits; }
int QVX_DBO_ElemMain::propertyBits() { return main().propertyBits; }
