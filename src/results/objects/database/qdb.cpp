// The result database handle: opening and closing, status and counters, revalidation and key queries.

#include <qvx/dbo/qdb.h>

#include "database/qdb_calls.h"
#include "elements/elem_data.h"
#include "elements/readers.h"

#include <qvx/dbo/elem.h>
#include <qvx/q/status.h>
#include <qvx/dbo/elem_axis.h>
#include <qvx/dbo/elem_cases.h>
#include <qvx/dbo/elem_rset.h>
#include <qvx/dbo/elem_slvl.h>
#include <qvx/dbo/elem_bars.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/elem_beam.h>
#include <qvx/dbo/elem_bsct.h>
#include <qvx/dbo/elem_cros.h>
#include <qvx/dbo/elem_main.h>
#include <qvx/dbo/elem_mat.h>
#include <qvx/dbo/elem_boun.h>
#include <qvx/dbo/elem_bric.h>
#include <qvx/dbo/elem_grup.h>
#include <qvx/dbo/elem_kine.h>
#include <qvx/dbo/elem_node.h>
#include <qvx/dbo/elem_quad.h>
#include <qvx/dbo/elem_sln.h>
#include <qvx/dbo/elem_spri.h>
#include <qvx/dbo/elem_structural.h>
#include <qvx/dbo/presence.h>
#include <qvx/dbo/record_functions.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

namespace qdb = qvx::dbo::qdb;

// Ties a result database index to the readers that hold its tables, and keeps both in step with
// the file. A handle either wraps an index given to it or opens and owns one. update() compares
// the file's identity and two watched records with what was last seen, has the readers revalidate
// their tables and raises flag bits for the next kinds scan. Failed reads end in one shared
// status. The beam queries at the end share one record walk, in which a visitor picks the record
// and decides when to stop.
constexpr int undefined = -99999;
// checkVersionQdbase measures the stored version against this number: equal gives 0, higher 1,
// lower 2.
constexpr int current_version = 233455;
constexpr qdb::Key version_key{-999, -999};
/// Records searched by beam: 47 words.
constexpr std::size_t search_words = 47;
// Allowed on either side of a station: one at 2.5 is met by an x from about 2.4999 to 2.5001.
constexpr float station_tolerance = 0.0001F;

constexpr std::array<int, 33> default_wanted_slots = {0,  1,  2,  3,  4,  6,  12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24,
                                                      25, 26, 27, 28, 32, 33, 40, 64, 68, 70, 71, 72, 73, 74, 75, 77};

/// The status a core failure code leaves: 4 (and 10 of a key step) the database cannot be read (-1), 5 and 99
/// no such database (1).
int status_of_code(int code) {
    switch (code) {
        case 4:
        case qvx::q::key_step_failed_status: return -1;
        case 5:
        case 99: return 1;
        default: return code;
    }
}

// Takes the bits of the word as a float and converts no value: the word 0x3F800000 gives 1.0,
// while the integer 1 gives a tiny fraction.
float real_of(qdb::Word word) {
    return std::bit_cast<float>(word);
}

}  // namespace

// The starting flags 71 are 64 + 4 + 2 + 1. Bit 64 makes the first kinds scan build its wanted
// slots from the list, and bits 1 and 2 stand as if both watched records had changed. The
// undefined numbers mean that neither record has been seen yet.
void StrcUpdate::initRecordKindFlags() {
    flags = 71;
    updateNoKey0 = undefined;
    updateNoKey10 = undefined;
    wanted = defaultWanted();
    found.fill(0);
}

std::array<std::uint8_t, qvx_dbo_kwl_count> StrcUpdate::defaultWanted() {
    std::array<std::uint8_t, qvx_dbo_kwl_count> wanted{};
    for (const int slot : default_wanted_slots) {
        wanted[static_cast<std::size_t>(slot)] = 1;
    }
    return wanted;
}

