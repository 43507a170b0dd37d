#pragma once

// The base of every result item: one readable quantity of a result database (a column of one record kind)
// or one record kind as a whole (a record head).
//
// An item has a definition (identifier, texts, dimension code, definition bits, minimum check level, element
// kind), which the references made from it (`newRef`) share, and private data (scan and read status, check
// levels, key-word-list bits, filter, current values), which is its own. A shared definition is never
// changed: a setter on an item whose definition is shared first gives it its own copy.
//
// Status codes of scanning and reading are listed with their texts at `getErrorMessage`; a code is accepted
// at a check level by the rule of `checkIsToRead`. Nothing here throws but an allocation failure.

#include <QString>
#include <cstdlib>
#include <memory>

#include "qvx/dbo/item_data.h"

class QVX_DBO_FilterSet;
class QVX_DBO_ItemBasic;
class QVX_DBO_ItemElem;
class QVX_DBO_ItemElemLc;
class QVX_DBO_ItemElemCros;
class QVX_DBO_ItemHead;
class QVX_DBO_ItemHeadQUAD__LA;
class QVX_DBO_ItemList;
struct strcDBO_Qdb_Get;

class QVX_DBO_Item {
  public:
    /// Class ids: heads are negative.
    enum ClassId : int {
        head_class = -1,
        head_quad_rei_class = -2,
        head_quad_nri_class = -3,
        head_quad_la_class = -4,
        head_sect_sp_class = -5,
        head_sect_pt_class = -6,
        head_beam_des_class = -7,
        head_beam_rfc_class = -8,
        head_beam_str_class = -9,
        head_beam_sm_class = -10,
        head_beam_st_class = -11,
        head_beam_sr_class = -12,
        head_beam_sp_class = -13,
        head_beam_sc_class = -14,
        head_grp_lc_0_class = -15,
        head_spri_res_class = -16,
        head_node_l_v_class = -17,
        head_rset_class = -18,
        head_sect_ak_class = -19,
        head_slvl_rs_class = -20,
        basic_class = 1,
        kwl_class = 3,
        inr_class = 4,
        iter_class = 5,
        quad_stress_2d_class = 6,
        quad_stress_more_2d_class = 7,
        quad_stress_vmises_2d_class = 8,
        quad_stress_xi_class = 9,
        elem_class = 10,
        elem_inr_class = 11,
        elem_lc_class = 12,
        elem_cros_class = 51,
    };

    virtual ~QVX_DBO_Item();
    QVX_DBO_Item& operator=(const QVX_DBO_Item&) = delete;

    /// A new item of the same class over the same definition, with fresh private data; owned by the caller.
    virtual QVX_DBO_Item* newRef() = 0;
    /// Makes the definition this item's own: a copy of the whole definition in use when it is shared.
    virtual void newPtDataDef();
    virtual QVX_DBO_ItemHead* getHead();
    /// Whether the item can exist in the database of its list; the base has nothing to check.
    virtual bool generalScan(int mode);
    /// Called before the records of the next key low are read.
    virtual void reinitNextKwl();
    virtual int scan(strcDBO_Qdb_Get& request);
    virtual int read(strcDBO_Qdb_Get& request);
    virtual int funct(void* data);
    /// Replaces the item's filter: none for a null or empty set; a copy of `set` for `mode` <= 0; otherwise
    /// the members of `set` that name this item (none found: no filter).
    virtual void setFilter(const QVX_DBO_FilterSet* set, int mode);

    int getClassId() const { return classId_; }
    /// The item typed as a head (class id <= -1); null otherwise.
    QVX_DBO_ItemHead* getClass_ItemHead();
    /// The item typed as the layer head of layered quad results (class id -4); null otherwise.
    QVX_DBO_ItemHeadQUAD__LA* getClass_ItemHeadQUAD__LA();
    /// The item typed as a basic item (class id >= 1, element items included); null otherwise.
    QVX_DBO_ItemBasic* getClass_ItemBasic();
    /// The item typed as an element item (class ids 10 to 109) or a load-case item (12); null otherwise.
    QVX_DBO_ItemElem* getClass_ItemElem();
    QVX_DBO_ItemElemLc* getClass_ItemElemLc();
    /// The item typed as a cross-section item (51); null otherwise.
    QVX_DBO_ItemElemCros* getClass_ItemElemCros();

    // Definition fields, as the definition in use holds them.
    const strcItemId& getItemId() const { return def_->itemId; }
    /// The text form of the item id.
    QString getName() const { return def_->itemId.getFullName(); }
    const QString& getRefShortName() const { return def_->refShortName; }
    const QString& getRefLongName() const { return def_->refLongName; }
    /// The default text; with `translate` and definition bit 0x40000 its placeholders replaced.
    QString getDefaultShortName(bool translate) const;
    QString getDefaultLongName(bool translate) const;
    /// The displayed name in `language` (`getString` of reference and default name, placeholders replaced
    /// under definition bit 0x40000).
    QString getShortName(int language) const;
    QString getLongName(int language) const;
    int getBitsDef() const { return def_->bitsDef; }
    int getMinChkLevel() const { return def_->minChkLevel; }
    int getEtypId() const { return def_->etypId; }
    int getDim() const { return def_->dim; }

