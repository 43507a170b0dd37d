#pragma once

// The list of result items of one open result database. It owns the heads and basic items made for that
// database, finds them by item id, and keeps per database key (key high, key low) an entry with the key's
// update number and the heads that read it.
//
// One process-wide list without a database, the static list, holds the catalogue: the definitions of every
// known record and item. Other lists make their items as references (`newRef`) of the static definitions,
// so an item object belongs to exactly one list. The static list reads its catalogue file on first use
// (through the reader installed with `setCatalogReader`, if any); without the file it stays empty.
//
// Status codes handed out: 2 done, 1301 no such item in the catalogue, 1304 no static list, 1305 no record
// name in a basic item's id, 1306 an item of that name exists already, 1307 no item given, 1308 the head of
// a basic item does not exist.

#include <QObject>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "qvx/dbo/item_id.h"
#include "qvx/dbo/reading_plan.h"

class QVX_DBO_FilterSet;
class QVX_DBO_Item;
class QVX_DBO_ItemBasic;
class QVX_DBO_ItemHead;
class QVX_DBO_Qdb;
class QVX_DBO_Result;
struct kwlField;

/// A database key: key high, then key low.
struct Strc2Int {
    int kwh = 0;
    int kwl = 0;
    friend auto operator<=>(const Strc2Int&, const Strc2Int&) = default;
};

/// What the list knows of one database key.
struct StrcKwUp {
    /// The database's update number of the key; -100000 until asked, negative when the key holds nothing.
    int updateNo = -100000;
    /// The key lows of the key that hold records, each with its update number.
    std::map<int, int> kwls;
    std::set<QVX_DBO_ItemHead*> heads;
};

class QVX_DBO_ItemList : public QObject {
  public:
    using HeadMap = std::map<strcItemId, QVX_DBO_ItemHead*>;
    using BasicMap = std::map<strcItemId, QVX_DBO_ItemBasic*>;
    using KwMap = std::map<Strc2Int, StrcKwUp>;
    /// Fills an empty list with the catalogue of the open database `index`; answers 0 on success.
    using CatalogReader = std::function<int(QVX_DBO_ItemList& list, int index)>;

    /// A list over the open database `index` (a handle the list owns) when `index` is above 0, else none.
    explicit QVX_DBO_ItemList(int index);
    /// A list over `database` (not owned).
    explicit QVX_DBO_ItemList(QVX_DBO_Qdb* database);
    /// A list without data or database; its data (and catalogue) come with `init`.
    QVX_DBO_ItemList();
    ~QVX_DBO_ItemList() override;
    QVX_DBO_ItemList(const QVX_DBO_ItemList&) = delete;
    QVX_DBO_ItemList& operator=(const QVX_DBO_ItemList&) = delete;

    /// Does nothing; answers 0.
    virtual int funct(void* any);

    /// What a view read by this list keeps of it: it names the list while the list exists and null after,
    /// so a view handed over to a caller may outlive the list.
    std::weak_ptr<QVX_DBO_ItemList*> lifetime() const { return lifetime_; }

    // Binding.
    /// Binds a new owned handle of `index` (none for 0 and below) and resets, unless the index is the bound
    /// one and `force` is false.
    void setDatabase(int index, bool force);
    /// Binds `database` (not owned) and resets, unless it is the bound handle or names the same index and
    /// file; ignored on the static list.
    void setDatabase(QVX_DBO_Qdb* database);
    QVX_DBO_Qdb* getDatabase() const { return database_; }
    /// The catalogue list the bound database names; null on the static list or without a database.
    QVX_DBO_ItemList* getPtList() const;
    /// Makes `list` the bound database's catalogue list, resetting when it changes.
    void setPtList(QVX_DBO_ItemList* list);

    /// The static list, its catalogue read first when it has none yet.
    static QVX_DBO_ItemList* getStaticPtList();
    /// Installs a reader of the catalogue file in place of the catalogue builder; none restores the builder.
    static void setCatalogReader(CatalogReader reader);
    /// Makes the list data when there is none and reads the catalogue file into this list.
    void init();
    /// The catalogue file's version check (0 expected, 1 newer, 2 older, 3 unreadable); -99999 when the
    /// catalogue was never read.
    int checkVersionQdbase();
    /// Values of 0 and below are stored as 0.
    void setLangua(int language);
    int getLangua() const;
    /// Keeps a copy of a set that is not empty; none otherwise.
    void setFilter(const QVX_DBO_FilterSet* set);
    const QVX_DBO_FilterSet* getFilter() const;