// The private state of a handle. The index itself is kept outside, in index_; ownsIndex says
// whether the destructor and open() have to close it.
struct QVX_DBO_Qdb::Data {
    int status = -100000;
    bool ownsIndex = false;
    // `undefined` means not asked yet; -1 means the file was asked and gave no version.
    int versionCache = undefined;
    // Counts the calls of update(), including those that end early on a failure.
    int updateHeader = 0;
    QString fileName;
    int inUse = 0;
    QVX_DBO_ItemList* staticItemList = nullptr;
    StrcUpdate upd;
    std::vector<std::unique_ptr<QVX_DBO_Elem>> readers;  ///< in revalidation order
    std::array<int, qvx_dbo_kwl_count> shouldBits{};
    int qnrRangeFirst = undefined;
    int qnrRangeSecond = undefined;
    // Negative while unknown, otherwise 0 to 3 as built by checkForLinearQUADResults.
    int linearQuadResults = undefined;
    /// The database the readers' tables were read from: another file opened under the same index, as a
    /// wrapped index allows, has stamps of its own that may equal these.
    std::uint64_t identity = 0;
};

// An index of 0 or more is wrapped: it is used as it is, is not closed by the destructor, and
// leaves the file name empty. A negative index asks for `fileName` to be opened under the unit
// -index, so -5 opens unit 5. The status ends as 0 when the handle has an index, 2 for an empty
// name and 1 when the open fails.
QVX_DBO_Qdb::QVX_DBO_Qdb(const QString& fileName, int index) : d_(std::make_unique<Data>()) {
    // The catalogue's own handle asks for the static list while the list is being built: it answers itself.
    d_->staticItemList = QVX_DBO_ItemList::getStaticPtList();
    d_->readers = qvx::dbo::make_readers(this);
    if (index >= 0) {
        index_ = index;
        d_->identity = qdb::identity(index_);
        d_->status = 0;
        return;
    }
    index_ = -1;
    if (fileName.isEmpty()) {
        d_->status = 2;
        return;
    }
    // Stored before the open, so getDatabaseName() still names the file when opening it fails.
    d_->fileName = fileName;
    const int opened = qdb::open(fileName.toStdString(), -index);
    if (opened < 0) {
        d_->status = 1;
        return;
    }
    index_ = opened;
    d_->identity = qdb::identity(index_);
    d_->status = 0;
    d_->ownsIndex = true;
}

QVX_DBO_Qdb::~QVX_DBO_Qdb() {
    if (d_->ownsIndex && index_ > 0) {
        qdb::close(index_);
    }
    d_->readers.clear();
    index_ = 0;
}

// Makes room for another file: a wrapped index is left open for whoever opened it, but the tables
// go in both cases. index_ keeps its old value here, and open() resets it right afterwards.
void QVX_DBO_Qdb::forgetOwnedFile() {
    if (d_->ownsIndex && index_ > 0) {
        qdb::close(index_);
    }
    d_->ownsIndex = false;
    forgetTables();
}

// Empties the tables but keeps the reader objects, so pointers handed out by getElem() stay valid
// across a change of file.
void QVX_DBO_Qdb::forgetTables() {
    for (const auto& reader : d_->readers) {
        reader->data()->clearTable();
    }
    d_->versionCache = undefined;
    d_->linearQuadResults = undefined;
}

// The previous file is let go before the new name is looked at, so an empty name or a failed open
// leaves the handle without an index. `error` receives 1 for an empty name, the negative code of a
// failed open, or 0.
int QVX_DBO_Qdb::open(const QString& fileName, int unit, bool quiet, int* error) {
    forgetOwnedFile();
    index_ = -1;
    if (fileName.isEmpty()) {
        d_->fileName.clear();
        if (error) {
            *error = 1;
        }
        d_->status = 2;
        return -1;
    }
    if (quiet) {
        qdb::open_quietly();
    }
    d_->fileName = fileName;
    const int opened = qdb::open(fileName.toStdString(), unit);
    if (error) {
        *error = opened < 0 ? opened : 0;
    }
    if (opened < 0) {
        d_->status = 1;
        return -1;
    }
    index_ = opened;
    d_->identity = qdb::identity(index_);
    d_->status = 0;
    d_->ownsIndex = true;
    return index_;
}

