#pragma once

// The handle of one open QDB result database: its core-library index, the status of the last fatal read
// failure, read counters, the presence record of the element kinds, and one element reader per element family.
//
// - An element family is named by its key-word-list id: -10000001 - n for n = 0 to 84.
// - Status: 0 open, 1 the file could not be opened (or core code 5 or 99), 2 no file name, -1 the database
//   could not be read (core code 4); any other core code above 3 is kept as it is.
// - Nothing here throws.

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>

class QVX_DBO_Elem;
class QVX_DBO_ElemBnod;
class QVX_DBO_ElemBoun;
class QVX_DBO_ElemBric;
class QVX_DBO_ElemGrup;
class QVX_DBO_ElemBeam;
class QVX_DBO_ElemBeamX;
class QVX_DBO_ElemBsct;
class QVX_DBO_ElemBsctX;
class QVX_DBO_ElemCabl;
class QVX_DBO_ElemCros;
class QVX_DBO_ElemKine;
class QVX_DBO_ElemMain;
class QVX_DBO_ElemMat;
class QVX_DBO_ElemNode;
class QVX_DBO_ElemQnod;
class QVX_DBO_ElemQuad;
class QVX_DBO_ElemTrus;
class QVX_DBO_ElemSpri;
class QVX_DBO_ElemAxis;
class QVX_DBO_ElemAxisBeamX;
class QVX_DBO_ElemAxisPlacement;
class QVX_DBO_ElemAxisSln;
class QVX_DBO_ElemDc;
class QVX_DBO_ElemLc;
class QVX_DBO_ElemRset;
class QVX_DBO_ElemSar;
class QVX_DBO_ElemSlvl;
class QVX_DBO_ElemSgrp;
class QVX_DBO_ElemSln;
class QVX_DBO_ElemSlnBeamX;
class QVX_DBO_ElemSpt;
class QVX_DBO_ElemSvo;
struct QVX_Point3d;
class QVX_DBO_ItemList;

/// One watched key of an element reader and its update number (-99999 no such record, -100000 not asked yet).
struct strcQdbUp {
    int kwh = 0;
    int kwl = 0;
    int updateNo = -100000;
    friend bool operator==(const strcQdbUp&, const strcQdbUp&) = default;
};

/// A read request on one key, filled by the readers and released through `QVX_DBO_Qdb::cdfree`.
struct strcDBO_Qdb_Get {
    int mode = 1;
    int index = 0;
    int kwh = 0;
    int kwl = 0;
    void* buffer = nullptr;
    int length = 0;       ///< buffer size in bytes before a read, bytes delivered after it
    int started = 0;      ///< the position of the core read: 0 the key's first record, then the next ones
    int rc = 0;           ///< code of the last read
    int recordWords = 0;  ///< the record length in words, kept by the item lists
    int reserved = 0;
    void* row = nullptr;  ///< the current line of the result view, one value per item column
    std::uint64_t accessCount = 0;  ///< read calls made with this request
    int language = 1;     ///< 0 German, 1 English
    int itemState = -99999;
    std::uint64_t itemCount = 0;
    int itemFlag = 0;
};

/// Number of key-word-list ids, and the id of slot 0.
inline constexpr int qvx_dbo_kwl_count = 85;
inline constexpr int qvx_dbo_kwl_first = -10000001;

/// The slot of a key-word-list id in the per-kind tables, or -1 outside -10000085 .. -10000001.
constexpr int qvx_dbo_kwl_slot(int kwlId) {
    const long long slot = -static_cast<long long>(kwlId) - 10000001LL;
    return slot >= 0 && slot < qvx_dbo_kwl_count ? static_cast<int>(slot) : -1;
}

/// Which element kinds a database holds, and what changed at the last scan or update.
struct StrcUpdate {
    /// Bits: 1 key 0/99 changed at an `update()` since the last scan, 2 key 10/0 likewise, 4 the last scan
    /// changed `found`, 16 and 64 rebuild `wanted` at the next scan, 32 set by `resetElemBit`.
    std::uint32_t flags = 0;
    int updateNoKey0 = -99999;
    int updateNoKey10 = -99999;
    std::array<std::uint8_t, qvx_dbo_kwl_count> wanted{};
    std::array<std::uint8_t, qvx_dbo_kwl_count> found{};