    // Items.
    /// The head of `id` in the list, made from the catalogue when missing (null and 1301 when the catalogue
    /// lacks it). `existed` tells whether it was there already.
    QVX_DBO_ItemHead* addHead(const strcItemId& id, bool isExplicit, int* status = nullptr, bool* existed = nullptr);
    /// Adopts `head` unless the list has a head of its id (answered instead; 1306 when another object).
    QVX_DBO_ItemHead* addHead(QVX_DBO_ItemHead* head, bool isExplicit, int* status = nullptr, bool* existed = nullptr);
    /// The basic item of `id`, made from the bound database's catalogue list with its head when missing.
    QVX_DBO_ItemBasic* addBasic(const strcItemId& id, bool isExplicit, int* status = nullptr, bool* existed = nullptr);
    /// Adopts `item` with its head; when it cannot be entered (1305, 1308) the object itself is answered.
    QVX_DBO_ItemBasic* addBasic(QVX_DBO_ItemBasic* item, bool isExplicit, int* status = nullptr,
                                bool* existed = nullptr);
    /// Enters an item into its map: the new size, 0 when it belongs to this list, -1 for null, -2 when it
    /// belongs to another list. An item of the same id that stood there leaves the list.
    int addItem(QVX_DBO_ItemHead* head);
    int addItem(QVX_DBO_ItemBasic* item);

    QVX_DBO_ItemHead* findHead(const strcItemId& id);
    QVX_DBO_ItemBasic* findBasic(const strcItemId& id) const;
    bool findHead(const strcItemId& id, HeadMap::iterator* position);
    bool findBasic(const strcItemId& id, BasicMap::iterator* position);
    /// The head for an id without item part, else the basic item.
    QVX_DBO_Item* getItem(const strcItemId& id);
    QVX_DBO_Item* findItem(const strcItemId& id) { return getItem(id); }

    /// Deletes the head of `id`: mode above 0 with the basic items of its record, below 0 they only drop it.
    /// Answers the number of heads left, 0 when there was none.
    int delHead(const strcItemId& id, int mode);
    /// Deletes the basic item of `id`; a mode other than 0 takes it out of its heads first. Answers the
    /// number of basic items left, 0 when there was none.
    int delBasic(const strcItemId& id, int mode);
    /// A head id deletes the head with its items; another id the basic item.
    int delItem(const strcItemId& id);
    void deleteItemList();

    /// The whole map; clears its changed mark; false when it is empty.
    bool getMapHeadIterators(HeadMap::iterator* begin, HeadMap::iterator* end);
    bool getMapBasicIterators(BasicMap::iterator* begin, BasicMap::iterator* end);
    int sizeHeadList() const;
    int sizeBasicList() const;
    bool mapHeadIsChanged() const;
    bool mapBasicIsChanged() const;

    // Items by name.
    /// The ids of a comma-separated list of names ("record.item", "item" of the record before, "record"):
    /// the number of basic items, or minus the number of heads when no name has a dot and `expand` is false.
    /// With `expand` a record name stands for every column the catalogue gives its record.
    int refineNameList(const QString& names, bool expand, std::list<strcItemId>* ids);
    /// The items of `ids` (heads, or basic items with `withDirection` set), made when missing; `level` (may be
    /// null) becomes their input level. Answers the number of items in `items`; ids not made are passed over.
    int getItemList(const std::list<strcItemId>* ids, bool heads, std::list<QVX_DBO_Item*>* items, bool withDirection,
                    const int* level);
    int getItemList(const strcItemId& id, std::list<QVX_DBO_Item*>* items, bool withDirection, const int* level);
    int getItemList(const QString& names, bool expand, std::list<QVX_DBO_Item*>* items, bool withDirection,
                    const int* level);
    /// The head or basic item named by `name` that the list has; makes nothing.
    QVX_DBO_Item* getItem(const QString& name);
    /// The list's basic items of the names (records expanded); `items` is left as it was when none resolved.
    int findItemBasicList(const QString& names, std::list<QVX_DBO_ItemBasic*>* items);
    /// Bit 1 of `mode`: the entries whose last name part starts with `id`'s; else the entry of exactly `id`.
    /// False when the range is empty at its start (the first position is the map's end).
    bool getMapBasicIterators(int mode, const strcItemId& id, BasicMap::iterator* first, BasicMap::iterator* end);
    /// The same on the heads with `id`'s head id.
    bool getMapHeadIterators(int mode, const strcItemId& id, HeadMap::iterator* first, HeadMap::iterator* end);