// Closes a wrapped index too, unlike the destructor and open(). Dropping ownership and zeroing
// index_ keeps the destructor from closing it a second time. The tables already read are kept.
void QVX_DBO_Qdb::cdclose() {
    if (index_ > 0) {
        qdb::close(index_);
    }
    index_ = 0;
    d_->ownsIndex = false;
}

QString QVX_DBO_Qdb::getDatabaseName() const { return d_->fileName; }
int QVX_DBO_Qdb::getStatus() const { return d_->status; }
void QVX_DBO_Qdb::setStatus(int status) { d_->status = status; }
int QVX_DBO_Qdb::getInUse() const { return d_->inUse; }
void QVX_DBO_Qdb::setInUse(int mask) { d_->inUse = mask; }
int QVX_DBO_Qdb::getUpHeader() const { return d_->updateHeader; }
StrcUpdate* QVX_DBO_Qdb::getUpPt() { return &d_->upd; }
QVX_DBO_ItemList* QVX_DBO_Qdb::getStaticPtList() const { return d_->staticItemList; }
void QVX_DBO_Qdb::setStaticPtList(QVX_DBO_ItemList* list) { d_->staticItemList = list; }

int QVX_DBO_Qdb::getRangeQnrElem(int* first) const {
    // The first number is handed out only if the caller passes in a value other than 0; the second
    // is always the return value.
    if (first && *first != 0) {
        *first = d_->qnrRangeFirst;
    }
    return d_->qnrRangeSecond;
}

void QVX_DBO_Qdb::setRangeQnrElem(int first, int second) {
    d_->qnrRangeFirst = first;
    d_->qnrRangeSecond = second;
}

// Codes that read_failed does not count leave the status alone, and a later successful read does
// not reset it: a failure stays visible until another failure, an open() or a setStatus() replaces
// it.
void QVX_DBO_Qdb::recordFailure(int code) {
    if (qdb::read_failed(code)) {
        d_->status = status_of_code(code);
    }
}

int QVX_DBO_Qdb::cdexist(int kwh, int kwl) {
    const int answer = qdb::exists(index_, {kwh, kwl});
    // Only -1 is a failure to ask; other answers go back to the caller without touching the
    // status.
    if (answer == -1) {
        d_->status = -1;
    }
    return answer;
}

int QVX_DBO_Qdb::cdkenq(int* kwh, int* kwl, int mode) {
    if (!kwh || !kwl) {
        return 6;
    }
    const int answer = qdb::step_key(index_, *kwh, *kwl, mode);
    // Other answers of a key step leave the status unchanged, so a caller has to look at the
    // return value as well.
    if (answer == qvx::q::key_step_failed_status) {
        d_->status = status_of_code(answer);
    }
    return answer;
}

// Returns false only when the walk itself failed. A walk that `use` ended by returning false still
// counts as done, so a callback that stops because of its own trouble has to report that
// separately, as checkForLinearQUADResults does.
bool QVX_DBO_Qdb::eachKeyLow(int kwh, int after, const std::function<bool(int)>& use) {
    qdb::KeyWalk walk(index_, kwh, after);
    while (const auto low = walk.next()) {
        if (!use(*low)) {
            return true;
        }
    }
    if (walk.failure() != 0) {
        d_->status = status_of_code(walk.failure());
        return false;
    }
    return true;
}

void QVX_DBO_Qdb::cdfree(strcDBO_Qdb_Get& request) {
    // The count moves into the handle and is zeroed in the request, so freeing the same request
    // twice does not count its reads twice.
    accessNoCdget_ += request.accessCount;
    request.accessCount = 0;
    // Codes of 3 and above leave nothing to release; checkVersionQdbase keeps to the same limit.
    if (request.rc < 3) {
        qdb::release(request.index, {request.kwh, request.kwl});
    }
    recordFailure(request.rc);
}

