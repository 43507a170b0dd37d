#pragma once
// The report window: one report document beside its chapter trees, with the text pages and the graphic pages
// on a stack, and the report's print object. Its slots carry every command of the report browser.
//
// Commands: one set of actions, action groups, menus, combo boxes, the tool bar and the status widgets serves
// every report window of the process. They are the static members below, made by the first report window of
// a main window (or by the report dialog), and reach the current report window or document through the main
// window's multiplexer by class name ("PgrView", "PgrDoc"). The set lives while `actions` does; nothing may
// touch it while `actionsAvailable` is false.

#include <QPointer>
#include <functional>
#include <memory>

#include "qvx/qt/view.h"

class BaseView;
class JvxSplitter;
class JvxView;
class KOLT_Plugin;
class PgrDoc;
class PgrTL;
class PrintLayout;
class QStatusBar;
class QVX_QT_Action;
class QVX_QT_ActionGroup;
class QVX_QT_Collector;
class QVX_QT_Menu;
class QVX_QT_Multiplexer;
class QVX_QT_Painter;
class QVX_QT_PrintInfo;
class QVX_QT_Slider;
class QVX_QT_StackedWidget;
class QVX_QT_StatusLabel;
class QVX_QT_ToolBar;
class QVX_QT_ToolButton;
class QVX_QT4_ComboBox;
class QVX_T_PageLayout;
class QVX_T_QuorvexActions;
class RpqNode;
class RpqTree;
class SplitterView;
class TextPageView;
class SearchDlg;
class RpqView;
class TreeArea;
class ViewHost;

/// Start flags of the report windows: the host opens and closes files itself; the File menu holds only Open.
namespace StartFlag {
inline constexpr int hostOpensFiles = 0x1;
inline constexpr int openOnly = 0x4;
inline constexpr int dialog = 32;
inline constexpr int subWindow = 2;
}  // namespace StartFlag

/// View flags of the options: which page comes first and where the tree area shows.
namespace ViewFlag {
inline constexpr int textFirst = 0x1;
inline constexpr int treeOnText = 0x2;
inline constexpr int treeOnGraphic = 0x4;
inline constexpr int noProblemActivation = 0x200;
}  // namespace ViewFlag

/// The child id under which the main window's collector keeps the report windows' commands.
inline constexpr int reportChildId = 10;

class PgrView : public QVX_QT_View {
    Q_OBJECT

  public:
    /// Pages of the view stack.
    enum Page { textPage = 0, graphicPage = 1 };
    /// Makes the text splitter of a window; null leaves the text page empty.
    using TextSplitterMaker = std::function<SplitterView*(PgrDoc* document, QWidget* parent)>;

    PgrView(PgrDoc* document, TreeArea* treeArea, QWidget* parent, const char* name = nullptr);
    ~PgrView() override;

    /// How report windows make their text pages.
    static void setTextSplitterMaker(TextSplitterMaker maker);

    RpqTree* getTree() const { return currentTree_; }
    /// The page count of the active view.
    int maxPages() const;
    void toggleToJvxView();
    /// Shows the page the window chose at its start, with the state of the commands: for a window built
    /// before the command set existed.
    void showStartPage();
    void toggleToRpqView();

    PgrDoc* document() const { return document_; }
    PrintLayout* printObject() const { return print_; }
    TreeArea* treeArea() const { return treeArea_; }
    QVX_QT_StackedWidget* viewStack() const { return viewStack_; }
    JvxSplitter* graphicSplitter() const { return graphicSplitter_; }
    SplitterView* textSplitter() const { return textSplitter_; }
    RpqTree* resultTree() const { return resultTree_; }
    RpqTree* graphicTree() const { return graphicTree_; }
    TextPageView* currentTextView() const { return currentTextView_; }
    JvxView* currentGraphicView() const { return currentGraphicView_; }
    BaseView* activeView() const { return activeView_; }
    int shownPage() const;
    /// Brings the commands that every report window shares up to date with this window: the words of "Toggle to
    /// Graphic" and "Hide Contents", the animation's Start and Stop, the check marks of the display switches, what
    /// is enabled, and the page and zoom in the status bar. For the window that has just become the current one.
    void updateSharedCommands();

