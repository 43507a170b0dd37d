#pragma once
// Reading one module of a report into pages: its text lines, pictures, input echo, messages and table cells.

#include <memory>
#include <vector>

#include "pgrview/item_reading.h"
#include "pgrview/rpq_model.h"

/// The codes of text lines with a fixed meaning.
namespace RpqCode {
inline constexpr int plain = 1;
inline constexpr int pageBreak = 2;
inline constexpr int emptyCell = 32;
inline constexpr int message = 33;
inline constexpr int introduction = 34;
inline constexpr int conclusion = 35;
inline constexpr int inputStart = 36;
inline constexpr int messageLine = 37;  ///< sub 0 an error, sub 1 a warning
inline constexpr int inputTable = 39;
inline constexpr int inputText = 40;
inline constexpr int empty = 42;
inline constexpr int blockEnd = 43;
}  // namespace RpqCode

/// The codes of the object line that starts a page.
namespace RpqPageCode {
inline constexpr int caption = 4;
inline constexpr int picture = 29;
inline constexpr int inputEcho = 30;
inline constexpr int text = 31;
inline constexpr int generated = 35;
}  // namespace RpqPageCode

/// Gives a new node the pending page size of a "[PAGESIZE]" or "[NOFRAME]" record, or A4, and drops it.
void rpqTakePendingPageSize(RpqNode* node);
/// Keeps the page size of a "[PAGESIZE]" (23) or "[NOFRAME]" (17) record for the next node; a record with
/// fewer than five integers drops it.
void rpqSetPendingPageSize(const RpqRawItem& item);

/// Reports an error inside a module's content.
void rpqReportModuleError(const RpqNode* module);

/// The reader of one module's records, and its state while it reads.
class RpqModuleReader {
  public:
    RpqModuleReader(RpqModel& model, RpqNode* module, int& pictureCounter);

    /// Reads the module from its position: the number of clears met, plus 99999 at the end of the file; 0 when
    /// the reader cannot be put at the module.
    int read();
    /// The number that `read` adds at the end of the file.
    static constexpr int endOfFile = 99999;

    /// Formats the pending input lines into the current page.
    void flushInputTable();
    /// Ends the current list's block with a block-end line when it has more than `minLines` lines.
    void closeBlock(int minLines);
    /// A new page below the module at `level`, named `text`, started by its object line unless `code` is 0;
    /// it becomes the current page.
    RpqNode* newPage(const QString& text, unsigned flags, int code, int level);
    int workstation() const;

    RpqModel& model;
    RpqNode* module;
    RpqNode* page = nullptr;
    RpqLineList* list = nullptr;
    RpqLineList* inputList = nullptr;  ///< the "Input Data" page's list
    bool inputEcho = false;
    int introduction = 0;  ///< 0 none, 1 pending, 2 open, -1 conclusion pending, -2 conclusion open
    bool newPagePending = false;
    int level = 0;
    /// A module of pictures without a header of its own ends with its picture.
    bool endsAfterPicture = false;
    /// Set when the module's records ended in damage or where the file was cut, which was reported.
    bool damaged = false;

  private:
    /// Reads the record of `kind`; false when it was left for the caller to skip.
    bool readRecord(int kind);
    void readTextLine();
    void dropDoubleBreakAfterInputStart(bool message);
    void followInputEcho(int code);
    /// Moves an introduction or conclusion line on; true when it goes straight to its place.
    bool stepIntroduction(RpqLine& line);
    void openPendingPage(const RpqLine& line);
    void placeLine(RpqLine line);
    void placeInputEchoLine(RpqLine line);
    void placeTableLine(RpqLine line);
    void readCellDefinition();
    void readCellCategory();
    void readPendingInput();
    void readPicture();
    void readPictureContent(RpqNode* picture);
    void movePendingMessagesBeforePicture();
    void flushMessagesAfterPage();
    void finishMessages();
    void appendMessagesTo(RpqLineList* target);
    void clearTableState();
    RpqNode* newGeneratedPage(const QString& text, int code);
    void finishPages();
    void namePictures(const std::vector<RpqNode*>& pages);
    /// Takes a node that was read out of the tree, with its subtree, before anybody was told of it.
    void removeQuietly(RpqNode* node);

    std::vector<RpqLine> pendingMessages;
    std::unique_ptr<RpqLineList> pendingInput;
    std::shared_ptr<RpqCellRow> currentRow;
    std::shared_ptr<const RpqCellRow> lastRow;
    std::shared_ptr<RpqCellRow> rowSpans;
    /// The definition read last: its row and place there.
    RpqCellRow* currentCellRow = nullptr;
    std::size_t currentCellIndex = 0;
    RpqCellDef* currentCell() const;
    int category = 0;
    int table = 0;
    int lastCode = 0;
    int itemPosition = 0;
    int clears = 0;
    bool finished = false;
    int& pictureCounter;
};

/// Processes a run of control records ('o') in a module.
class RpqControlItems {
  public:
    explicit RpqControlItems(RpqModuleReader& reader) : reader_(reader) {}
    /// Reads control records while the next one is 'o'; the kind of the record after them.
    int run();

  private:
    void apply(const RpqRawItem& item, int position);
    void heading(const RpqRawItem& item);
    void caption(const RpqRawItem& item, int position);
    void link(const QString& text);
    /// The two error lines for a file that could not be included, on a new page named by the path when no
    /// page is open.
    void reportNotIncluded(const QString& path, const QString& message);
    void finishHeading();

    RpqModuleReader& reader_;
    QVector<RpqLine> block_;
    bool inHeadingRun_ = false;
    int captionPosition_ = 0;
};