void QVX_DBO_Qdb::cdgetlock(int, int, int code) {
    recordFailure(code);
}

// Searches the readers by element kind id and returns null when none has it. The handle owns the
// reader, so the pointer must not be deleted or used after the handle is gone.
QVX_DBO_Elem* QVX_DBO_Qdb::getElem(int kwlId) const {
    for (const auto& reader : d_->readers) {
        if (reader->getEtypId() == kwlId) {
            return reader.get();
        }
    }
    return nullptr;
}

// Here and in the getters below the cast is unchecked: it relies on make_readers giving each id a
// reader of the matching class. A missing reader comes through as null.
QVX_DBO_ElemMain* QVX_DBO_Qdb::getElemMain() const {
    return static_cast<QVX_DBO_ElemMain*>(getElem(-10000070));
}

QVX_DBO_ElemMat* QVX_DBO_Qdb::getElemMat() const { return static_cast<QVX_DBO_ElemMat*>(getElem(-10000065)); }
QVX_DBO_ElemGrup* QVX_DBO_Qdb::getElemGrup() const { return static_cast<QVX_DBO_ElemGrup*>(getElem(-10000071)); }
QVX_DBO_ElemNode* QVX_DBO_Qdb::getElemNode() const { return static_cast<QVX_DBO_ElemNode*>(getElem(-10000013)); }
QVX_DBO_ElemKine* QVX_DBO_Qdb::getElemKine() const { return static_cast<QVX_DBO_ElemKine*>(getElem(-10000014)); }
QVX_DBO_ElemCros* QVX_DBO_Qdb::getElemCros() const { return static_cast<QVX_DBO_ElemCros*>(getElem(-10000069)); }
QVX_DBO_ElemTrus* QVX_DBO_Qdb::getElemTrus() const { return static_cast<QVX_DBO_ElemTrus*>(getElem(-10000016)); }
QVX_DBO_ElemCabl* QVX_DBO_Qdb::getElemCabl() const { return static_cast<QVX_DBO_ElemCabl*>(getElem(-10000017)); }
QVX_DBO_ElemBeam* QVX_DBO_Qdb::getElemBeam() const { return static_cast<QVX_DBO_ElemBeam*>(getElem(-10000015)); }
QVX_DBO_ElemBeamX* QVX_DBO_Qdb::getElemBeamX() const { return static_cast<QVX_DBO_ElemBeamX*>(getElem(-10000041)); }
QVX_DBO_ElemBsct* QVX_DBO_Qdb::getElemBsct() const { return static_cast<QVX_DBO_ElemBsct*>(getElem(-10000022)); }
QVX_DBO_ElemBsctX* QVX_DBO_Qdb::getElemBsctX() const { return static_cast<QVX_DBO_ElemBsctX*>(getElem(-10000042)); }

QVX_DBO_ElemQuad* QVX_DBO_Qdb::getElemQuad() const { return static_cast<QVX_DBO_ElemQuad*>(getElem(-10000023)); }
QVX_DBO_ElemQnod* QVX_DBO_Qdb::getElemQnod() const { return static_cast<QVX_DBO_ElemQnod*>(getElem(-10000033)); }

QVX_DBO_ElemBoun* QVX_DBO_Qdb::getElemBoun() const { return static_cast<QVX_DBO_ElemBoun*>(getElem(-10000019)); }
QVX_DBO_ElemBric* QVX_DBO_Qdb::getElemBric() const { return static_cast<QVX_DBO_ElemBric*>(getElem(-10000024)); }
QVX_DBO_ElemBnod* QVX_DBO_Qdb::getElemBnod() const { return static_cast<QVX_DBO_ElemBnod*>(getElem(-10000034)); }

