#pragma once

// The lowest view of every stack: the rows an item list read for one record head, grouped by key low, with
// one column per basic item read and a key column that shows each line's key low.
//
// The item list fills a view in this order: `readResults` with the reading key, lists and items (which builds
// the columns), `setRowWidth`, then per key low `selectKeyLines` and per record `nextRowBuffer`, the items'
// cells, and `commitRow` for each row kept; at the end `invalidateLines`. Lines are numbered key low by key
// low, ascending, and within a key low in the order the rows were committed. Rows never move, so cell
// pointers stay valid until the view is emptied. A view read again fills the memory of the rows it read
// before, zeroed, instead of handing it back and taking new memory; what the new reading leaves over is
// handed back when it ends.

#include <list>
#include <map>
#include <memory>
#include <vector>

#include "qvx/dbo/result_prop.h"

class QVX_DBO_Item;
class QVX_DBO_ItemBasic;
class QVX_DBO_ItemList;

class QVX_DBO_ResultRead : public QVX_DBO_ResultProp {
  public:
    /// Rows per block at most, and the bytes a block may take.
    static constexpr int max_rows_per_block = 128;
    static constexpr int block_budget = 1000000;

    explicit QVX_DBO_ResultRead(QVX_DBO_ItemList* list);
    ~QVX_DBO_ResultRead() override;

    /// Deletes every column and empties the rows.
    void clear();
    /// Empties the view and records a reading of (`kwh`, `kwlId`) (none for 0 and -10000000) with copies of
    /// the selected key lows and the key lows' update numbers (each may be null). With `basics` (the head's
    /// items in reading order) the columns are built: in the order of `items` (the caller's), the others after
    /// them; items ending in "_inr" hidden. The key column comes first for a loop over key lows, where the
    /// caller listed "__kwl", or hidden for a single key low.
    void readResults(int mode, int kwh, int kwlId, const std::vector<int>* selectedKwls, const std::map<int, int>* kwls,
                     const std::list<QVX_DBO_ItemBasic*>* basics, const std::list<QVX_DBO_Item*>* items);

    // Row writing.
    /// `width` cells a row (at least 1); the next row opens a new block.
    void setRowWidth(int width);
    int getRowWidth() const { return rowWidth_; }
    int getRowsPerBlock() const { return rowsPerBlock_; }
    /// Rows committed from now on belong to key low `kwl`.
    void selectKeyLines(int kwl);
    /// The row the next values go to; null when no memory was to be had or no row width was set.
    dboReadVal* nextRowBuffer();
    /// Keeps the row last handed out as a line of the current key low.
    void commitRow();
    /// The line index is built anew at the next `sizeLines`.
    virtual void invalidateLines();

    int sizeLines() override;
    /// The cell of a column at a line: null outside the lines or for a `pos` outside the row. The key column
    /// (class 3) answers one cell holding the line's key low, which the next call overwrites.
    const dboReadVal* getValuePt(int line, const QVX_DBO_ColumnProp& column) override;
    /// The cells of a column from `line` on that lie row after row in one block under one key low; the key
    /// column hands out its one cell.
    dboCellRun getCellRun(int line, const QVX_DBO_ColumnProp& column) override;
    /// Whether the database or the list changed since the view was read; with `reset` a change is handed to
    /// the list's key. The answer stays true until the view is read again.
    bool checkForUpdate(bool reset) override;

    /// The list that reads the view; null once that list is gone (a view handed over may outlive it).
    QVX_DBO_ItemList* getItemList() const;
    int getKwh() const { return kwh_; }
    int getKwlId() const { return kwlId_; }

  protected:
    /// A block of `cells` cells; null when it cannot be had.
    virtual std::unique_ptr<dboReadVal[]> allocateBlock(std::size_t cells);

  private:
    struct Segment {
        int kwl = 0;
        int lastLine = -1;
        const std::vector<dboReadVal*>* rows = nullptr;
    };

    /// The segment of `line`, a line of the view.
    std::vector<Segment>::const_iterator segmentOf(int line) const;
    void emptyBuffers();
    void buildLineIndex();
    void buildColumns(const std::list<QVX_DBO_ItemBasic*>& basics, const std::list<QVX_DBO_Item*>* items);
    /// A block for the next rows: a spare one of the reading replaced, zeroed, or else a new one.
    std::unique_ptr<dboReadVal[]> nextBlock();
    /// Keeps the rows and lines of the reading a new one replaces as spares of the new reading.
    void keepSpares();
    void releaseSpares();
    void addKeyColumn(const QVX_DBO_ItemBasic& first, int keyNumber, bool numberItemAsked);
    bool isNumberItem(const QVX_DBO_ItemBasic& item) const;

    std::weak_ptr<QVX_DBO_ItemList*> list_;
    std::map<int, std::vector<dboReadVal*>> keyLines_;
    std::vector<std::unique_ptr<dboReadVal[]>> blocks_;
    std::vector<dboReadVal*>* currentLines_ = nullptr;
    // The blocks (of `spareCells_` cells each) and line lists of the reading replaced, while a new one is read.
    std::vector<std::unique_ptr<dboReadVal[]>> spareBlocks_;
    std::size_t spareCells_ = 0;
    std::map<int, std::vector<dboReadVal*>> spareLines_;
    int rowWidth_ = 0;
    dboReadVal* writePosition_ = nullptr;
    int rowsUsed_ = 0;
    int rowsPerBlock_ = 1;
    std::vector<Segment> segments_;
    int totalLines_ = -1;
    int mode_ = 0;
    int kwh_ = 0;
    int kwlId_ = -10000000;
    std::vector<int> selectedKwls_;
    std::map<int, int> kwls_;
    int listUpdateNo_ = -1;
    /// 0 never read with a key, 1 read with a key, -1 emptied after a keyed reading, -2 that reported.
    int updateState_ = 0;
    dboReadVal keyCell_{};
};
