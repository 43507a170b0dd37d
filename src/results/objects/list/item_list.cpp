// The item list: binding to a database, the catalogue, adding, finding and deleting items.

#include <qvx/dbo/catalogue.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/qdb.h>

#include <qvx/q/messages.h>

#include "database/qdb_calls.h"
#include "list/item_list_data.h"

namespace qdb = qvx::dbo::qdb;

namespace {

// Answers that the add methods write through their optional `status` pointer; `status_done` also
// stands for an item that was already in the list.
constexpr int status_done = 2;
constexpr int catalogue_unreadable = 3;  // what buildItemCatalog answers when the file could not be read whole
constexpr int status_unknown_item = 1301;
constexpr int status_no_static_list = 1304;
constexpr int status_no_record_name = 1305;
constexpr int status_name_taken = 1306;
constexpr int status_no_item = 1307;
constexpr int status_no_head = 1308;

// Made at the first call and empty until `setCatalogReader` fills it; while it is empty, `init`
// builds the catalogue with `buildItemCatalog`.
QVX_DBO_ItemList::CatalogReader& catalogReader() {
    static QVX_DBO_ItemList::CatalogReader reader;
    return reader;
}

// The default constructor leaves this list without data, so the catalogue file is read at the
// first `data()` call on it, not when the object is made.
QVX_DBO_ItemList& staticList() {
    static QVX_DBO_ItemList list;
    return list;
}

/// The catalogue file's name under the installation's data folder; options 1200 and 1201 choose variants.
std::string catalogFileName() {
    std::string base = "qdbase";
    // Option 1201 wins when both are on: the name is then results/qdbase_s.qdb, whatever option
    // 1200 says.
    if (qdb::option_on(1201)) {
        base = "qdbase_s";
    } else if (qdb::option_on(1200)) {
        base = "qdbase_d";
    }
    return "results/" + base + ".qdb";
}

void report(int* status, int code) {
    if (status) {
        *status = code;
    }
}

void report(bool* existed, bool value) {
    if (existed) {
        *existed = value;
    }
}

// Compares the record word alone, so a head matches every basic item of its record although their
// full ids differ.
bool sameRecord(const strcItemId& a, const strcItemId& b) {
    return a.recordWord == b.recordWord;
}

}  // namespace

// The data are made here, so `init` does not run for this list and the catalogue is not read into
// it. An index of 0 or below leaves the list unbound.
QVX_DBO_ItemList::QVX_DBO_ItemList(int index) : d_(std::make_unique<Data>()) {
    if (index > 0) {
        bindOwned(index);
    }
}

// Binds without `bindOwned`, the step that marks a handle as the list's own, so the caller keeps
// the ownership of `database`.
QVX_DBO_ItemList::QVX_DBO_ItemList(QVX_DBO_Qdb* database) : d_(std::make_unique<Data>()), database_(database) {}

// Leaves `d_` null: the first `data()` call runs `init`, which reads the catalogue file into this
// list.
QVX_DBO_ItemList::QVX_DBO_ItemList() = default;

// The items go before the database handle does. `d_` is tested first because `deleteItemList`
// calls `data()`, which on a list without data would read the whole catalogue just to delete it.
QVX_DBO_ItemList::~QVX_DBO_ItemList() {
    if (database_) {
        resetUp();
    }
    if (d_) {
        deleteItemList();
    }
    dropDatabase();
}

int QVX_DBO_ItemList::funct(void* /*any*/) {
    return 0;
}

// The const methods cannot come this way; they test `d_` themselves and answer a default, so
// asking a size or a flag does not load the catalogue.
QVX_DBO_ItemList::Data& QVX_DBO_ItemList::data() {
    if (!d_) {
        init();
    }
    return *d_;
}

bool QVX_DBO_ItemList::isStatic() const {
    return this == &staticList();
}

// `addItem` sets the item's list pointer. The delete methods free an object only when this holds;
// otherwise they just take it out of the map.
bool QVX_DBO_ItemList::owns(const QVX_DBO_Item& item) const {
    return item.getPtList() == this;
}

// Overwrites `database_` without freeing it, so a handle held before must have gone through
// `dropDatabase`.
void QVX_DBO_ItemList::bindOwned(int index) {
    database_ = new QVX_DBO_Qdb(QString(), index);
    data().ownsDatabase = true;
}