    StrcUpdate() { initRecordKindFlags(); }
    /// Back to the initial flags and the kinds wanted by default.
    void initRecordKindFlags();
    /// The kinds wanted by default.
    static std::array<std::uint8_t, qvx_dbo_kwl_count> defaultWanted();
};

class QVX_DBO_Qdb : public QObject {
  public:
    /// A negative index opens `fileName` under the index's magnitude as unit (95 read-only); 0 or more wraps
    /// a database that is already open, which the handle then never closes.
    explicit QVX_DBO_Qdb(const QString& fileName = QString(), int index = -95);
    ~QVX_DBO_Qdb() override;
    QVX_DBO_Qdb(const QVX_DBO_Qdb&) = delete;
    QVX_DBO_Qdb& operator=(const QVX_DBO_Qdb&) = delete;

    /// Opens another file under `unit` (95 read-only, else read-write). A file this handle opened before is
    /// closed first and every reader forgets its table. Answers the new index, -1 on failure; `error` (may be
    /// null) receives 0, 1 for an empty name, or the core's negative code.
    int open(const QString& fileName, int unit, bool quiet, int* error);
    /// Closes an owned file above index 0; the index becomes 0.
    void cdclose();

    int getIndex() const { return index_; }
    QString getDatabaseName() const;

    int getStatus() const;
    void setStatus(int status);
    int getInUse() const;
    void setInUse(int mask);

    void addAccessNoCdget(std::uint64_t count) { accessNoCdget_ += count; }
    void setAccessNoCdget(std::uint64_t count) { accessNoCdget_ = count; }
    std::uint64_t getAccessNoCdget() const { return accessNoCdget_; }

    int getUpHeader() const;
    StrcUpdate* getUpPt();

    QVX_DBO_ItemList* getStaticPtList() const;
    void setStaticPtList(QVX_DBO_ItemList* list);

    /// `first` (when it points to a value other than 0) receives the first value; answers the second.
    int getRangeQnrElem(int* first) const;
    void setRangeQnrElem(int first, int second);

    /// The core's key test: -1 failure (the status becomes -1), 0 or 1 no data, 2 data.
    int cdexist(int kwh, int kwl);
    /// The core's key walk: mode 1 the next key holding records after (kwh, kwl). A step that cannot read the
    /// file (10) also sets the status to -1.
    int cdkenq(int* kwh, int* kwl, int mode);
    /// Hands the key lows of `kwh` after `after` to `use` in ascending order, until the key high ends or `use`
    /// answers false. A key step that fails is no end of the key high: the status becomes -1 and false is
    /// answered; otherwise true.
    bool eachKeyLow(int kwh, int after, const std::function<bool(int)>& use);
    /// Ends a read request: counts its reads, releases the key's read position after a code below 3, and
    /// records a failure code above 3 in the status.
    void cdfree(strcDBO_Qdb_Get& request);
    /// Records a failure code above 3 in the status (the key is not used).
    void cdgetlock(int kwh, int kwl, int code);

    /// The reader of a key-word-list id; null for an id without a reader.
    QVX_DBO_Elem* getElem(int kwlId) const;
    QVX_DBO_ElemMain* getElemMain() const;
    QVX_DBO_ElemMat* getElemMat() const;
    QVX_DBO_ElemGrup* getElemGrup() const;
    QVX_DBO_ElemNode* getElemNode() const;
    QVX_DBO_ElemKine* getElemKine() const;
    QVX_DBO_ElemQuad* getElemQuad() const;
    QVX_DBO_ElemQnod* getElemQnod() const;
    QVX_DBO_ElemBoun* getElemBoun() const;
    QVX_DBO_ElemBric* getElemBric() const;
    QVX_DBO_ElemBnod* getElemBnod() const;
    QVX_DBO_ElemSpri* getElemSpri() const;
    QVX_DBO_ElemCros* getElemCros() const;
    QVX_DBO_ElemTrus* getElemTrus() const;
    QVX_DBO_ElemBeam* getElemBeam() const;
    QVX_DBO_ElemBeamX* getElemBeamX() const;
    QVX_DBO_ElemBsct* getElemBsct() const;
    QVX_DBO_ElemBsctX* getElemBsctX() const;
    QVX_DBO_ElemCabl* getElemCabl() const;
    QVX_DBO_ElemSpt* getElemSpt() const;
    QVX_DBO_ElemSln* getElemSln() const;
    QVX_DBO_ElemSlnBeamX* getElemSlnBeamX() const;
    QVX_DBO_ElemSar* getElemSar() const;
    QVX_DBO_ElemSvo* getElemSvo() const;
    QVX_DBO_ElemSgrp* getElemSgrp() const;
    QVX_DBO_ElemAxis* getElemAxis() const;
    QVX_DBO_ElemAxisSln* getElemAxisSln() const;
    QVX_DBO_ElemAxisBeamX* getElemAxisBeamX() const;
    QVX_DBO_ElemAxisPlacement* getElemAxisPlacement() const;
    QVX_DBO_ElemLc* getElemLc() const;
    QVX_DBO_ElemDc* getElemDc() const;
    QVX_DBO_ElemSlvl* getElemSlvl() const;
    QVX_DBO_ElemRset* getElemRset() const;
    /// The kind of system of the model (the main data's).
    int getIprob() const;
    int getElemShouldBit(int kwlId) const;
    void setElemShouldBit(int kwlId, int bits);
    void resetElemBit(int kwlId);

