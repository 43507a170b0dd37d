#pragma once

// The item catalogue: every record head and column the library knows, read once per process from the
// catalogue database ("qdbase.qdb") into the static item list and then completed by built-in builders.
//
// The catalogue database is a QDB file. Its version sits under key (-999, -999); every other key holds a
// run of records: a head definition (type 1 or 2: key high, key-word string, two selector names, record key,
// version), followed by its text records (type 4) and its item definitions (type 6, or 5 in the older
// layout). An item's word position is the head's record length when the item is read, so items follow each
// other in the record; docs/result-catalogue.md gives the record formats.

#include <QString>
#include <span>
#include <string>
#include <vector>

#include "qvx/dbo/item_id.h"

class QVX_DBO_ItemBasic;
class QVX_DBO_ItemHead;
class QVX_DBO_ItemList;
struct QVX_DBO_HeadArgs;
struct QVX_DBO_ElementItemDef;

/// Reads the catalogue database open under `index` into `list` and runs the builders: 0 built, 1 without a
/// list, 2 for a negative index (nothing read), 3 when the file could not be read whole (the builders do not
/// run; what was read before stays in the list).
int buildItemCatalog(QVX_DBO_ItemList* list, int index);

/// The dimension code of an item of catalogue value type `valueType`: 2 and up the type itself, 1 -3, 0 -80
/// (composite), -1 0, -2 -20, -3 -22, -4 -21, below -4 -99999 (no item).
int dimOfValueType(int valueType);
/// The default element-kind id of a record kind of key high `kwh` and key-word-list id `kwlId`.
int kwlIdOfKwh(int kwh, int kwlId);
/// The key-word-list id of a head definition with key-word string `kwlStr` ("LC", "DC", "LCD", a number,
/// other text) under key high `kwh`; `keyHint` is negative when the key high holds only negative key lows.
/// Load-case and design-case ids are entered in `qvx_dbo_getStaticCases_LC_DC()` with `kwh`.
int kwlIdOfKwlStr(const std::string& kwlStr, int kwh, int keyHint);

/// The one place where the catalogue makes its heads: the class follows the head's record key (the layer,
/// design, reinforcement, stress, result-set and spring heads have classes of their own), and the stress
/// heads of constructed records read only their first records while scanning. Owned by the caller.
QVX_DBO_ItemHead* makeCatalogHead(const QVX_DBO_HeadArgs& definition);

/// The state the dispatcher and the builders share while they complete the catalogue of one list.
class CatalogBuilder {
  public:
    explicit CatalogBuilder(QVX_DBO_ItemList* list);

    /// Runs the builders over every head of the list in id order, heads added on the way included.
    void dispatch();

    // Builders; each works on the current head.
    void addAxisHeads();
    void addDesignItems();
    void addReinforcementItems();
    void markBeamNumberItem();
    void markElementNumberItems();
    void fixSectSelection();
    /// The 33 stress items of a quad force head: fibre stresses, principal stresses, invariants and von Mises
    /// stresses; none when the head lacks one of the force items NX to VY.
    void addQuadForceStressItems();
    /// The layer head "quad__la" of a layer stress head, with one interpolated item per column and the
    /// principal stresses, invariants and von Mises stress of the interpolated sigx, sigy and tau.
    void addQuadLayerStressHead();
    /// One item per layer of the quad reinforcement arrays (asbend, asplus, asposs, bmom) and, for the
    /// reinforcement heads, the design error item and their completed length.
    void addQuadReinforcementLayerItems();
    /// The direction codes of the quad reinforcement layers.
    void setQuadLayerDirections();
    /// Five stress heads derived from a beam, section, truss or cable stress head, one for each kind of
    /// stress record (m, t, r, p, c), with copies of its columns and the columns each kind adds.
    void addBeamStressHeads();
    /// The head "grp_lc_0" over the group records: chosen columns, the element counts of each element kind
    /// and the construction-stage status; the group head's record length becomes 53.
    void addGroupLoadCaseHead();
    /// The heads of records laid out like a catalogued one: "gln__bx", "node_l_v", the section heads of
    /// "sect_cpl", "sect_ppt" and "sect_spt", and the storey head "slvl__rs" with its three storey columns.
    void addGlnBoxHead();
    void addNodeLvHead();
    void addSectCplHeads();
    void addSectPptHeads();
    void addSectSptHeads();
    void addStoreyLevelHead();
    /// One column per coordinate of the column "xyz".
    void addCoordinateItems();
    /// One column per component of the spring force, moment and displacement vectors; record length 53.
    void addSpringComponentItems();
    /// One column per node of a column "node" of more than one word.
    void addNodeIndexItems();
    /// The element items of `definitions` (by default the library's table), each on its record head; a row
    /// whose head or reference column is missing is passed over with a note in `diagnostics()`.
    void addElem();
    void addElem(std::span<const QVX_DBO_ElementItemDef> definitions);
    /// Gives every head of the list its key-low, internal-number and extremum items.
    void addRecordSystemItems();