// Frees the handle only if `bindOwned` made it, and forgets it in either case. It reads `d_`
// directly so as not to start `init`.
void QVX_DBO_ItemList::dropDatabase() {
    if (d_ && d_->ownsDatabase) {
        delete database_;
        d_->ownsDatabase = false;
    }
    database_ = nullptr;
}

// Binding.

void QVX_DBO_ItemList::setDatabase(int index, bool force) {
    // An unbound list counts as index 0, so `setDatabase(0)` on it changes nothing unless `force`
    // is set.
    const int bound = database_ ? database_->getIndex() : 0;
    if (!force && index == bound) {
        return;
    }
    dropDatabase();
    if (index > 0) {
        bindOwned(index);
    }
    reset();
}

void QVX_DBO_ItemList::setDatabase(QVX_DBO_Qdb* database) {
    if (isStatic() || database == database_) {
        return;
    }
    // A second handle on the same database, equal in index and name, is not taken over: the list
    // keeps its present one and its items are not reset.
    if (database && database_ && database->getIndex() == database_->getIndex() &&
        database->getDatabaseName() == database_->getDatabaseName()) {
        return;
    }
    dropDatabase();
    database_ = database;
    reset();
}

// The catalogue is reached through the database. An unbound list and the static list itself get
// null, on which `addBasic` refuses to create an item.
QVX_DBO_ItemList* QVX_DBO_ItemList::getPtList() const {
    return database_ && !isStatic() ? database_->getStaticPtList() : nullptr;
}

void QVX_DBO_ItemList::setPtList(QVX_DBO_ItemList* list) {
    if (isStatic() || !database_) {
        return;
    }
    // The reset comes first, while the database still names the previous catalogue.
    if (list != database_->getStaticPtList()) {
        reset();
    }
    database_->setStaticPtList(list);
}

// The catalogue.

QVX_DBO_ItemList* QVX_DBO_ItemList::getStaticPtList() {
    QVX_DBO_ItemList& list = staticList();
    // `data()` reads the catalogue at the first call. During that reading `d_` is already set, so
    // a nested call gets the partly filled list instead of starting again.
    list.data().listsChanged = false;
    return &list;
}

QVX_DBO_ItemList* qvx_dbo_getStaticDboItemList() {
    return QVX_DBO_ItemList::getStaticPtList();
}

// Takes effect for lists whose data do not exist yet; for the static list it must be called before
// the first `getStaticPtList`.
void QVX_DBO_ItemList::setCatalogReader(CatalogReader reader) {
    catalogReader() = std::move(reader);
}

// Runs once for a list: `d_` stays set even when the file is not found or cannot be opened, so the
// list is then empty and later calls do not try again.
void QVX_DBO_ItemList::init() {
    if (d_) {
        return;
    }
    // The data exist before the file is read: the handle that reads it asks for the static list again.
    d_ = std::make_unique<Data>();
    qdb::set_program_tag("BLOR");
    const std::optional<std::string> path = qdb::find_data_file(catalogFileName());
    if (!path) {
        return;
    }
    // Remembered because opening the catalogue may change the current database. The inner block
    // destroys the catalogue handle before the earlier database is selected again.
    const int current = qdb::current_database();
    {
        QVX_DBO_Qdb catalogue(QString::fromStdString(*path), -95);
        if (catalogue.getIndex() >= 0) {
            d_->version = catalogue.checkVersionQdbase();
            // A reader that was set replaces the built-in one entirely, and no answer is taken
            // from it. An incomplete built-in reading is reported, but the items read so far stay
            // in the list.
            if (catalogReader()) {
                catalogReader()(*this, catalogue.getIndex());
            } else if (buildItemCatalog(this, catalogue.getIndex()) == catalogue_unreadable) {
                qvx::q::report_message(qvx::q::make_message(
                    qvx::q::message_number::storage_failed, "QVX_DBO_ItemList::init",
                    "the result catalogue " + *path + " could not be read whole", qvx::q::MessageKind::error));
            }
        }
    }
    if (current >= 0) {
        qdb::use_database(current);
    }
}