    // Keys and update numbers.
    /// Finds or makes the entry of the key and enters `head` (may be null). Bits: 1 new entry, 2 head added,
    /// 4 update number still unset.
    int addHeadToMapKw(int kwh, int kwl, QVX_DBO_ItemHead* head, KwMap::iterator* position = nullptr);
    /// The same with the head's key; -1 for null.
    int addHeadToMapKw(QVX_DBO_ItemHead* head, KwMap::iterator* position = nullptr);
    /// 0 no entry, 1 the entry keeps other heads, 3 the entry became empty and is gone.
    int delHeadFromMapKw(QVX_DBO_ItemHead* head);
    bool getKwUpIterator(int kwh, int kwl, KwMap::iterator* position);
    /// The key's update number, asked of the database once.
    int getKwUpdateNo(int kwh, int kwl, KwMap::iterator* position = nullptr);
    /// The update number of the key as a reading walks it, with the key lows to read in `kwls`. An element
    /// table whose records all lie under key low 0 (the nodes, the beams) reads that key low.
    int getKwReadUpdateNo(int kwh, int kwl, std::map<int, int>* kwls);
    /// The same as the database answers it now, for the change check of a reading view.
    static int readUpdateNo(QVX_DBO_Qdb& database, int kwh, int kwl, std::map<int, int>* kwls);
    /// Copies the key's heads into `heads` (may be null) and answers their number.
    int getHeaderList(int kwh, int kwl, std::set<QVX_DBO_ItemHead*>* heads);
    /// The largest record length of the key's heads, in words.
    int getMaxRecordLength(int kwh, int kwl);
    /// Takes a new set of key lows for the key and resets the scans of its heads; false when `kwls` equals
    /// what the entry holds. A missing single key low is added to `kwls` with 0.
    bool resetKwlUpdateList(int kwh, int kwl, std::map<int, int>* kwls);
    /// Forgets the key's update number and resets the scans of its heads, so that the next read asks the
    /// database for the key's key lows again.
    void forgetKwUpdateNo(int kwh, int kwl);
    /// `kwls` itself without a selection, else a new map (the caller's) of the selected key lows in it.
    std::map<int, int>* selectKwlsForReading(const std::vector<int>* selection, std::map<int, int>* kwls);
    /// The list's update number, raised by every `reset`; -1 without list data.
    int getUpdateNo() const;
    /// Resets the list when its database's index now holds another file than the one its keys were asked of:
    /// the other file's update numbers may equal the first's.
    void followDatabase();

    // Reading plans.
    /// Enters the items that need scanning (all with `force`) into `plan` by key and head; items that read
    /// through a reference (with `useReferences`, not for key-low scans) are replaced by it and listed in
    /// `referencing`. Element items go to `elements` when given, else only key-low scans keep them. Answers
    /// how many items were up to date.
    int fillReadingPlan(ReadingPlan& plan, const std::list<QVX_DBO_Item*>& items, bool useReferences, bool kwlScan,
                        bool force, std::list<QVX_DBO_Item*>* elements, std::list<QVX_DBO_Item*>* referencing);
    /// Enters the columns of `items` (key and extreme items aside) into the record plan, element items into
    /// the element plan; every head met gets an empty reading view.
    void fillReadingPlanForRead(std::pair<ReadingPlan, ReadingPlan>& plans, const std::list<QVX_DBO_Item*>& items);
    /// Gives the columns of `readingList` their cell positions and prepares each head's view: columns and
    /// row width. `entries` (may be null) receives the heads that read.
    void prepareResultPositions(int mode, int kwh, int kwlId, const std::vector<int>* selectedKwls,
                                std::map<int, int>* kwls, const ReadingList& readingList,
                                const std::list<QVX_DBO_Item*>* items, std::vector<ReadEntry>* entries);

