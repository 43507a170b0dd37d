#pragma once
// The chapter tree of a report: the full tree model, which owns the report (its nodes and files), and the
// state that its readers share while they fill it.

#include <QAbstractItemModel>
#include <QIcon>
#include <memory>
#include <vector>

#include "pgrview/rpq_file.h"
#include "pgrview/rpq_node.h"

/// Where a reader reports its progress; the document hands in the main window's progress bar.
class RpqProgress {
  public:
    virtual ~RpqProgress() = default;
    virtual int value() const = 0;
    virtual void setValue(int value) = 0;
    virtual void setMaximum(int maximum) = 0;
};

/// The localised names of generated pages.
struct RpqPageNames {
    QString picture;  ///< with ": " behind it
    QString inputData;
    QString comment;
    QString introduction;
    QString conclusion;

    bool empty() const { return picture.isEmpty(); }
};

/// The report-wide state of reading.
struct RpqReadState {
    /// The bits of `flags`.
    enum Flag { ErrorsPresent = 2, WarningsPresent = 4 };

    RpqProgress* progress = nullptr;  ///< not owned; may be null
    int startBlock = 0;               ///< the load range, in 256-byte blocks
    int endBlock = 0;
    int language = 0;
    int flags = 0;
    int pageOffsetCount = 0;
    bool utf8 = false;
    bool treeOnly = false;
    int largeReportMegabytes = 100;  ///< above it a failed read may be the size's fault
    int viewFlags = 0;  ///< the options' view flags; 0x1000 widens input tables
    QString reportTitle;
    QString qdbName;
    QString picturesTitle;  ///< the name of a module of pictures, looked up once
    RpqPageNames names;
};

class RpqModel : public QAbstractItemModel {
    Q_OBJECT

  public:
    explicit RpqModel(QObject* parent = nullptr);
    ~RpqModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    /// Only Qt::EditRole: activation in the full tree.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    RpqNode* root() const { return root_.get(); }
    /// The node of an index; the root for an invalid one.
    RpqNode* nodeOf(const QModelIndex& index) const;
    /// The index of a node; invalid for the root and for a node not in the tree.
    QModelIndex indexOf(RpqNode* node) const;
    bool isActive(const QModelIndex& index) const;
    static bool isActive(const RpqNode* node);
    void setActive(const QModelIndex& index, bool active);
    /// The number of ancestors of the index below the root.
    int depth(const QModelIndex& index) const;

    /// The report's files in reading order, owned by the model.
    const std::vector<std::unique_ptr<RpqFile>>& files() const { return files_; }
    /// A record for the file, kept when its workstation opens; null (with a debug line) otherwise.
    RpqFile* addFile(const QString& path);
    /// Removes every node and file, announcing a reset; no "[PAGEOFFSET]" item counts any more.
    void clear();
    /// Removes the file's record, and its "[PAGEOFFSET]" items from the count; false when it is none of the
    /// model's.
    bool removeFile(RpqFile* file);
    /// The sizes of all files.
    std::int64_t totalSize() const;

    /// Every node below the root, depth first.
    const std::vector<RpqNode*>& flatNodes() const;
    /// The modules and tables of contents of the flat list.
    const std::vector<RpqNode*>& moduleList() const;
    /// The bytes of each entry of `moduleList`, in its order: from the entry's position to the next entry of its
    /// file in that file, else to the file's end (the report's size for an entry without file). Entries moved in
    /// the tree keep the bytes they have in their file.
    std::vector<std::int64_t> moduleBytes() const;
    /// `bytes` as a share of `total` in percent, rounded to a tenth.
    static double sharePercent(std::int64_t bytes, std::int64_t total);
    /// Drops the flat list and the module list; they are built again on next use.
    void dropCaches();

    /// Gives the node the size of a picture and lists it with its top-level node's pictures (appended, or at
    /// `position`).
    static void registerPicture(RpqNode* node, int width, int height, int position = -1);

    /// Reads a file into module nodes under the root; `index` is where the next top-level node goes (-1 at the
    /// end) and advances. False when the file cannot be opened, else the result of closing it. `whole`, when
    /// given, tells whether every entry read ended without error: not so where the records are damaged or cut.
    bool readFile(RpqFile* file, int& index, bool* whole = nullptr);
    /// Reads the file again in place of its entries: its top-level rows go, and the new ones take the first one's
    /// place; modules of other files moved into those rows stay, after the new ones, their pages stay in the
    /// module read again from the same entry (after the new ones while it is not loaded), and its entries moved
    /// into rows of other files go from there. A file without entries is read after the report's rows. False for
    /// a pasted graphic whose modules were all removed (nothing changes), else the result of reading; a file that
    /// could not be read is named in a message, and a pasted graphic's file that gave no module goes, leaving the
    /// report's title and encoding as they were.
    bool rereadFile(RpqFile* file);
    /// Reads the first file of the path again, as above; false when no file of the report has the path.
    bool rereadFile(const QString& path);
    /// Reads the content of a module that was read in tree-only mode and announces its new rows. False, with a
    /// message, when its file does not open, was written anew or cut since it was read (the module then stays
    /// empty), or its records end in damage; else the result of closing it.
    bool loadModule(RpqNode* module, bool setRange);
    /// Loads the localised page names for the language.
    void setLanguage(int language);