int QVX_DBO_ItemList::checkVersionQdbase() {
    Data& own = data();
    // A negative version means not known yet. Other lists take the catalogue's and keep it;
    // without the `isStatic` test the static list would call itself endlessly.
    if (own.version < 0 && !isStatic()) {
        own.version = getStaticPtList()->checkVersionQdbase();
    }
    return own.version;
}

void QVX_DBO_ItemList::setLangua(int language) {
    data().langua = std::max(language, 0);
}

int QVX_DBO_ItemList::getLangua() const {
    return d_ ? d_->langua : 1;
}

void QVX_DBO_ItemList::setFilter(const QVX_DBO_FilterSet* set) {
    // Copied before the stored set goes: `set` may be that set, handed back from `getFilter`.
    std::unique_ptr<QVX_DBO_FilterSet> copy;
    // An empty set is stored as no set, so a null answer of `getFilter` covers both cases.
    if (set && !set->empty()) {
        copy = std::make_unique<QVX_DBO_FilterSet>(*set);
    }
    data().filter = std::move(copy);
}

const QVX_DBO_FilterSet* QVX_DBO_ItemList::getFilter() const {
    return d_ ? d_->filter.get() : nullptr;
}

// Adding items.

void QVX_DBO_ItemList::markElementKinds(const QVX_DBO_ItemHead& head) {
    if (!database_) {
        return;
    }
    StrcUpdate* record = database_->getUpPt();
    for (const int kind : {head.getKwlId(), head.getEtypId()}) {
        const int slot = qvx_dbo_kwl_slot(kind);
        // A negative slot means the kind has none. The flag bit is set just when a slot is newly
        // marked, so adding a second head of the same kinds leaves the record unchanged.
        if (slot >= 0 && !record->wanted[static_cast<std::size_t>(slot)]) {
            record->wanted[static_cast<std::size_t>(slot)] = 1;
            record->flags |= 8;
        }
    }
}

QVX_DBO_ItemHead* QVX_DBO_ItemList::newHeadFromCatalogue(const strcItemId& id, int* status) {
    QVX_DBO_ItemHead* definition = getStaticPtList()->findHead(id);
    if (!definition) {
        report(status, status_unknown_item);
        return nullptr;
    }
    // The list gets an object of its own made from the catalogue's definition, which stays where
    // it is.
    auto* head = static_cast<QVX_DBO_ItemHead*>(definition->newRef());
    if (!head) {
        report(status, status_unknown_item);
        return nullptr;
    }
    addItem(head);
    markElementKinds(*head);
    // Once the heads are defined for this update number, `defineHeadsForDatabase` returns at once
    // and would not reach a head added later, so it is defined here.
    if (const Data& own = data(); own.headsDefinedAt == own.updateNo) {
        defineHead(*head);
    }
    return head;
}

QVX_DBO_ItemHead* QVX_DBO_ItemList::addHead(const strcItemId& id, bool isExplicit, int* status, bool* existed) {
    // Must precede the search: result set heads come from the database and would otherwise be
    // missed.
    defineHeadsForDatabase();
    QVX_DBO_ItemHead* head = findHead(id);
    report(existed, head != nullptr);
    if (!head) {
        head = newHeadFromCatalogue(id, status);
        if (!head) {
            return nullptr;
        }
    }
    if (isExplicit) {
        head->setBitExplicitDef();
    }
    report(status, status_done);
    return head;
}

QVX_DBO_ItemHead* QVX_DBO_ItemList::addHead(QVX_DBO_ItemHead* head, bool isExplicit, int* status, bool* existed) {
    if (!head) {
        report(status, status_no_item);
        return nullptr;
    }
    QVX_DBO_ItemHead* present = findHead(head->getItemId());
    report(existed, present != nullptr);
    // A different head under the same id is not replaced. The caller gets the present one with
    // `status_name_taken`, keeps its own object, and `isExplicit` marks the present head.
    if (present) {
        report(status, present == head ? status_done : status_name_taken);
    } else {
        present = head;
        addItem(head);
        markElementKinds(*head);
        report(status, status_done);
    }
    if (isExplicit) {
        present->setBitExplicitDef();
    }
    return present;
}

