#include "project/select_database_dialog.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <memory>

#include "qvx/project/project_db.h"

namespace {

/// Room beside the widest text of a column, in pixels.
constexpr int columnMargin = 15;
/// The widest the list is made to show all of its columns, in pixels.
constexpr int widestList = 1000;
const std::array<const char*, 4> captions = {"Dateiname", "Projektnummer", "Projekbezeichnung", "Bauherr"};

/// The number, description and owner of the project head of the database at `path`; empty texts when it cannot
/// be opened or holds no head.
std::array<QString, 3> projectHead(const QString& path) {
    const std::unique_ptr<QVX_CProjectDB> database(QVX_CProjectDB::createProjectDB());
    QVX_CProjectData head;
    if (!database || !database->Open(path) || !database->getProjectData(head)) return {};
    return {head.getNumber(), head.getDescription(), head.getOwner()};
}

}  // namespace

CSelMdbDlg::CSelMdbDlg(QWidget* parent) : QVX_QT_Dialog(parent, "kolt_select_database", true) {
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("ctl_1049"));
    list_->setRootIsDecorated(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setColumnCount(static_cast<int>(captions.size()));
    QStringList headers;
    for (const char* caption : captions) headers << QString::fromUtf8(caption);
    list_->setHeaderLabels(headers);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &CSelMdbDlg::OnOK);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ctl_1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("ctl_2"));
    connect(ok, &QPushButton::clicked, this, &CSelMdbDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);
}

int CSelMdbDlg::exec() {
    OnInitDialog();
    return QVX_QT_Dialog::exec();
}

int CSelMdbDlg::OnInitDialog() {
    list_->clear();
    const QFontMetrics metrics(list_->font());
    std::array<int, captions.size()> widths{};
    for (std::size_t column = 0; column < captions.size(); ++column)
        widths[column] = metrics.horizontalAdvance(QString::fromUtf8(captions[column]));
    for (const QString& candidate : m_aCandidates) {
        auto* row = new QTreeWidgetItem(list_);
        const std::array<QString, 3> head = projectHead(candidate);
        const std::array<QString, 4> texts = {candidate, head[0], head[1], head[2]};
        for (std::size_t column = 0; column < texts.size(); ++column) {
            row->setText(static_cast<int>(column), texts[column]);
            widths[column] = std::max(widths[column], metrics.horizontalAdvance(texts[column]));
        }
    }
    int total = 0;
    for (std::size_t column = 0; column < widths.size(); ++column) {
        list_->setColumnWidth(static_cast<int>(column), widths[column] + columnMargin);
        total += widths[column] + columnMargin;
    }
    // Wide enough to show every column, as far as a screen allows.
    list_->setMinimumWidth(std::min(total + 2 * list_->frameWidth(), widestList));
    if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
    return 1;
}

void CSelMdbDlg::OnOK() {
    if (const QTreeWidgetItem* selected = list_->currentItem(); selected && selected->isSelected())
        m_strChosen = selected->text(0);
    // The CAD program is told of the choice only where its module runs in the same process, never here.
    if (m_strChosen.isEmpty()) return;
    accept();
}