QVX_DBO_ElemSpt* QVX_DBO_Qdb::getElemSpt() const { return static_cast<QVX_DBO_ElemSpt*>(getElem(-10000001)); }
QVX_DBO_ElemSln* QVX_DBO_Qdb::getElemSln() const { return static_cast<QVX_DBO_ElemSln*>(getElem(-10000002)); }
QVX_DBO_ElemSar* QVX_DBO_Qdb::getElemSar() const { return static_cast<QVX_DBO_ElemSar*>(getElem(-10000003)); }
QVX_DBO_ElemSvo* QVX_DBO_Qdb::getElemSvo() const { return static_cast<QVX_DBO_ElemSvo*>(getElem(-10000004)); }
QVX_DBO_ElemSgrp* QVX_DBO_Qdb::getElemSgrp() const { return static_cast<QVX_DBO_ElemSgrp*>(getElem(-10000005)); }
QVX_DBO_ElemAxis* QVX_DBO_Qdb::getElemAxis() const { return static_cast<QVX_DBO_ElemAxis*>(getElem(-10000007)); }
QVX_DBO_ElemAxisSln* QVX_DBO_Qdb::getElemAxisSln() const {
    return static_cast<QVX_DBO_ElemAxisSln*>(getElem(-10000027));
}
QVX_DBO_ElemAxisBeamX* QVX_DBO_Qdb::getElemAxisBeamX() const {
    return static_cast<QVX_DBO_ElemAxisBeamX*>(getElem(-10000028));
}
QVX_DBO_ElemAxisPlacement* QVX_DBO_Qdb::getElemAxisPlacement() const {
    return static_cast<QVX_DBO_ElemAxisPlacement*>(getElem(-10000029));
}
QVX_DBO_ElemLc* QVX_DBO_Qdb::getElemLc() const { return static_cast<QVX_DBO_ElemLc*>(getElem(-10000072)); }
QVX_DBO_ElemDc* QVX_DBO_Qdb::getElemDc() const { return static_cast<QVX_DBO_ElemDc*>(getElem(-10000074)); }
QVX_DBO_ElemSlvl* QVX_DBO_Qdb::getElemSlvl() const { return static_cast<QVX_DBO_ElemSlvl*>(getElem(-10000078)); }
QVX_DBO_ElemRset* QVX_DBO_Qdb::getElemRset() const { return static_cast<QVX_DBO_ElemRset*>(getElem(-10000025)); }
QVX_DBO_ElemSlnBeamX* QVX_DBO_Qdb::getElemSlnBeamX() const {
    return static_cast<QVX_DBO_ElemSlnBeamX*>(getElem(-10000026));
}
QVX_DBO_ElemSpri* QVX_DBO_Qdb::getElemSpri() const { return static_cast<QVX_DBO_ElemSpri*>(getElem(-10000018)); }

// Direction and distance from node a to node b. Returns 0 when found, 1 when the nodes coincide, 2
// without a node reader, and -1 or -2 when a or b has no row. The direction is (1, 0, 0) after a
// 2, -1 or -2, and the zero vector for coinciding nodes. From (0, 0, 0) to (3, 0, 4) the length is
// 5 and the direction (0.6, 0, 0.8).
int QVX_DBO_Qdb::ka2ke(int a, int b, QVX_Point3d& direction, float* length) {
    direction = {1, 0, 0};
    if (length) {
        *length = 0;
    }
    const QVX_DBO_ElemNode* nodes = getElemNode();
    if (!nodes) {
        return 2;
    }
    // A positive argument is a node number to look up; zero or a negative one stands for a row
    // itself. That is also why getCoor is given the negated row below.
    const int rowA = a > 0 ? nodes->getInr(a, nullptr) : qvx::dbo::row_of_negative(a);
    const int rowB = b > 0 ? nodes->getInr(b, nullptr) : qvx::dbo::row_of_negative(b);
    if (rowA < 0 || rowA >= nodes->data()->rowCountOf()) {
        return -1;
    }
    if (rowB < 0 || rowB >= nodes->data()->rowCountOf()) {
        return -2;
    }
    const QVX_Point3d from = nodes->getCoor(-rowA);
    const QVX_Point3d to = nodes->getCoor(-rowB);
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float dz = to.z - from.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (length) {
        *length = distance;
    }
    // Keeps the division away from a zero or vanishing distance.
    if (distance > 1e-12F) {
        direction = {dx / distance, dy / distance, dz / distance};
        return 0;
    }
    direction = {0, 0, 0};
    return 1;
}