    void createActions(QVX_QT_MainWindow* mainWindow, int flags) override;
    bool addToMenu(QVX_QT_Menu* menu, int number, int flags) override;
    void emitAllSignals() override;
    bool preparePrint(QVX_QT_PrintInfo* info) override;
    bool paint(QVX_QT_Painter& painter, QVX_QT_PrintInfo* info) override;
    /// No print replaces a file the document keeps, also one that a link put under the name leads to.
    bool mayPrintInto(const QString& file) override;
    /// Gives the application's printer to the print object.
    void initPrinter();
    /// The print dialog for `host` (1 the window's print command, 5 the PDF export) and the print run.
    void doFilePrint(int host);
    /// Exports the text pages to a text file, without page breaks of the printer's; false for an empty name, and
    /// with a message for a file that is a report of the document.
    bool exportToTxt(const QString& name, bool primitives);
    /// Writes the lines of every page of `view` to the file; false when aborted or not written.
    bool exportText(TextPageView& view, const QString& name, bool primitives);

    static void createActionsStatic(QWidget* parent, QVX_QT_Multiplexer* multiplexer, QVX_QT_Collector* collector,
                                    QStatusBar* statusBar, int flags);
    static void createCombosStatic(QVX_QT_MainWindow* parent, QVX_QT_Multiplexer* multiplexer, int flags);
    static void createToolBarsStatic(QVX_QT_MainWindow* mainWindow, QVX_QT_Multiplexer* multiplexer,
                                     QVX_QT_Collector* collector, int flags);
    static bool addToMenuStatic(QVX_QT_Menu* menu, int number, int flags);
    static bool actionsAvailable() { return !actions.isNull(); }
    static bool statusAvailable() { return !actions.isNull(); }
    static bool toolBarsAvailable() { return !toolBar.isNull(); }
    /// Shows the commands of the text pages (true) or of the graphic pages.
    static void showRpqAndHideJvx(bool text);