    void setName(const strcItemId& id);
    void setRefShortName(const QString& text);
    void setRefLongName(const QString& text);
    /// Stored trimmed.
    void setDefaultShortName(const QString& text);
    void setDefaultLongName(const QString& text);
    void setBitsDef(int bits);
    void setMinChkLevel(int level);
    void setEtypId(int id);
    void setDim(int dim);

    /// Bit 0x40000 of the definition bits: the texts hold placeholders.
    static constexpr int special_text_bit = 0x40000;

    /// The text of `refText` with its catalogue codes expanded, or the section of `defaultText` for
    /// `language` (0 German, others English, negative English). A code the catalogue lacks fails the
    /// expansion, and the default text is the answer.
    static QString getString(int language, const QString& refText, const QString& defaultText);
    /// `text` with the design-code placeholders ("%psi0" ... "%gamu") replaced by the labels of the main data
    /// of `list`'s database (when there is one), then "%psi", "%gam", "%eta", "%dlt", "%sig", "%tau" by their
    /// Greek letters.
    static QString transSpecialString(const QString& text, QVX_DBO_ItemList* list, int unused);
    /// Bits 1 "%psi", 2 "%gam", 4 "%eta", 8 "%dlt", 16 "%sig", 32 "%tau" of the placeholders in `text`.
    static int checkSpecialString(const QString& text, int unused);
    /// The text of a status code.
    static QString getErrorMessage(int code);

    // Scan and read status.
    strcErrUp getErrUpScan() const { return returned(data_->scan); }
    strcErrUp getErrUpRead() const { return returned(data_->read); }
    void setErrUpScan(const strcErrUp& status) { stored(data_->scan, status); }
    void setErrUpRead(const strcErrUp& status) { stored(data_->read, status); }
    /// Records `status`'s error and update number at the current input level: in the scan status, or (when
    /// the item is to be read) in the read status. The item is no longer to be scanned.
    void setErrUpCur(const strcErrUp& status, bool forScan);
    int getErrorScan() const;
    int getErrorRead() const;
    int getChkLevelScan() const { return data_->scan.chkLevel; }
    int getChkLevelRead() const { return data_->read.chkLevel; }
    int getUpdateNoScan() const { return data_->scan.updateNo; }
    int getUpdateNoRead() const { return data_->read.updateNo; }
    /// The stored check level is at least the stored error.
    bool isValidScan() const;
    bool isValidRead() const;
    /// Marks the scan error as valid for this run only (negative).
    void setErrorScanTemporary();
    /// Saves the error when it is better than the saved one, and marks the status unscanned (9999).
    void saveErrUpError(bool forScan);
    /// The error takes the saved error.
    void resetErrUpError(bool forScan);
    /// Keeps the better of `code` and the read error; answers whether `code` is accepted at the input level.
    bool checkIsToRead(int code);
    /// Keeps the better of `code` and the scan error; answers whether the item still needs scanning.
    bool checkIsToScan(int code);
    /// Whether the status must be found again for a use described by `status` (update number, check level).
    bool isToScan(const strcErrUp& status) const;
    bool isToRead(const strcErrUp& status) const;
    /// The same at the input level; the update number is compared only when given.
    bool isToScan(const int* updateNo) const;
    /// Whether key-word-list bits of scanning are still undecided.
    bool isToScanKwl() const;
    void setScanStatus() { data_->toScan = false; }
    void setScanStatus(bool toRead);
    /// Back to unscanned: status (9999, 9999, -100000, 9999), to be scanned, no scan key-word-list bits.
    void resetScan();
    bool getIsToRead() const { return data_->toRead; }
    bool getIsToScan() const { return data_->toScan; }

    // Check levels.
    int getNewInputLevel() const { return data_->inputLevel; }
    /// Stores and answers `testChkLevel(level)`; a negative level checks the current input level again.
    int setNewInputLevel(int level);
    /// The check level a request for `level` gives: the minimum check level for 0 and below, and above 94
    /// the larger of `level` and the minimum.
    int testChkLevel(int level) const;