int QVX_DBO_Qdb::getIprob() const {
    QVX_DBO_ElemMain* main = getElemMain();
    // Without a main reader the kind of system is asked from the database directly.
    return main ? main->getIprob() : qvx_dbo_KindOfSystem(index_, nullptr);
}

// An id without a slot reads as 0 here, and setElemShouldBit ignores it.
int QVX_DBO_Qdb::getElemShouldBit(int kwlId) const {
    const int slot = qvx_dbo_kwl_slot(kwlId);
    return slot >= 0 ? d_->shouldBits[static_cast<std::size_t>(slot)] : 0;
}

void QVX_DBO_Qdb::setElemShouldBit(int kwlId, int bits) {
    if (const int slot = qvx_dbo_kwl_slot(kwlId); slot >= 0) {
        d_->shouldBits[static_cast<std::size_t>(slot)] = bits;
    }
}

void QVX_DBO_Qdb::resetElemBit(int kwlId) {
    // Every id below -10000000 raises the same flag, whatever its kind, and no bits of that kind
    // are cleared. The next successful kinds scan takes the flag away.
    if (kwlId < -10000000) {
        d_->upd.flags |= 32;
    }
}

void QVX_DBO_Qdb::update() {
    ++d_->updateHeader;
    const std::uint64_t identity = qdb::identity(index_);
    const bool replaced = identity != d_->identity;
    // This has to come before the readers check their tables: stamps of the new file that happen
    // to equal the old ones would let the old tables pass as valid.
    if (replaced) {
        forgetTables();
    }
    for (const auto& reader : d_->readers) {
        reader->isValid(reader->getIsRead());
    }
    // Another writer may have given the file its version record, or a new one, since it was asked.
    d_->versionCache = undefined;
    d_->linearQuadResults = undefined;
    // Bits 1 and 2 stay until the next kinds scan takes them: an update that failed, or a second update
    // before any read, must not hide a change that an earlier update saw.
    StrcUpdate& upd = d_->upd;
    // `number` refers to the field in upd, so assigning to it below stores the new number for the
    // next update.
    struct Watched {
        int kwh;
        int kwl;
        int& number;
        std::uint32_t bit;
    };
    for (const Watched& key : {Watched{0, 99, upd.updateNoKey0, 1}, Watched{10, 0, upd.updateNoKey10, 2}}) {
        int number = 0;
        // The return value is not needed: `number` tells the cases apart, with `undefined` for an
        // absent record and other negative values for a failure.
        qvx_dbo_hasRecord(index_, key.kwh, key.kwl, &number);
        if (number < 0 && number != undefined) {
            // Another file stays news until an update could ask it: its numbers may equal the first file's.
            recordFailure(-number);
            return;
        }
        // Another file raises both bits even if its numbers equal the old ones.
        if (number != key.number || replaced) {
            key.number = number;
            upd.flags |= key.bit;
        }
    }
    // Reached only when both records could be asked. After an early return the old identity
    // remains, so the next update clears the tables once more and raises both bits.
    d_->identity = identity;
}

