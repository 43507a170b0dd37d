/*
 * Lays out the side panel for the report tree, a heading with a hide button above a tab widget,
 * and keeps the shared command for showing or hiding it in step with its state.
 */
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "pgrview/pgr_view.h"
#include "pgrview/rpq_tree.h"
#include "qvx/qt/action.h"
#include "qvx/qt/pictures.h"
#include "qvx/qt/tab_widget.h"
#include "qvx/qt/tool_button.h"

namespace {
constexpr int iconSize = 16;
constexpr int closeIcon = 1204;
constexpr int hideContentsIcon = 2710;
constexpr int showContentsIcon = 2709;
}  // namespace

TreeArea::TreeArea(PgrDoc* document, QWidget* parent, const char* name) : QWidget(parent), document_(document) {
    setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    head->addSpacing(4);
    head->addWidget(new QLabel(tr("Contents"), this));
    head->addStretch();
    auto* hide = new QVX_QT_ToolButton(this, "button_hide");
    hide->setIcon(qvx_qt_icon(closeIcon, iconSize));
    hide->setAutoRaise(true);
    connect(hide, &QToolButton::clicked, this, &QWidget::hide);
    head->addWidget(hide);
    layout->addLayout(head);
    tabs_ = new QVX_QT_TabWidget(this, "tree_tabs");
    layout->addWidget(tabs_);
}

TreeArea::~TreeArea() = default;

// QWidget's show() and hide() both go through setVisible, so the command is updated for the hide
// button in the heading as well as for any other caller.
void TreeArea::setVisible(bool visible) {
    QWidget::setVisible(visible);
    updateContentsCommand();
}

void TreeArea::updateContentsCommand() const {
    if (!PgrView::actionsAvailable())
        return;
    // isHidden() tells whether the panel itself was hidden. isVisible() would also be false while
    // a parent window is not yet on screen, and the command would then wrongly offer to show the
    // contents.
    const bool shown = !isHidden();
    PgrView::actionViewContents->setIcon(QIcon(qvx_qt_pixmap(shown ? hideContentsIcon : showContentsIcon, iconSize)));
    PgrView::actionViewContents->setText(shown ? PgrView::tr("Hide &Contents") : PgrView::tr("Show &Contents"));
}