    /// What the element-item rows noted: rows passed over, references dropped, element kinds that differ.
    const std::vector<QString>& diagnostics() const { return diagnostics_; }

    /// The current head's columns, in the order the head keeps them; empty when it has none.
    void collectHeadItems();
    void setCurrentHead(QVX_DBO_ItemHead* head);

    /// A section head: its record key, class and the bits it adds to the catalogue's.
    struct DerivedHead;

  private:
    /// The section heads `heads` like the current head, each with copies of its columns.
    void addSectionHeads(std::span<const DerivedHead> heads);
    /// Constructs a column on the current head with the catalogue's bit and adds it to the list.
    QVX_DBO_ItemBasic* addColumn(const strcItemId& id, const QString& refShortName, const QString& defaultShortName,
                                 const QString& refLongName, const QString& defaultLongName, int dim, int rich,
                                 int bitsDef, int minChkLevel, int etypId, int lenVal, const strcItemId& referenceId,
                                 int pos);
    /// Constructs a column on `head` with the catalogue's bit and adds it to the list.
    QVX_DBO_ItemBasic* addColumnTo(QVX_DBO_ItemHead* head, const strcItemId& id, const QString& refShortName,
                                   const QString& defaultShortName, const QString& refLongName,
                                   const QString& defaultLongName, int dim, int rich, int bitsDef, int minChkLevel,
                                   int etypId, int lenVal, const strcItemId& referenceId, int pos);
    /// A column on `head` under `id` like `source`: its texts, dim, rich, definition bits, check level,
    /// element kind, word count and position, with the reference `referenceId`.
    QVX_DBO_ItemBasic* addCopy(QVX_DBO_ItemHead* head, const QVX_DBO_ItemBasic& source, const strcItemId& id,
                               const strcItemId& referenceId = {});
    /// Copies of the columns collected last on `head`, without references.
    void addCopies(QVX_DBO_ItemHead* head);
    /// Gives a new head the catalogue's bit and adds it to the list.
    QVX_DBO_ItemHead* addHead(QVX_DBO_ItemHead* head);
    /// Constructs a head like `model` under `record` and adds it to the list.
    QVX_DBO_ItemHead* addHeadLike(const QVX_DBO_ItemHead& model, const strcItemId& record, int bitsDef, int etypId,
                                  int kwlId);
    /// The version and layer columns of a reinforcement head, from the source columns collected last.
    void addReinforcementLayers(QVX_DBO_ItemHead* head);

    QVX_DBO_ItemList* list_;
    QVX_DBO_ItemHead* head_ = nullptr;
    strcItemId headId_;
    QString headName_;
    int defaultEtypId_ = -10000000;
    std::vector<QVX_DBO_ItemBasic*> items_;
    std::vector<QString> diagnostics_;
};