    // The process-wide command set.
    inline static QVX_QT_Action* actionFileOpen = nullptr;
    inline static QVX_QT_Action* actionFileClose = nullptr;
    inline static QVX_QT_Action* actionFileSave = nullptr;
    inline static QVX_QT_Action* actionFileSaveAs = nullptr;
    inline static QVX_QT_Action* actionFileExport = nullptr;
    inline static QVX_QT_Action* actionPrintPdf = nullptr;
    inline static QVX_QT_Action* actionOpenTemplate = nullptr;
    inline static QVX_QT_Action* actionRunTemplate = nullptr;
    inline static QVX_QT_Action* actionSaveTemplate = nullptr;
    inline static QVX_QT_Action* actionZoomPageWidth = nullptr;
    inline static QVX_QT_Action* actionZoomPageHeight = nullptr;
    inline static QVX_QT_Action* actionZoom200 = nullptr;
    inline static QVX_QT_Action* actionZoom150 = nullptr;
    inline static QVX_QT_Action* actionZoom100 = nullptr;
    inline static QVX_QT_Action* actionZoom75 = nullptr;
    inline static QVX_QT_Action* actionZoom50 = nullptr;
    inline static QVX_QT_Action* actionZoom = nullptr;
    inline static QVX_QT_Action* actionZoomBack = nullptr;
    inline static QVX_QT_Action* actionZoomPage = nullptr;
    inline static QVX_QT_Action* actionToggleEcho = nullptr;
    inline static QVX_QT_Action* actionToggleErrors = nullptr;
    inline static QVX_QT_Action* actionToggleWarnings = nullptr;
    inline static QVX_QT_Action* actionToggleStatistics = nullptr;
    inline static QVX_QT_Action* actionToggleLegend = nullptr;
    inline static QVX_QT_Action* actionRotateLeft = nullptr;
    inline static QVX_QT_Action* actionRotateRight = nullptr;
    inline static QVX_QT_Action* actionNativePage = nullptr;
    inline static QVX_QT_Action* actionFramePage = nullptr;
    inline static QVX_QT_Action* actionZtvkPage = nullptr;
    inline static QVX_QT_Action* actionRefresh = nullptr;
    inline static QVX_QT_Action* actionLoadModul = nullptr;
    inline static QVX_QT_Action* actionViewContents = nullptr;
    inline static QVX_QT_Action* actionViewRegister = nullptr;
    inline static QVX_QT_Action* actionPrinterSetup = nullptr;
    inline static QVX_QT_Action* actionPageSetup = nullptr;
    inline static QVX_QT_Action* actionFilePrint = nullptr;
    inline static QVX_QT_Action* actionFilePreview = nullptr;
    inline static QVX_QT_Action* actionEditCaption = nullptr;
    inline static QVX_QT_Action* actionExcelCopy = nullptr;
    inline static QVX_QT_Action* actionEditCopy = nullptr;
    inline static QVX_QT_Action* actionEditPaste = nullptr;
    inline static QVX_QT_Action* actionGoto = nullptr;
    inline static QVX_QT_Action* actionUndoAllModifications = nullptr;
    inline static QVX_QT_Action* actionInsertContents = nullptr;
    inline static QVX_QT_Action* actionRemoveContents = nullptr;
    inline static QVX_QT_Action* actionInsertText = nullptr;
    inline static QVX_QT_Action* actionEditText = nullptr;
    inline static QVX_QT_Action* actionRemoveText = nullptr;
    inline static QVX_QT_Action* actionInsertGraphic = nullptr;
    inline static QVX_QT_Action* actionSaveGraphic = nullptr;
    inline static QVX_QT_Action* actionInsertLine = nullptr;
    inline static QVX_QT_Action* actionDeleteLine = nullptr;
    inline static QVX_QT_Action* actionDeletePageBreak = nullptr;
    inline static QVX_QT_Action* actionInsertPageBreak = nullptr;
    inline static QVX_QT_Action* actionDeletePageBreaks = nullptr;
    inline static QVX_QT_Action* actionDeleteAllPageBreaks = nullptr;
    inline static QVX_QT_Action* actionActivatePageBreaks = nullptr;
    inline static QVX_QT_Action* actionActivateAllPageBreaks = nullptr;
    inline static QVX_QT_Action* actionRemoveAllMarks = nullptr;
    inline static QVX_QT_Action* actionSelectModul = nullptr;
    inline static QVX_QT_Action* actionSelectCaption = nullptr;
    inline static QVX_QT_Action* actionSelectPage = nullptr;
    inline static QVX_QT_Action* actionSelectAll = nullptr;
    inline static QVX_QT_Action* actionSelectColumn = nullptr;
    inline static QVX_QT_Action* actionTreeActivateSelection = nullptr;
    inline static QVX_QT_Action* actionTreeDeactivateSelection = nullptr;
    inline static QVX_QT_Action* actionTreeActivateChapters = nullptr;
    inline static QVX_QT_Action* actionTreeDeactivateChapters = nullptr;
    inline static QVX_QT_Action* actionTreeActivateModule = nullptr;
    inline static QVX_QT_Action* actionTreeDeactivateModule = nullptr;
    inline static QVX_QT_Action* actionTreeActivateCaptions = nullptr;
    inline static QVX_QT_Action* actionTreeDeactivateCaptions = nullptr;
    inline static QVX_QT_Action* actionTreeActivateEcho = nullptr;
    inline static QVX_QT_Action* actionTreeDeactivateEcho = nullptr;
    inline static QVX_QT_Action* actionTreeActivatePictures = nullptr;
    inline static QVX_QT_Action* actionTreeDeactivatePictures = nullptr;
    inline static QVX_QT_Action* actionTreeActivateTexte = nullptr;
    inline static QVX_QT_Action* actionTreeDeactivateTexte = nullptr;
    inline static QVX_QT_Action* actionTreeActivateAll = nullptr;
    inline static QVX_QT_Action* actionTreeDeactivateAll = nullptr;
    inline static QVX_QT_Action* actionSplit = nullptr;
    inline static QVX_QT_Action* actionSplitHorizontal = nullptr;
    inline static QVX_QT_Action* actionSplitVertical = nullptr;
    inline static QVX_QT_Action* actionCloseSplitter = nullptr;
    inline static QVX_QT_Action* actionChmHelp = nullptr;
    inline static QVX_QT_Action* actionDumpFile = nullptr;
    inline static QVX_QT_Action* actionPgrFile = nullptr;
    inline static QVX_QT_Action* actionSearch = nullptr;
    inline static QVX_QT_Action* actionSearchDirection = nullptr;
    inline static QVX_QT_Action* actionSearchText = nullptr;
    inline static QVX_QT_Action* actionSearchErrors = nullptr;
    inline static QVX_QT_Action* actionSearchWarnings = nullptr;
    inline static QVX_QT_Action* actionFirstPicture = nullptr;
    inline static QVX_QT_Action* actionPrevPicture = nullptr;
    inline static QVX_QT_Action* actionNextPicture = nullptr;
    inline static QVX_QT_Action* actionLastPicture = nullptr;
    inline static QVX_QT_Action* actionAnimationStart = nullptr;
    inline static QVX_QT_Action* actionAnimationStop = nullptr;
    inline static QVX_QT_Action* actionAnimationSelection = nullptr;
    inline static QVX_QT_Action* actionAnimationSettings = nullptr;
    inline static QVX_QT_ActionGroup* actionGroupRpq = nullptr;
    inline static QVX_QT_ActionGroup* actionGroupZoom = nullptr;
    inline static QVX_QT_ActionGroup* actionGroupSearch = nullptr;
    inline static QVX_QT_ActionGroup* actionGroupPage = nullptr;
    inline static QVX_QT_ActionGroup* actionGroupBrowse = nullptr;
    inline static QVX_QT_Menu* menuTreeActivate = nullptr;
    inline static QVX_QT_Menu* menuTreeDeactivate = nullptr;
    inline static QVX_QT_Menu* menuSelect = nullptr;
    inline static QVX_QT_Menu* menuPage = nullptr;
    inline static QVX_QT_Menu* menuZoom = nullptr;
    inline static QVX_QT_Menu* menuSpezial = nullptr;
    inline static QVX_QT4_ComboBox* boxSuchen = nullptr;
    inline static QVX_QT4_ComboBox* boxPictures = nullptr;
    inline static QVX_QT_ToolButton* zoomMinus = nullptr;
    inline static QVX_QT_ToolButton* zoomPlus = nullptr;
    inline static QVX_QT_Slider* zoomSlider = nullptr;
    inline static QVX_QT_StatusLabel* zoomStatus = nullptr;
    inline static QVX_QT_StatusLabel* pageStatus = nullptr;
    inline static QVX_QT_StatusLabel* pictStatus = nullptr;
    inline static QVX_QT_StatusLabel* formatStatus = nullptr;
    inline static bool searchBackward = false;
    inline static QPointer<SearchDlg> searchDlg;
    inline static QPointer<QVX_T_QuorvexActions> actions;
    inline static QPointer<QVX_QT_ToolBar> toolBar;
    inline static KOLT_Plugin* koltPlugin = nullptr;