QVX_DBO_ItemBasic* QVX_DBO_ItemList::addBasic(const strcItemId& id, bool isExplicit, int* status, bool* existed) {
    defineHeadsForDatabase();
    QVX_DBO_ItemBasic* item = findBasic(id);
    report(existed, item != nullptr);
    if (item) {
        if (isExplicit) {
            item->setBitExplicitDef();
        }
        report(status, status_done);
        return item;
    }
    QVX_DBO_ItemList* catalogue = getPtList();
    // A new item needs a definition to be made from, so neither the static list nor an unbound one
    // can create items by id.
    if (isStatic() || !catalogue) {
        report(status, status_no_static_list);
        return nullptr;
    }
    QVX_DBO_ItemBasic* definition = catalogue->findBasic(id);
    if (!definition) {
        report(status, status_unknown_item);
        return nullptr;
    }
    if (id.recordWord == 0) {
        report(status, status_no_record_name);
        return nullptr;
    }
    // A basic item needs its head in the list. The head comes in without the explicit mark, since
    // the caller named just the item.
    QVX_DBO_ItemHead* head = addHead(id.head(), false);
    if (!head) {
        report(status, status_no_head);
        return nullptr;
    }
    item = static_cast<QVX_DBO_ItemBasic*>(definition->newRef());
    addItem(item);
    item->setHead(head);
    if (isExplicit) {
        item->setBitExplicitDef();
    }
    report(status, status_done);
    return item;
}

QVX_DBO_ItemBasic* QVX_DBO_ItemList::addBasic(QVX_DBO_ItemBasic* item, bool isExplicit, int* status, bool* existed) {
    if (!item) {
        report(status, status_no_item);
        return nullptr;
    }
    QVX_DBO_ItemBasic* present = findBasic(item->getItemId());
    report(existed, present != nullptr);
    if (present) {
        // As with heads, an item already listed under the id stays, and the given one is not
        // added.
        report(status, present == item ? status_done : status_name_taken);
    } else if (item->getItemId().recordWord == 0) {
        report(status, status_no_record_name);
        // A refused item is handed back rather than null, here and when its head is missing, so
        // callers must look at `status` to know whether it joined the list.
        return item;
    } else {
        QVX_DBO_ItemHead* head = addHead(item->getItemId().head(), false);
        if (!head) {
            report(status, status_no_head);
            return item;
        }
        present = item;
        addItem(item);
        report(status, status_done);
    }
    if (isExplicit) {
        present->setBitExplicitDef();
    }
    return present;
}

int QVX_DBO_ItemList::addItem(QVX_DBO_ItemHead* head) {
    Data& own = data();
    if (!head) {
        return -1;
    }
    // A listed head is not added twice: 0 if it is already in this list, -2 if another list holds
    // it. A null head answers -1, success the new count of heads.
    if (head->getPtList()) {
        return owns(*head) ? 0 : -2;
    }
    // Another head of the same id leaves the list, so that no object is kept in the key map unowned.
    if (auto present = own.heads.find(head->getItemId()); present != own.heads.end()) {
        delHead(present, -1);
    }
    // The cache may hold a null answer from an earlier search for this id, which `findHead` would
    // go on giving after the head was added.
    own.headCache.reset();
    own.listsChanged = true;
    own.headsChanged = true;
    own.heads[head->getItemId()] = head;
    addHeadToMapKw(head);
    head->setPtList(this);
    return static_cast<int>(own.heads.size());
}

int QVX_DBO_ItemList::addItem(QVX_DBO_ItemBasic* item) {
    Data& own = data();
    if (!item) {
        return -1;
    }
    if (item->getPtList()) {
        return owns(*item) ? 0 : -2;
    }
    // Mode 1 also takes the old item out of its heads before it is deleted, so they do not keep a
    // pointer to it.
    if (auto present = own.basics.find(item->getItemId()); present != own.basics.end()) {
        delBasic(present, 1);
    }
    own.listsChanged = true;
    own.basicsChanged = true;
    own.basics[item->getItemId()] = item;
    item->setPtList(this);
    return static_cast<int>(own.basics.size());
}

// Records that `reader` refers to `referenced`; true when this is the first reader noted for it.
// The same reader noted twice is kept once.
bool QVX_DBO_ItemList::addReference(QVX_DBO_ItemBasic* referenced, QVX_DBO_ItemBasic* reader) {
    auto [entry, isNew] = data().references.try_emplace(referenced);
    entry->second.insert(reader);
    return isNew;
}