    /// Revalidates every reader against the database and refreshes the two update numbers of the presence
    /// record; the version and the quad-result check are asked of the file again.
    void update();
    /// The update number of a key; for a key-word-list id as key low, `map` receives every key low of the key
    /// high with its update number and the answer is 1 when there is any.
    int getUpdateNo(int kwh, int kwl, std::map<int, int>* map);
    /// 0 for version 233455, 2 below, 1 above, 3 when the version record cannot be read (a failed read is asked
    /// again by the next call; a missing record after the next `update`).
    int checkVersionQdbase();
    /// Bit 1: quads of key high 210 without results under 215 or 225; bit 2 the same for 211.
    int checkForLinearQUADResults();
    /// The direction and (`length`, may be null) the distance from node `a` to node `b` (a number above 0, or
    /// -row): 0, or 1 when the nodes coincide (direction (0, 0, 0)); -1 or -2 when the first or second node is
    /// not found, 2 without a node reader. The direction is (1, 0, 0) and the length 0 unless computed.
    int ka2ke(int a, int b, QVX_Point3d& direction, float* length);
    /// The element of the `which`-th record of (`kwh`, `kwl`) that names one (the first for `which` 1 or
    /// below), 0 when there is none; the element word is word 1 under key high 102, else word 0. Under 102 and
    /// 106 `x` receives word 2 and `nr` word 0 (102) or 1 (106); both (may be null) are 0 otherwise.
    int getExplicitBeamNr(int which, int kwh, int kwl, float* x, int* nr);
    /// The reinforcement of `beam` at station `x` (within 0.0001) in a list of records sorted by beam and
    /// station: min(`len`, 40) bytes from byte 20 of its record into `dst` (may be null); 0, or -1 when the
    /// list's header names a version above 2; 1 when there is none.
    int getReinforcementOfBeam(int beam, float x, int kwh, int kwl, float* dst, int len);
    /// The section of `element` at `x`: under key high 102 word 0 of the record whose word 1 is +-`element`
    /// and word 2 is `x` (within 0.0001); under 106 word 1 of the record whose word 0 is +-`element`; 0 when
    /// no record matches or for another key high.
    int getSectionNoOfExplicitEnr(int element, float x, int kwh, int kwl);

    /// Scans which element kinds the database holds (see the presence record): `flags & 4`, or the negative
    /// code of a failed presence test. `listed` holds the key-word-list ids and element kinds of the caller's
    /// items, marked wanted when the scan rebuilds `wanted`.
    static int scanRecordKinds(StrcUpdate& record, int index, std::span<const int> listed);

    /// Does nothing; answers 0.
    virtual int funct(void* any);

  private:
    struct Data;
    void recordFailure(int code);
    void forgetOwnedFile();
    /// Every reader forgets its table and the handle what it kept of the file.
    void forgetTables();
    int index_ = -1;
    std::uint64_t accessNoCdget_ = 0;
    std::unique_ptr<Data> d_;
};

/// Whether database `db` holds a record under any key high that the item catalogue registers for design
/// cases without and with their own kind, load cases without and with it. `err` (may be null) receives 0, or
/// the code of a failed search (below -3).
bool qvx_dbo_hasDC0(int db, int* err);
bool qvx_dbo_hasDC(int db, int* err);
bool qvx_dbo_hasLC0(int db, int* err);
bool qvx_dbo_hasLC(int db, int* err);