  signals:
    void signalModified();

  public slots:
    virtual void slotUpdateGUI();
    void slotPrepareActions();
    void slotActivated(TextPageView* view);
    void slotActivated(JvxView* view);
    void slotTreeClicked(RpqNode* node);
    void slotTreeChanged(RpqNode* node, RpqNode* previous);
    void slotModelChanged(RpqNode* module);
    void slotToggleTree(int kind);
    void slotToggleContents();
    void slotToggleRegister();
    void slotShowPgrFile();
    void slotViewZoomPlus();
    void slotViewZoomMinus();
    void slotViewZoom(int zoom);
    void slotZoomStatus();
    void slotGotoPage();
    void slotSetPicture(int index);
    void slotFirstPicture();
    void slotPrevPicture();
    void slotNextPicture();
    void slotLastPicture();
    void slotAnimationStart();
    void slotAnimationStop();
    void slotAnimationSelection();
    void slotAnimationSettings();
    void slotToggleEcho();
    void slotToggleErrors();
    void slotToggleWarnings();
    void slotToggleStatistics();
    void slotToggleLegend();
    void slotZoomStart();
    void slotZoomBack();
    void slotZoomPage();
    void slotRotateLeft();
    void slotRotateRight();
    void slotPageStyle();
    void slotSplit();
    void slotSplitHorizontal();
    void slotSplitVertical();
    void slotCloseSplitter();
    void slotChmHelp();
    void slotUpdateViews();
    void slotInitTree(PgrTL* list);
    void slotSaveToPgr(PgrTL* list);
    void slotLoadModul();
    void slotRefreshRpq(const QString& file, PgrTL* list);
    void slotModelAboutToBeReset();
    void slotModelReset();
    void slotResetProxy();
    void slotPageLayoutDataChanged();
    void slotReloadPageLayout() override;
    void slotFontChanged() override;
    void slotOptionsChanged();
    void slotFilePrint();
    void slotFilePreview();
    void slotPrintPdf();
    void slotFileExport();
    void slotSearch();
    void slotSearchDirection();
    void slotSearchText(int index);
    void slotSearchText();
    void slotSearchErrors();
    void slotSearchWarnings();
    void slotInsertLine();
    void slotInsertPageBreak();
    void slotDeleteLine();
    void slotDeletePageBreaks();
    void slotDeleteAllPageBreaks();
    void slotActivatePageBreaks();
    void slotActivateAllPageBreaks();
    void slotRemoveAllMarks();
    void slotUndoAllModifications();
    void slotInsertContents();
    void slotRemoveContents();
    void slotEditPaste();
    void slotEditCaption();
    void slotInsertText();
    void slotEditText();
    void slotRemoveText();
    void slotInsertGraphic();
    void slotSaveGraphic();
    void slotEditCopy();
    void slotExcelCopy();
    void slotSelectModul();
    void slotSelectCaption();
    void slotSelectPage();
    void slotSelectAll();
    void slotSelectColumn();
    /// Switches tree entries on or off by the kind that the sending action names.
    void slotTreeActivate();