// For a low key above -10000000 the answer is the update number of that one record. A lower value
// is a kind id: the numbers of the records under `kwh` are collected in `map` and the return value
// is 1 if there are any. Otherwise the result is `undefined` or a negative failure code.
int QVX_DBO_Qdb::getUpdateNo(int kwh, int kwl, std::map<int, int>* map) {
    std::map<int, int> scratch;
    std::map<int, int>& numbers = map ? *map : scratch;
    numbers.clear();
    // These two kinds are kept in the single record with key low 0, so they must be replaced
    // before the test for kind ids below, which would collect a whole group.
    if (kwl == -10000075 || kwl == -10000073) {
        kwl = 0;
    }
    int result = undefined;
    if (kwl <= -10000000) {
        if (qvx_dbo_hasRecords(index_, kwh, 0, numbers, &result)) {
            return 1;
        }
    } else if (qvx_dbo_hasRecord(index_, kwh, kwl, &result)) {
        numbers[kwl] = result;
        return result;
    }
    if (result < 0 && result != undefined) {
        // Failures arrive negated while recordFailure expects the positive code: -4 is passed on
        // as 4, which status_of_code turns into status -1.
        recordFailure(-result);
    }
    return result;
}

// Returns 0 for the current version, 1 for a newer one, 2 for an older one, and 3 when there is
// none or it cannot be read.
int QVX_DBO_Qdb::checkVersionQdbase() {
    if (d_->versionCache == undefined) {
        qdb::Word version = 0;
        const qdb::Fetch fetch = qdb::get(index_, version_key, std::span(&version, 1), 0);
        if (fetch.failed()) {
            return 3;  // not kept: the next call asks the file again
        }
        // A file without a usable version is remembered as -1, so it is not asked again until
        // update() or forgetTables() resets the cache.
        d_->versionCache = fetch.code < 2 ? version : -1;
        if (fetch.code < 3) {
            qdb::release(index_, version_key);
        }
    }
    if (d_->versionCache < 0) {
        return 3;
    }
    if (d_->versionCache < current_version) {
        return 2;
    }
    return d_->versionCache == current_version ? 0 : 1;
}

// Bit 1 stands for key high 210 and bit 2 for 211. A bit is set once a key low is found there that
// has records under neither 215 nor 225. If 210 holds lows 1 and 2 and 215 holds only low 1, low 2
// sets bit 1. A complete answer, from 0 to 3, is kept until the next update().
int QVX_DBO_Qdb::checkForLinearQUADResults() {
    if (d_->linearQuadResults >= 0) {
        return d_->linearQuadResults;
    }
    int answer = 0;
    for (const auto& [quads, bit] : {std::pair{210, 1}, std::pair{211, 2}}) {
        bool unaskable = false;
        const bool walked = eachKeyLow(quads, 0, [&, bit = bit](int low) {
            for (const int results : {215, 225}) {
                const int held = cdexist(results, low);
                // Only answers above 1 count as results being held; one such key high is enough to
                // move on to the next key low.
                if (held > 1) {
                    return true;
                }
                // A result key that cannot be asked is no quad without results.
                unaskable = unaskable || held < 0;
            }
            if (!unaskable) {
                answer |= bit;
            }
            // One key low settles the bit, so the walk stops here. It stops here for an unaskable
            // key too, and eachKeyLow still returns true then, which is why the flag is tested
            // beside `walked`.
            return false;
        });
        if (!walked || unaskable) {
            return answer;  // not kept: the next call asks the file again
        }
    }
    d_->linearQuadResults = answer;
    return answer;
}

namespace {

/// Walks the records of a key, counting the reads into the handle and closing the walk as the handle wants.
template <class Visit>
void walk_records(QVX_DBO_Qdb& db, int kwh, int kwl, Visit&& visit) {
    // The same buffer serves every read, so a visitor has to copy what it wants to keep beyond its
    // own call.
    std::array<qdb::Word, search_words> record{};
    strcDBO_Qdb_Get request;
    request.index = db.getIndex();
    request.kwh = kwh;
    request.kwl = kwl;
    int position = 0;
    while (true) {
        const qdb::Fetch fetch = qdb::get(request.index, {kwh, kwl}, record, position);
        ++request.accessCount;
        request.rc = fetch.code;
        // Position 0 is used for the first read only; the reads after it pass 1 to move on through
        // the records.
        position = 1;
        if (!fetch.read() || !visit(std::span<const qdb::Word>(record))) {
            break;
        }
    }
    // Runs once however the loop ends. The code of the last read decides whether the key is
    // released and whether the status changes.
    db.cdfree(request);
}

}  // namespace

