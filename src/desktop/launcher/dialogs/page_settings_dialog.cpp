#include "dialogs/page_settings_dialog.h"

#include <qvx/t/defaults_file.h>
#include <qvx/t/page_layout.h>
#include <qvx/t/save_dialog.h>
#include <qvx/t/string.h>

#include <qvx/qt/button_row.h>
#include <qvx/qt/date_notification.h>
#include <qvx/qt/page_numbering.h>
#include <qvx/qt/print_margins.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvx::t {

namespace {

// The frame kinds in the order of the choice, by their numbers.
struct FrameKind {
    int flag;
    const char* text;
};

constexpr FrameKind frame_kinds[] = {
    {0, QT_TRANSLATE_NOOP("qvx::t::PageSettingsDialog", "No frame")},
    {1, QT_TRANSLATE_NOOP("qvx::t::PageSettingsDialog", "Frame")},
    {3, QT_TRANSLATE_NOOP("qvx::t::PageSettingsDialog", "Frame, second kind")},
    {2, QT_TRANSLATE_NOOP("qvx::t::PageSettingsDialog", "ZTV-K frame")},
    {4, QT_TRANSLATE_NOOP("qvx::t::PageSettingsDialog", "ZTV-ING frame")},
};

}  // namespace

struct PageSettingsDialog::Impl {
    QVX_T_PageLayout* layout = nullptr;
    QVX_QT_PrintMargins* margins = nullptr;
    QComboBox* frame = nullptr;
    QCheckBox* show_foot = nullptr;
    QLineEdit* foot = nullptr;
    QCheckBox* show_logo = nullptr;
    QLineEdit* logo = nullptr;
};

PageSettingsDialog::PageSettingsDialog(QVX_T_PageLayout& layout, const QString& document, QWidget* parent,
                                       const char* name)
    : QVX_QT_Dialog(parent, name ? name : "pagesettings_dialog"), impl_(std::make_unique<Impl>()) {
    impl_->layout = &layout;
    const QString shown = QFileInfo(document).fileName();
    setCaption(shown.isEmpty() ? tr("Page Setup") : tr("Page Setup") + QStringLiteral(" - ") + shown);
    auto* column = new QVBoxLayout(this);

    impl_->margins = new QVX_QT_PrintMargins(this, "print_margins");
    impl_->margins->setMargins(layout.getLeftMargin(), layout.getRightMargin(), layout.getTopMargin(),
                               layout.getBottomMargin());
    column->addWidget(impl_->margins);

    auto* page = new QGroupBox(tr("Page"), this);
    page->setObjectName(QStringLiteral("box_page"));
    auto* form = new QFormLayout(page);
    impl_->frame = new QComboBox(page);
    impl_->frame->setObjectName(QStringLiteral("box_frame"));
    for (const FrameKind& kind : frame_kinds) {
        impl_->frame->addItem(tr(kind.text), kind.flag);
    }
    // A stored frame of no kind listed (one that leaves no space) is offered as it is, so that OK keeps it.
    const int stored_frame = layout.getFrameFlag();
    if (impl_->frame->findData(stored_frame) < 0) {
        impl_->frame->addItem(tr("Other frame (%1)").arg(stored_frame), stored_frame);
    }
    impl_->frame->setCurrentIndex(impl_->frame->findData(stored_frame));
    form->addRow(tr("Frame:"), impl_->frame);
    impl_->show_foot = new QCheckBox(tr("Foot line:"), page);
    impl_->show_foot->setObjectName(QStringLiteral("check_foot"));
    impl_->show_foot->setChecked(layout.showFussZeile());
    impl_->foot = new QLineEdit(layout.getFussZeile(), page);
    impl_->foot->setObjectName(QStringLiteral("edit_foot"));
    form->addRow(impl_->show_foot, impl_->foot);
    impl_->show_logo = new QCheckBox(tr("Logo:"), page);
    impl_->show_logo->setObjectName(QStringLiteral("check_logo"));
    impl_->show_logo->setChecked(layout.showLogo());
    impl_->logo = new QLineEdit(layout.getLogoFile(), page);
    impl_->logo->setObjectName(QStringLiteral("edit_logo"));
    form->addRow(impl_->show_logo, impl_->logo);
    column->addWidget(page);

    auto* numbering = new QVX_QT_PageNumbering(this, "page_numbering");
    numbering->setPageLayout(&layout);
    numbering->setEnabled(true);
    numbering->setDralixPAGEVisible(false);
    column->addWidget(numbering);
    auto* date = new QVX_QT_DateNotification(this, "date_notification");
    date->setPageLayout(&layout);
    date->setEnabled(true);
    column->addWidget(date);

    auto* buttons = new QVX_QT_Ok(this, QVX_QT_Ok::ok | QVX_QT_Ok::cancel, "button_ok");
    column->addWidget(buttons);
    connect(buttons->cmdOk(), &QPushButton::clicked, this, &PageSettingsDialog::slotOk);
    connect(buttons->cmdCancel(), &QPushButton::clicked, this, &QDialog::reject);
}

PageSettingsDialog::~PageSettingsDialog() = default;

void PageSettingsDialog::slotOk() {
    QVX_T_PageLayout& layout = *impl_->layout;
    layout.setMargins(impl_->margins->leftMargin(), impl_->margins->rightMargin(), impl_->margins->topMargin(),
                      impl_->margins->bottomMargin());
    layout.setFrameFlag(impl_->frame->currentData().toInt());
    const auto with_switch = [](bool shown, const QString& text) {
        return (shown ? QStringLiteral("1,") : QStringLiteral("0,")) + text;
    };
    layout.setFussZeile(with_switch(impl_->show_foot->isChecked(), impl_->foot->text()));
    layout.setLogoFile(with_switch(impl_->show_logo->isChecked(), impl_->logo->text()));
    impl_->margins->setToOk(true);
    accept();
}

}  // namespace qvx::t

namespace {

// The defaults files as they stand now, not as this program read them earlier: another program may have stored its
// own settings in them since, which the dialog shows and the save dialog lists.
void readDefaultsAfresh() {
    CloseQuorvexDef();
    OpenQuorvexDef(QVX_T_String());
}

}  // namespace

bool QVX_T_PageLayout::pageSettingsDialog(const QString& document, QWidget* parent, const char* name) {
    QVX_T_PageLayout layout;
    readDefaultsAfresh();
    layout.readFromQuorvexDef(QVX_T_String());
    // The choice of files shows over the page settings, which stay until it is answered; either may go with the
    // window under them, which another handler may delete while they show, and then nothing is stored.
    const auto choose_files = [&layout](qvx::t::PageSettingsDialog& dialog, int result) {
        if (result != QDialog::Accepted) return false;
        readDefaultsAfresh();
        QString files;
        bool remove_identical = false;
        if (!qvx_t_saveDialog(&dialog, QVX_T_CheckProjectFile, files, remove_identical, dialog.x(), dialog.y()))
            return false;
        // Again, as the choice of files may have been open for a while.
        readDefaultsAfresh();
        return layout.writeToQuorvexDef(QVX_T_String(), QVX_T_String(files), remove_identical);
    };
    return qvx::qt::runModal(new qvx::t::PageSettingsDialog(layout, document, parent, name), choose_files, false);
}