    // Scanning.
    /// Scans the items of `names` (heads stay heads) at `inputLevel`, completed and through references;
    /// `items` (may be null) receives them. Answers their number, 0 when none resolved or on error.
    int scan(const QString& names, std::list<QVX_DBO_Item*>* items, int inputLevel, int scanLevel);
    /// Finds for each item that needs it whether it has acceptable values, key low by key low. With
    /// `complete` the other plain columns of the heads scanned are scanned in the same pass; with
    /// `useReferences` items reading through a reference take its result. Answers the number of items, 0
    /// without items or database or when the database failed.
    int scan(std::list<QVX_DBO_Item*>* items, bool complete, bool useReferences, int scanLevel);
    /// Scans one item, making it when the list lacks it; `error` (may be null) receives its scan error, 1301
    /// when it cannot be made. Answers whether its scan state is valid.
    bool scan(const strcItemId& id, int inputLevel, int scanLevel, int* error);
    /// Finds for every key low of each item whether it has records. Answers the number of items; -10 when no
    /// record item needed it but some were up to date; 0 when nothing was scanned or on error.
    int scanKwl(std::list<QVX_DBO_Item*>* items, bool complete);
    /// The same for the items of `names` (records stand for their columns) at `inputLevel`.
    int scanKwl(const QString& names, std::list<QVX_DBO_Item*>* items, int inputLevel);
    /// The key lows of one item with records into `kwls`; `error` (may be null) receives its scan error.
    /// Answers their number.
    int scanKwl(const strcItemId& id, std::vector<int>* kwls, int inputLevel, int* error);
    /// One pair a planned key: its first contributing item and the key lows of all its heads, in a vector the
    /// caller deletes. Answers the number of pairs made.
    int scanKwl(std::list<std::pair<QVX_DBO_Item*, std::vector<int>*>>* pairs, std::list<QVX_DBO_Item*>* items,
                bool complete);
    /// The key lows whose bit is set in the item's scan field; `complete` (may be null) tells whether all are
    /// known. 0 for an item still to be scanned.
    int getScanKwlList(QVX_DBO_Item* item, std::vector<int>* kwls, bool* complete);

    // Reading.
    /// Reads the items of `names` (records stand for their columns) at input level `level` into their heads'
    /// views: the key lows of `selection` (may be null: all), through a copy of `filter` (may be null).
    /// `items` (may be null) receives the items. Answers their number; 0 when none resolved, the database
    /// failed or a view had no memory for its rows.
    int read(const QString& names, const std::list<int>* selection, const QVX_DBO_FilterSet* filter,
             std::list<QVX_DBO_Item*>* items, bool withDirection, int level);
    /// The same, answering the views read: kept at the heads (mode 1) or handed to the caller (mode 0).
    int read(int mode, const QString& names, const std::list<int>* selection, const QVX_DBO_FilterSet* filter,
             std::list<QVX_DBO_Result*>* views, bool withDirection, int level);
    int read(int mode, std::list<QVX_DBO_Item*>* items, std::list<QVX_DBO_Result*>* views, bool complete);
    /// Scans and reads `items`; answers their number, 0 on error.
    int read(std::list<QVX_DBO_Item*>* items, bool complete);
    /// Reads one basic item; null when it cannot be scanned or read.
    QVX_DBO_ItemBasic* readItem(const strcItemId& id, const std::list<int>* selection, const QVX_DBO_FilterSet* filter,
                                bool withDirection, int level);
    /// The same, answering its head's view (mode as above).
    QVX_DBO_Result* readItem(int mode, const strcItemId& id, const std::list<int>* selection,
                             const QVX_DBO_FilterSet* filter, bool withDirection, int level);

    /// New update number, keys forgotten, scans reset, the database's kind flags and buffers cleared.
    void reset();
    void resetScan();
    /// Resets the bound database's update record.
    void resetUp();

  protected:
    /// Fills `readingList` with the heads of `heads` that take part for `purpose`, with the columns they read,
    /// and gives them their status for key update number `updateNo` and `kwlCount` key lows. Answers the record
    /// length to fetch in bytes: positive when heads of different first selectors never share a record.
    int copyList(int updateNo, int kwlCount, PlanHeads* heads, ReadingList& readingList, ListPurpose purpose);
    /// Prepares every head's view of `heads` without reading.
    void prepareResult(int mode, int kwh, int kwlId, const std::vector<int>* selectedKwls, std::map<int, int>* kwls,
                       PlanHeads* heads);
    /// The views of the heads of `items` read validly, each once: kept at the heads (mode 1) or taken from
    /// them (mode 0). Answers their number.
    int checkResultPointers(int mode, const std::list<QVX_DBO_Item*>* items, std::list<QVX_DBO_Result*>* views);
    /// Hands `status` to every head to be scanned and its columns, as scan (`forScan`) or read status.
    void setErrUpToHeads(PlanHeads* heads, const strcErrUp& status, bool forScan);
    /// Ends the scan of the heads and columns still marked: above 0 (below 0 for those not to be read) their
    /// scan error becomes temporary.
    void tempErr(int mode, PlanHeads* heads);
    void tempErr(bool temporary, PlanHeads* heads) { tempErr(temporary ? 1 : 0, heads); }