// Finds the element number in the `which`-th record, counted from 1, that names a positive
// element; records with zero or a negative number are passed over uncounted. Returns 0 if there
// are too few. `x` and `nr` are filled for key highs 102 and 106 only and are 0 otherwise.
int QVX_DBO_Qdb::getExplicitBeamNr(int which, int kwh, int kwl, float* x, int* nr) {
    if (x) {
        *x = 0;
    }
    if (nr) {
        *nr = 0;
    }
    const std::size_t elementWord = kwh == 102 ? 1 : 0;
    int result = 0;
    // The number of matching records still to skip: `which` 3 gives 2, so the third is taken. Zero
    // and negative values act like 1.
    int passed = std::max(which, 1) - 1;
    walk_records(*this, kwh, kwl, [&](std::span<const qdb::Word> record) {
        if (record[elementWord] <= 0) {
            return true;
        }
        if (passed > 0) {
            --passed;
            return true;
        }
        if (kwh == 102 || kwh == 106) {
            if (x) {
                *x = real_of(record[2]);
            }
            if (nr) {
                *nr = kwh == 102 ? record[0] : record[1];
            }
        }
        result = record[elementWord];
        return false;
    });
    return result;
}

// Copies the reinforcement of a beam at station x. Returns 1 when no record fits, 0 when one does,
// and -1 when one does but the header before it holds more than 2 in its second word. It relies on
// records ordered by beam and then by station.
int QVX_DBO_Qdb::getReinforcementOfBeam(int beam, float x, int kwh, int kwl, float* dst, int len) {
    int header = 0;
    int result = 1;
    walk_records(*this, kwh, kwl, [&](std::span<const qdb::Word> record) {
        // A first word of 0 marks a header; the latest one read applies to the records after it.
        if (record[0] == 0) {
            header = record[1];
            return true;
        }
        // Widened before abs, because the smallest int has no positive counterpart in int.
        const long long element = std::abs(static_cast<long long>(record[0]));
        if (element < beam) {
            return true;
        }
        // In ordered records nothing later can fit. With stations 0, 2.5 and 5, an x of 1 skips 0
        // and stops at 2.5 with result 1.
        if (element > beam || x < real_of(record[2]) - station_tolerance) {
            return false;
        }
        if (x > real_of(record[2]) + station_tolerance) {
            return true;
        }
        if (dst && len > 0) {
            // `len` counts bytes, not floats. The values start at byte 20, after five words, and
            // at most 40 bytes, or ten floats, are copied.
            std::memcpy(dst, reinterpret_cast<const char*>(record.data()) + 20, static_cast<std::size_t>(std::min(len, 40)));
        }
        result = header > 2 ? -1 : 0;
        return false;
    });
    return result;
}

// Returns the section number for an element, or 0 if no record fits or the key high is neither 102
// nor 106. Under 102 the station has to match as well; under 106 `x` is ignored and the first
// record of the element decides.
int QVX_DBO_Qdb::getSectionNoOfExplicitEnr(int element, float x, int kwh, int kwl) {
    if (kwh != 102 && kwh != 106) {
        return 0;
    }
    int result = 0;
    walk_records(*this, kwh, kwl, [&](std::span<const qdb::Word> record) {
        const bool hit = kwh == 102 ? std::abs(static_cast<long long>(record[1])) == element &&
                                          std::fabs(real_of(record[2]) - x) <= station_tolerance
                                    : std::abs(static_cast<long long>(record[0])) == element;
        if (hit) {
            // The two layouts swap these words: 102 has the section first and the element second,
            // 106 the reverse.
            result = kwh == 102 ? record[0] : record[1];
        }
        return !hit;
    });
    return result;
}

int QVX_DBO_Qdb::funct(void*) {
    return 0;
}