    /// Makes `change` to the tree while the views are told of a reset.
    template <typename Change>
    void resetAround(Change change) {
        beginResetModel();
        change();
        dropCaches();
        endResetModel();
    }
    /// Announces the children of `node` at rows `first` to `last` around an insertion done by `insert`.
    template <typename Insert>
    void insertRows(RpqNode* node, int first, int last, Insert insert) {
        beginInsertRows(indexOf(node), first, last);
        insert();
        endInsertRows();
    }
    /// Takes the node out of the tree with its subtree, announcing the removal; the removed node.
    std::unique_ptr<RpqNode> takeNode(RpqNode* node);

    /// Whether the user may remove the entry: a table of contents, a user picture or text, a pasted file.
    bool isRemovable(const QModelIndex& index) const;
    /// Removes the entry with its subtree (with `onlyRemovable` only a removable one); the file of a pasted
    /// graphic goes with its last module, and so do its chapter groups left empty.
    void removeEntry(const QModelIndex& index, bool onlyRemovable);
    /// A user picture after the entry `at`, or first in the module `at`; null for a chapter group or no entry.
    /// `text` is its name, and its file's path when it comes `fromFile`.
    RpqNode* insertPicture(const QModelIndex& at, const QString& text, const QImage& image, bool fromFile);
    /// A user text of `lines` at the entry `at` (after it with `after`), or first in the module `at`.
    RpqNode* insertText(const QModelIndex& at, const QStringList& lines, bool after);
    /// A table of contents as the first top-level entry, named by the report title.
    RpqNode* insertTableOfContents();
    /// What became of a pasted graphic file.
    enum class PastedGraphic {
        appended,   ///< its modules were appended
        noModule,   ///< the report has no module yet to take it after
        unopened,   ///< it does not open as a report file
        damaged,    ///< its records are damaged or cut, or fewer modules than it lists, which its reading named
        empty,      ///< read whole, it holds no module
    };
    /// Reads a pasted graphic file as a further report file, its modules appended; the file is kept only when
    /// some of it was appended. The graphic is read whole, also into a report read for its tree only, and nothing
    /// is kept of one whose records are damaged or cut.
    PastedGraphic appendPastedFile(const QString& path);
    /// Every index of the tree, depth first.
    std::vector<QModelIndex> allIndexesInOrder() const;
    /// Lists the pictures below a top-level node anew, in tree order.
    void rebuildPictures(RpqNode* top);

    RpqReadState reading;

  signals:
    /// The picture lists changed.
    void signalResetProxy();
    /// The structure below the module changed (null: anywhere).
    void signalModelChanged(RpqNode* module);
    void signalSetCurrent(QModelIndex index);

  public slots:
    void slotRowsChanged();
    /// Moves the dragged entry next to the drop target (before it, or after it).
    void slotDroped(QModelIndex dragIndex, QModelIndex dropIndex, bool before);

  private:
    /// Tells the views of the children that reading gave a module.
    void announceChildren(RpqNode* module);
    /// Drops a pasted graphic's file once no module of it is left, with the chapter groups it left empty.
    /// True when the file went.
    bool dropPastedFileWithoutModule(RpqFile* file);
    /// Takes the top-level nodes read from `file` out of the tree, telling nobody: only inside `resetAround`.
    void dropTopLevelNodesOf(const RpqFile* file);
    /// The title `file`, a pasted graphic about to go, gave the report stays with another copy of the graphic in
    /// the report, or goes.
    void passOnGivenTitle(RpqFile* file);

    std::unique_ptr<RpqNode> root_;
    std::vector<std::unique_ptr<RpqFile>> files_;
    mutable std::vector<RpqNode*> flat_;
    mutable std::vector<RpqNode*> modules_;
};

/// The icon of a node in either tree, with the error or warning mark.
QIcon rpqNodeIcon(const RpqNode* node, bool active);

/// Sets `value` on the index and on all rows below it, in either model.
void setActiveTree(QAbstractItemModel* model, const QModelIndex& index, bool value);