    // Key-word-list bits.
    void resizeKwlBits(int size) { resize(data_->kwlScan, size); }
    void resizeKwlBitsRead(int size) { resize(data_->kwlRead, size); }
    /// Decides bit `index` (only above the last decided index and below the size).
    void setKwlBitStatus(int index, bool on) { decide(data_->kwlScan, index, index, on); }
    /// Decides bits `first` to `last` (only when `last` lies above the last decided index and below the size).
    void setKwlBitStatus(int first, int last, bool on) { decide(data_->kwlScan, first, last, on); }
    void setKwlBitStatusRead(int index, bool on) { decide(data_->kwlRead, index, index, on); }
    /// False (and `on` false) for an undecided bit; else true and the bit in `on`.
    bool isSetKwlBitStatus(int index, bool* on) const { return decided(data_->kwlScan, index, on); }
    bool isSetKwlBitStatusRead(int index, bool* on) const { return decided(data_->kwlRead, index, on); }
    /// Whether bit `index` of `field` is decided (`on`, may be null: the bit; false when undecided).
    static bool decided(const kwlField& field, int index, bool* on);
    const kwlField& getKwlBitField() const { return data_->kwlScan; }
    const kwlField& getKwlBitFieldRead() const { return data_->kwlRead; }

    // Other parts of the private data.
    const QVX_DBO_FilterSet* getFilter() const { return data_->filter.get(); }
    strcReadCurVal* getCurValues() const { return data_->curValues; }
    void setCurValues(strcReadCurVal* values) { data_->curValues = values; }
    QVX_DBO_ItemList* getPtList() const { return data_->list; }
    /// The list the item belongs to, which its checks consult; set by the list.
    void setPtList(QVX_DBO_ItemList* list) { data_->list = list; }
    QVX_DBO_Item* getRefDef() const { return data_->madeFrom; }
    /// Makes this item a reference of `item`; without an own definition it uses `item`'s.
    void setRefDef(QVX_DBO_Item* item);
    int getBits() const { return data_->bits; }
    void setBits(int bits) { data_->bits = bits; }
    /// Sets bit 1: the item was asked for explicitly.
    void setBitExplicitDef() { data_->bits |= 1; }

  protected:
    /// An item over `definition` (null: the definition of `data`'s made-from item) and `data`.
    QVX_DBO_Item(std::shared_ptr<QVX_DBO_ItemDataDef> definition, std::unique_ptr<QVX_DBO_ItemData> data, int classId);
    /// A copy with its own private data, sharing the definition as a reference does.
    QVX_DBO_Item(const QVX_DBO_Item& other);
    /// Takes the private data and shared definition of `other` as the copy constructor does.
    void assignFrom(const QVX_DBO_Item& other);

    const QVX_DBO_ItemDataDef* getPtDataDef() const { return def_.get(); }
    QVX_DBO_ItemData* getPtData() const { return data_.get(); }
    /// Installs `definition` as this item's own; null falls back to the made-from item's definition.
    void setPtDataDef(std::shared_ptr<QVX_DBO_ItemDataDef> definition);
    /// Whether the definition is this item's alone, so that it may be changed.
    bool ownsDefinition() const { return own_ && def_.use_count() == 1; }
    /// The definition to change: made this item's own first.
    template <class Definition = QVX_DBO_ItemDataDef>
    Definition& editDefinition() {
        if (!ownsDefinition()) {
            newPtDataDef();
        }
        return static_cast<Definition&>(*def_);
    }
    template <class Definition>
    const Definition& definition() const {
        return static_cast<const Definition&>(*def_);
    }
    const std::shared_ptr<QVX_DBO_ItemDataDef>& sharedDefinition() const { return def_; }
    /// The rule of accepting `code` at the input level, without storing anything.
    bool acceptsAtInputLevel(int code) const;

  private:
    static strcErrUp returned(const strcErrUp& stored);
    static void stored(strcErrUp& status, const strcErrUp& given);
    static void resize(kwlField& field, int size);
    static void decide(kwlField& field, int first, int last, bool on);
    strcErrUp& status(bool forScan) { return forScan ? data_->scan : data_->read; }
    bool isToCheck(const strcErrUp& stored, const int* updateNo, int chkLevel) const;
    QString translated(const QString& text) const;

    int classId_;
    std::shared_ptr<QVX_DBO_ItemDataDef> def_;
    bool own_ = false;
    std::unique_ptr<QVX_DBO_ItemData> data_;
};

// The acceptance rule runs for every value of every record read, so it is inline.

inline bool QVX_DBO_Item::acceptsAtInputLevel(int code) const {
    constexpr int values_zero_bit = 64;
    constexpr int first_rejected_code = 128;
    const int level = data_->inputLevel;
    if (level >= code) {
        return true;
    }
    if (code >= first_rejected_code) {
        return false;
    }
    // Zero values may pass a level just below a zero code, but not for integer or key items.
    return (code & values_zero_bit) != 0 && ((level + 1) & values_zero_bit) != 0 && def_->dim != 0 && def_->dim != -24;
}

inline bool QVX_DBO_Item::checkIsToRead(int code) {
    strcErrUp& read = data_->read;
    // Most calls repeat the code kept, which then stays.
    if (code != read.error && (read.error == 0 || std::abs(code) < std::abs(read.error))) {
        read.error = code;
    }
    return acceptsAtInputLevel(code);
}