const std::set<QVX_DBO_ItemBasic*>* QVX_DBO_ItemList::getReferences(QVX_DBO_ItemBasic* referenced) const {
    if (!d_) {
        return nullptr;
    }
    const auto entry = d_->references.find(referenced);
    return entry == d_->references.end() ? nullptr : &entry->second;
}

// Finding items.

QVX_DBO_ItemHead* QVX_DBO_ItemList::findHead(const strcItemId& id) {
    Data& own = data();
    // Remembers the last id looked up, with null for a miss. Whatever adds or removes a head must
    // reset it, as `addItem` and `delHead` do.
    if (own.headCache && own.headCache->first == id) {
        return own.headCache->second;
    }
    const auto found = own.heads.find(id);
    QVX_DBO_ItemHead* head = found == own.heads.end() ? nullptr : found->second;
    own.headCache.emplace(id, head);
    return head;
}

QVX_DBO_ItemBasic* QVX_DBO_ItemList::findBasic(const strcItemId& id) const {
    if (!d_) {
        return nullptr;
    }
    const auto found = d_->basics.find(id);
    return found == d_->basics.end() ? nullptr : found->second;
}

bool QVX_DBO_ItemList::findHead(const strcItemId& id, HeadMap::iterator* position) {
    Data& own = data();
    const auto found = own.heads.find(id);
    if (position) {
        *position = found;
    }
    return found != own.heads.end();
}

bool QVX_DBO_ItemList::findBasic(const strcItemId& id, BasicMap::iterator* position) {
    Data& own = data();
    const auto found = own.basics.find(id);
    if (position) {
        *position = found;
    }
    return found != own.basics.end();
}

QVX_DBO_Item* QVX_DBO_ItemList::getItem(const strcItemId& id) {
    if (id.isHeadId()) {
        return findHead(id);
    }
    return findBasic(id);
}

// Deleting items.

void QVX_DBO_ItemList::forgetReferencesTo(QVX_DBO_ItemBasic* item) {
    auto& references = data().references;
    // First the item as the one referred to: readers still pointing at it lose their reference.
    // One that has since been given another reference keeps that.
    if (const auto entry = references.find(item); entry != references.end()) {
        for (QVX_DBO_ItemBasic* reader : entry->second) {
            if (reader->getReferenceItem() == item) {
                reader->setReference(static_cast<QVX_DBO_ItemBasic*>(nullptr));
            }
        }
        references.erase(entry);
    }
    // Then the item as a reader. The map is keyed by the referenced item, so every entry has to be
    // searched; entries left without readers are dropped.
    for (auto entry = references.begin(); entry != references.end();) {
        entry->second.erase(item);
        entry = entry->second.empty() ? references.erase(entry) : std::next(entry);
    }
}

// Removes the item at `position` and answers how many remain. Any `mode` but 0 also takes it out
// of its heads. Afterwards `position` is on the predecessor, or on the new first item if the first
// went: deleting b from a, b, c leaves it on a, deleting a leaves it on b.
int QVX_DBO_ItemList::delBasic(BasicMap::iterator& position, int mode) {
    Data& own = data();
    if (position == own.basics.end()) {
        return 0;
    }
    QVX_DBO_ItemBasic* item = position->second;
    if (mode != 0) {
        if (QVX_DBO_ItemHead* head = item->getHeadDef()) {
            head->delItem(item);
        }
        if (QVX_DBO_ItemHead* head = item->getHead()) {
            head->delItem(item);
        }
    }
    // Must come before the delete, while the readers' pointers can still be compared with a living
    // item.
    forgetReferencesTo(item);
    if (owns(*item)) {
        delete item;
    }
    const bool wasFirst = position == own.basics.begin();
    position = own.basics.erase(position);
    if (!wasFirst) {
        --position;
    }
    own.listsChanged = true;
    own.basicsChanged = true;
    return static_cast<int>(own.basics.size());
}

