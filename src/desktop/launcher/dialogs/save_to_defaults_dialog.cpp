#include <qvx/t/save_dialog.h>

#include <qvx/qt/button_row.h>
#include <qvx/qt/message_box.h>
#include <qvx/qt/tree_widget.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The tree shows between two and five rows.
constexpr int fewest_rows = 2;
constexpr int most_rows = 5;

}  // namespace

SaveToQuorvexDefDialog::SaveToQuorvexDefDialog(int mode, QWidget* parent, const char* name)
    : QVX_QT_Dialog(parent, name ? name : "save_dlg"),
      files_(new QuorvexDefWidget(mode, this, nullptr)),
      notice_top_(new QLabel(tr("To make sure settings are active, requires to remove identical"), this)),
      notice_bottom_(new QLabel(tr("settings in top level arranged \"quorvex.def\".  "), this)),
      remove_box_(new QCheckBox(tr("Remove identical settings automatically ?"), this)) {
    setCaption(tr("Save Settings"));
    files_->hide();
    remove_box_->setObjectName(QStringLiteral("check_auto"));
    remove_box_->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(files_->tree());
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    grid->addWidget(notice_top_, 0, 0, 1, 2);
    grid->addWidget(notice_bottom_, 1, 0);
    grid->addWidget(remove_box_, 1, 1);
    auto* buttons = new QVX_QT_Ok(this, QVX_QT_Ok::ok | QVX_QT_Ok::cancel, "ok_cancel");
    buttons->setObjectName(QStringLiteral("ok_cancel"));
    grid->addWidget(buttons, 0, 2, 2, 1);
    for (QWidget* hidden : std::initializer_list<QWidget*>{notice_top_, notice_bottom_, remove_box_}) hidden->hide();
    connect(buttons->cmdOk(), &QPushButton::clicked, this, &SaveToQuorvexDefDialog::slotOk);
    connect(buttons->cmdCancel(), &QPushButton::clicked, this, &QDialog::reject);
    // Every change of a check state, by a click or by Space, and a deletion, which clears a file's check.
    connect(files_->tree(), &QTreeWidget::itemChanged, this, &SaveToQuorvexDefDialog::slotItemClicked);
    fitList();
}

SaveToQuorvexDefDialog::~SaveToQuorvexDefDialog() = default;

// Every column whole and two to five rows; more rows scroll.
void SaveToQuorvexDefDialog::fitList() {
    QTreeWidget* tree = files_->tree();
    ensurePolished();  // the sizes of the style and font it is shown with
    const int count = tree->topLevelItemCount();
    const int row = count > 0 ? tree->visualItemRect(tree->topLevelItem(0)).height() : 0;
    const int rows = std::clamp(count, fewest_rows, most_rows);
    const int frame = 2 * tree->frameWidth();
    // Room for the vertical scroll bar in any case: one shown while the tree is still being laid out would
    // otherwise call for a horizontal one, and the two keep each other.
    const int scroll_bar = tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree);
    tree->setMinimumSize(tree->header()->length() + frame + scroll_bar,
                         tree->header()->sizeHint().height() + row * rows + frame);
}

void SaveToQuorvexDefDialog::slotItemClicked(QTreeWidgetItem*, int) {
    QTreeWidget* tree = files_->tree();
    int existing_in_front = 0;
    bool offer = false;
    for (int index = 0; index < tree->topLevelItemCount(); ++index) {
        const QTreeWidgetItem* item = tree->topLevelItem(index);
        if (item->checkState(0) == Qt::Checked) {
            offer = existing_in_front > 0;
            break;
        }
        if (!item->text(1).isEmpty()) ++existing_in_front;
    }
    for (QWidget* notice : std::initializer_list<QWidget*>{notice_top_, notice_bottom_, remove_box_}) notice->setVisible(offer);
}

void SaveToQuorvexDefDialog::slotOk() {
    remove_identical_ = !remove_box_->isHidden() && remove_box_->isChecked();
    QStringList chosen;
    QTreeWidget* tree = files_->tree();
    for (int index = 0; index < tree->topLevelItemCount(); ++index)
        if (tree->topLevelItem(index)->checkState(0) == Qt::Checked)
            chosen << QuorvexDefWidget::fileOf(tree->topLevelItem(index));
    if (chosen.isEmpty()) {
        QVX_QT_MessageBox::information(this, tr("Info"), tr("No file selected!"), QMessageBox::Ok);
        return;
    }
    result_files_ = chosen.join(QLatin1Char(';'));
    accept();
}

// The dialog's own hint with the list at its minimum size (every column, two to five rows) in place of the
// default size a tree asks for.
QSize SaveToQuorvexDefDialog::sizeHint() const {
    const QTreeWidget* tree = files_->tree();
    return QVX_QT_Dialog::sizeHint() - tree->sizeHint().expandedTo(tree->minimumSize()) + tree->minimumSize();
}

bool qvx_t_saveDialog(QWidget* parent, int mode, QString& files, bool& removeIdentical, int x, int y) {
    auto* dialog = new SaveToQuorvexDefDialog(mode, parent, nullptr);
    dialog->move(x, y);
    const QSize wanted = dialog->sizeHint();
    dialog->resize(parent ? std::max(parent->width(), wanted.width()) : wanted.width(), wanted.height());
    const auto chosen = [&files, &removeIdentical](SaveToQuorvexDefDialog& shown, int result) {
        if (result != QDialog::Accepted) return false;
        files = shown.resultFiles();
        removeIdentical = shown.removeIdentical();
        return true;
    };
    return qvx::qt::runModal(dialog, chosen, false);
}

bool qvx_t_saveDialog(QWidget* parent, QString& files, bool& removeIdentical, int x, int y) {
    return qvx_t_saveDialog(parent, 0, files, removeIdentical, x, y);
}