    /// The scan loop over the records of one key.
    void scan(int kwh, int kwlId, PlanHeads* heads, int scanLevel);
    /// The record loop of reading one key.
    void read(int kwh, int kwlId, const std::vector<int>* selection, PlanHeads* heads,
              const std::list<QVX_DBO_Item*>* items);
    /// The element loop of reading one key: the element items' values line by line from their readers.
    void readElem(int kwh, int kwlId, const std::vector<int>* selection, PlanHeads* heads,
                  const std::list<QVX_DBO_Item*>* items);
    /// The key-low scan loop over the records of one key.
    void scanKwl(int kwh, int kwlId, PlanHeads* heads);
    /// Makes `working` the pairs of `master` whose status at key-low ordinal `n` is still unknown; false when
    /// every status is known.
    bool updateReadingListForKwlIndex(int n, const ReadingList* master, ReadingList* working);
    /// The key lows of `head`'s key whose bit is set in `field`.
    int getScanKwlList(const kwlField* field, QVX_DBO_ItemHead* head, std::vector<int>* kwls);

    /// Records that `reader` reads through `referenced`; true when `referenced` had no entry.
    bool addReference(QVX_DBO_ItemBasic* referenced, QVX_DBO_ItemBasic* reader);
    /// The items that read through `referenced`; null for none.
    const std::set<QVX_DBO_ItemBasic*>* getReferences(QVX_DBO_ItemBasic* referenced) const;
    int delHead(HeadMap::iterator& position, int mode);
    int delBasic(BasicMap::iterator& position, int mode);
    void checkInternalLists();
    bool getIsToCheck() const;

  private:
    struct Data;
    Data& data();
    const Data* dataIfAny() const { return d_.get(); }
    bool isStatic() const;
    void markElementKinds(const QVX_DBO_ItemHead& head);
    void bindOwned(int index);
    void dropDatabase();
    void forgetReferencesTo(QVX_DBO_ItemBasic* item);
    bool owns(const QVX_DBO_Item& item) const;
    QVX_DBO_ItemHead* newHeadFromCatalogue(const strcItemId& id, int* status);
    /// Once for each database and after each `reset`, before names are looked up or items are scanned or read:
    /// every head that prepares itself for a database (`define`) does so, and the result sets of the database
    /// become heads of the list.
    void defineHeadsForDatabase();
    /// The `define` of a head class that has one; true for the others.
    bool defineHead(QVX_DBO_ItemHead& head);
    void resetScansOfKey(const StrcKwUp& entry);
    /// The update number of a planned key that this list can read, with the key lows to read in `kwls`;
    /// empty without heads or database, or when the key holds no records.
    std::optional<int> readableKey(const PlanHeads* heads, int kwh, int kwlId, std::map<int, int>* kwls);
    /// Refreshes the database's element kinds when its update record asks for it; negative on failure.
    int reloadElementKinds();
    /// Adds the plain columns of the catalogue heads of each planned key to the plan.
    void completeFromCatalogue(ReadingPlan& plan);
    /// Gives the referencing items the scan results of their references; true when some must scan
    /// themselves.
    bool handOverScans(const std::list<QVX_DBO_Item*>& referencing);
    bool scanElementItems(const std::list<QVX_DBO_Item*>& elements, int scanLevel);

    std::unique_ptr<Data> d_;
    QVX_DBO_Qdb* database_ = nullptr;
    std::shared_ptr<QVX_DBO_ItemList*> lifetime_ = std::make_shared<QVX_DBO_ItemList*>(this);
};

/// The static list, its catalogue read first when it has none yet.
QVX_DBO_ItemList* qvx_dbo_getStaticDboItemList();

/// The process-wide set of (key-word-list id, key high) pairs of the load-case and design-case keys, which
/// the catalogue fills; empty until then.
std::set<std::pair<int, int>>* qvx_dbo_getStaticCases_LC_DC();