// `mode` decides about the basic items of the head's record: above 0 they are deleted, below 0
// they stay but are detached from the head, and at 0 they are not touched. `position` moves as in
// `delBasic`.
int QVX_DBO_ItemList::delHead(HeadMap::iterator& position, int mode) {
    Data& own = data();
    if (position == own.heads.end()) {
        return 0;
    }
    QVX_DBO_ItemHead* head = position->second;
    for (auto item = own.basics.begin(); mode != 0 && item != own.basics.end();) {
        if (!sameRecord(item->first, head->getItemId())) {
            ++item;
        } else if (mode > 0) {
            delBasic(item, 1);
            // `delBasic` has moved `item` back or to the new first entry, so the walk resumes from
            // the head's id. This relies on the id order placing a record's items after its head.
            item = own.basics.lower_bound(head->getItemId());
        } else {
            item->second->delHead(head);
            ++item;
        }
    }
    // The cache may point at this head, and `delHeadFromMapKw` needs it alive, so both steps
    // precede the delete.
    own.headCache.reset();
    delHeadFromMapKw(head);
    if (owns(*head)) {
        delete head;
    }
    const bool wasFirst = position == own.heads.begin();
    position = own.heads.erase(position);
    if (!wasFirst) {
        --position;
    }
    own.listsChanged = true;
    own.headsChanged = true;
    return static_cast<int>(own.heads.size());
}

int QVX_DBO_ItemList::delHead(const strcItemId& id, int mode) {
    HeadMap::iterator position;
    // 0 means either that the id is unknown or that the last head has just been removed.
    return findHead(id, &position) ? delHead(position, mode) : 0;
}

int QVX_DBO_ItemList::delBasic(const strcItemId& id, int mode) {
    BasicMap::iterator position;
    return findBasic(id, &position) ? delBasic(position, mode) : 0;
}

int QVX_DBO_ItemList::delItem(const strcItemId& id) {
    // Deleting a head by id takes the items of its record along; a basic item goes alone and its
    // head stays.
    return id.isHeadId() ? delHead(id, 1) : delBasic(id, -1);
}

void QVX_DBO_ItemList::deleteItemList() {
    Data& own = data();
    // Heads go first, with mode 0 since all items follow anyway. The items then also need mode 0,
    // so that `delBasic` does not reach for heads that are already deleted.
    while (!own.heads.empty()) {
        auto first = own.heads.begin();
        delHead(first, 0);
    }
    while (!own.basics.empty()) {
        auto first = own.basics.begin();
        delBasic(first, 0);
    }
    // The deletions above set both flags; clearing them keeps an emptied list from being reported
    // as changed. `listsChanged` is left as it stands.
    own.headsChanged = false;
    own.basicsChanged = false;
    // The heads that the database defines (its result sets) are made again at the next name.
    own.headsDefinedAt.reset();
}

bool QVX_DBO_ItemList::getMapHeadIterators(HeadMap::iterator* begin, HeadMap::iterator* end) {
    Data& own = data();
    // Handing out the iterators counts as having seen the map: `mapHeadIsChanged` then stays false
    // until a head is added or removed. Both pointers must be given.
    own.headsChanged = false;
    *begin = own.heads.begin();
    *end = own.heads.end();
    return !own.heads.empty();
}

bool QVX_DBO_ItemList::getMapBasicIterators(BasicMap::iterator* begin, BasicMap::iterator* end) {
    Data& own = data();
    own.basicsChanged = false;
    *begin = own.basics.begin();
    *end = own.basics.end();
    return !own.basics.empty();
}

int QVX_DBO_ItemList::sizeHeadList() const {
    return d_ ? static_cast<int>(d_->heads.size()) : 0;
}

int QVX_DBO_ItemList::sizeBasicList() const {
    return d_ ? static_cast<int>(d_->basics.size()) : 0;
}

bool QVX_DBO_ItemList::mapHeadIsChanged() const {
    return d_ && d_->headsChanged;
}

bool QVX_DBO_ItemList::mapBasicIsChanged() const {
    return d_ && d_->basicsChanged;
}

void QVX_DBO_ItemList::checkInternalLists() {
    // Clears the mark that `getIsToCheck` answers; the next item added or deleted sets it again.
    data().listsChanged = false;
}

bool QVX_DBO_ItemList::getIsToCheck() const {
    return d_ && d_->listsChanged;
}

std::set<std::pair<int, int>>* qvx_dbo_getStaticCases_LC_DC() {
    // One set for the whole program, made at the first call. Callers share and may change it, but
    // must not delete it.
    static std::set<std::pair<int, int>> cases;
    return &cases;
}
