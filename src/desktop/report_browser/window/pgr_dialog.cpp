// The report dialog: one report on its own, with its own multiplexer and collector, a row of tool buttons,
// a status bar and OK/Cancel.

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "command_set.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/pgr_view.h"
#include "pgrview/pgr_window.h"
#include "qvx/qt/action.h"
#include "qvx/qt/button_row.h"
#include "qvx/qt/collector.h"
#include "qvx/qt/combo_box.h"
#include "qvx/qt/main_window.h"
#include "qvx/qt/mdi_sub_window.h"
#include "qvx/qt/multiplexer.h"
#include "qvx/qt/status_bar.h"
#include "qvx/qt/tool_button.h"
#include "qvx/t/actions.h"

namespace {

using V = PgrView;

constexpr int okCancel = 3;
constexpr int separatorHeight = 18;
constexpr int defaultWidth = 600;
constexpr int defaultHeight = 500;

QFrame* line(QWidget* parent, QFrame::Shape shape) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(shape);
    frame->setFrameShadow(QFrame::Sunken);
    if (shape == QFrame::VLine)
        frame->setFixedHeight(separatorHeight);
    return frame;
}

/// The tool row: null entries are separators.
void addButtons(QWidget* dialog, QHBoxLayout* row, std::initializer_list<QAction*> actions) {
    for (QAction* action : actions) {
        if (!action) {
            row->addWidget(line(dialog, QFrame::VLine));
            continue;
        }
        auto* button = new QVX_QT_ToolButton(dialog, nullptr);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        row->addWidget(button);
    }
}

void routeToDocument(QVX_QT_Multiplexer* multiplexer, QAction* action, const char* slot) {
    if (action)
        multiplexer->connect(action, SIGNAL(triggered()), slot, PgrDoc::staticMetaObject.className());
}

}  // namespace

PgrDialog::PgrDialog(const QString& fileName, QWidget* parent, const char* name) : QVX_QT_Dialog(parent, name) {
    pgrInit.initPrinter(false);
    // Only the dialog that read the options gives them back: another holder's initialisation stays.
    initialized_ = !pgrInit.isInitialized();
    pgrInit.initialize(StartFlag::dialog, nullptr);
    setCaption(tr("Report Browser - ") + fileName);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(line(this, QFrame::HLine));
    auto* toolRow = new QHBoxLayout;
    toolRow->setSpacing(0);
    layout->addLayout(toolRow);
    layout->addWidget(line(this, QFrame::HLine));
    auto document = std::make_unique<PgrDoc>(nullptr, nullptr, nullptr);
    if (!document->openDocument(fileName))
        return;
    document_ = std::move(document);
    auto* splitter = new PgrSplitter(document_.get(), this, "modul_splitter");
    window_ = splitter->reportWindow();
    layout->addWidget(splitter, 1);
    multiplexer_ = std::make_unique<QVX_QT_Multiplexer>();
    collector_ = std::make_unique<QVX_QT_Collector>();
    auto* statusRow = new QHBoxLayout;
    statusRow->addStretch();
    statusBar_ = new QVX_QT_StatusBar(this, nullptr);
    statusRow->addWidget(statusBar_);
    layout->addLayout(statusRow);
    V::createActionsStatic(this, multiplexer_.get(), collector_.get(), statusBar_, StartFlag::dialog);
    V::createCombosStatic(nullptr, multiplexer_.get(), StartFlag::dialog);
    // Boxes made for the dialog are its own: the search box joins its tool row, the picture list stays hidden.
    if (V::boxPictures && !V::boxPictures->parentWidget()) {
        V::boxPictures->setParent(this);
        V::boxPictures->hide();
    }
    fillToolRow(toolRow);
    auto* buttons = new QVX_QT_Ok(this, okCancel, "ok_cancel");
    connect(buttons->cmdOk(), &QPushButton::clicked, this, &PgrDialog::slotOk);
    connect(buttons->cmdCancel(), &QPushButton::clicked, this, &PgrDialog::slotCancel);
    layout->addWidget(buttons);
    document_->setModified(false);
    setCurrentObjects(multiplexer_.get());
    borrowSharedCommands();
    // The page the window chose: a report without pictures stays on its text pages whatever the flags say.
    window_->showStartPage();
    restoreGeometry(defaultWidth, defaultHeight);
}

PgrDialog::~PgrDialog() {
    giveBackSharedCommands();
    if (initialized_)
        pgrInit.terminate();
    // The report window and the trees use the document to the end.
    if (window_)
        delete window_->parentWidget();
    document_.reset();
    multiplexer_.reset();
    collector_.reset();
}

void PgrDialog::fillToolRow(QHBoxLayout* row) {
    row->addSpacing(2);
    addButtons(this, row,
               {V::actionRunTemplate, V::actionSaveTemplate, nullptr, V::actionFilePrint, V::actionPrintPdf,
                V::actionFilePreview, nullptr, V::actionEditCopy, V::actionExcelCopy, V::actionEditPaste, nullptr,
                V::actionViewContents, nullptr, V::actionSearch, nullptr});
    // The search box of a main window's command set stays in that window.
    if (V::boxSuchen && !V::boxSuchen->parentWidget())
        row->addWidget(V::boxSuchen);
    addButtons(this, row,
               {V::actionSearchDirection, V::actionSearchText, V::actionSearchErrors, V::actionSearchWarnings, nullptr,
                V::actionToggleEcho, V::actionToggleErrors, V::actionToggleWarnings, V::actionToggleStatistics, nullptr,
                V::actionZoomPageWidth, V::actionZoomPageHeight, nullptr, V::actionZoom, V::actionZoomBack,
                V::actionZoomPage, nullptr, V::actionRotateLeft, V::actionRotateRight});
    QAction* calculate = V::actions->newAction(114, 1);
    QAction* editor = V::actions->newAction(103, 1);
    routeToDocument(multiplexer_.get(), calculate, SLOT(slotQuorvexHLV()));
    routeToDocument(multiplexer_.get(), editor, SLOT(slotQuorvexNotaro()));
    addButtons(this, row, {calculate, editor});
    row->addStretch();
}

void PgrDialog::setCurrentObjects(QVX_QT_Multiplexer* multiplexer) {
    multiplexer->setCurrentObject(document_.get());
    multiplexer->setCurrentObject(window_);
    multiplexer->setCurrentObject(this);
    if (window_)
        window_->updateSharedCommands();
}

void PgrDialog::borrowSharedCommands() {
    QVX_QT_Multiplexer* shared = commandMultiplexer();
    if (!shared || shared == multiplexer_.get())
        return;
    // The command set belongs to a main window: while the dialog is open its commands act on this report.
    setCurrentObjects(shared);
    borrowed_ = true;
}

void PgrDialog::giveBackSharedCommands() {
    QVX_QT_Multiplexer* shared = commandMultiplexer();
    if (!borrowed_ || !shared)
        return;
    shared->disconnectAll();
    auto* mainWindow = V::actionsAvailable() ? qobject_cast<QVX_QT_MainWindow*>(V::actions->parent()) : nullptr;
    QVX_QT_MdiSubWindow* current = mainWindow ? mainWindow->getActiveSubWindow() : nullptr;
    if (current)
        current->setCurrentObjects(shared);
}

void PgrDialog::slotOk() {
    if (document_ && !document_->canCloseFrame())
        return;
    accept();
}

void PgrDialog::slotCancel() {
    reject();
}