  private:
    /// Names in the shared toggle command the page that it shows instead of `shown`.
    static void nameToggleCommand(int shown);
    /// Asks for the page to go to in the go-to dialog; false on Cancel.
    bool askPage(const QString& label, int last, int& value);
    void buildTrees();
    void buildViewStack();
    void connectViews();
    void chooseStartPage();
    void connectModel();
    QList<TextPageView*> visibleTextViews() const;
    /// Lays out every visible text view anew, the current one last.
    void relayoutTextViews();
    /// Re-formats `from` (its module) to `to` (its module; to the end when null, all when `from` is null) in
    /// the current text view and shows `from`; the other text views follow.
    void formatAndShowInTextViews(RpqNode* from, RpqNode* to);
    void toggleDisplayFlag(int bit);
    /// Fills the shared picture list with this window's pictures and marks the one shown.
    void showOwnPictureList();
    /// The text view a search or an edit works on; null without one, or, with `frontOnly`, while the text
    /// page is not in front.
    RpqView* searchedView(bool frontOnly) const;
    /// The chapter tree whose entries the entry commands change; null unless the text page is in front.
    RpqTree* entryTree() const;
    /// Puts `text` at the top of the search history and makes it current.
    static void remember(const QString& text);
    void searchMessages(bool errors);
    /// Puts the selected text of the text view on the clipboard, plain or for a spreadsheet.
    void copySelection(bool spreadsheet);
    void setInputDataActive(bool active);
    void rotateSelected(int delta);
    void rotateGraphicPictures(int delta);
    void rotateTextPictures(int delta);
    BaseView* shownView() const;
    /// The view the print driver prints: the active one.
    BaseView* printedView() const;
    void exportTextPages();
    void exportPicturePages();
    void showMessage(const QString& text);
    void initFixedFont();
    void routeModified(QVX_QT_MainWindow* mainWindow);
    /// Takes the print object's layout as the window's, quietly.
    void takePrintLayout();

    PgrDoc* document_;
    PrintLayout* print_ = nullptr;
    TreeArea* treeArea_;
    QVX_QT_StackedWidget* viewStack_ = nullptr;
    JvxSplitter* graphicSplitter_ = nullptr;
    SplitterView* textSplitter_ = nullptr;
    RpqTree* resultTree_ = nullptr;
    RpqTree* graphicTree_ = nullptr;
    RpqTree* currentTree_ = nullptr;
    TextPageView* currentTextView_ = nullptr;
    JvxView* currentGraphicView_ = nullptr;
    BaseView* activeView_ = nullptr;
    std::unique_ptr<ViewHost> host_;
    /// The page layout the window shows and edits; the print object takes copies of it, as it replaces its own
    /// on every update.
    std::unique_ptr<QVX_T_PageLayout> pageLayout_;
};
