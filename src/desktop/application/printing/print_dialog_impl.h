#pragma once
// What the print dialog's files share: the widgets it is built of and the state of one dialog.

#include <qvx/qt/button_row.h>
#include <qvx/qt/check_box.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/page_preview.h>
#include <qvx/qt/print_dialog.h>
#include <qvx/qt/push_button.h>

#include <QDir>
#include <QList>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>
#include <optional>
#include <vector>

class QGridLayout;
class QVX_QT_AdvancedSlider;
class QVX_QT_DateNotification;
class QVX_QT_GroupBox;
class QVX_QT_InfoText;
class QVX_QT_Label;
class QVX_QT_PageNumbering;
class QVX_QT_RadioButton;
class QVX_QT_SpinBox;
class QVX_QT_StackedWidget;
class QVX_QT4_ComboBox;

namespace qvx::qt {

/// Pages `first` to `last` of a document, as it numbers them.
struct PageRange {
    int first = 0;
    int last = 0;
};

}  // namespace qvx::qt

struct QVX_QT_PrintDialog::Impl {
    QList<QPrinterInfo> printers;
    QVX_QT_Printer* printer = nullptr;
    QVX_QT_PageLayout* layout = nullptr;
    int flags = 0;

    QGridLayout* grid = nullptr;
    QVX_QT_GroupBox* printer_box = nullptr;
    QVX_QT4_ComboBox* printer_names = nullptr;
    QVX_QT_PushButton* properties = nullptr;
    QVX_QT_Label* status = nullptr;
    QVX_QT_Label* type = nullptr;
    QVX_QT_RadioButton* direct = nullptr;
    QVX_QT_RadioButton* pdf = nullptr;
    QVX_QT_GroupBox* range_box = nullptr;
    QVX_QT_RadioButton* all = nullptr;
    QVX_QT_RadioButton* selection = nullptr;
    QVX_QT_RadioButton* current = nullptr;
    QVX_QT_AdvancedSlider* current_slider = nullptr;
    QVX_QT_RadioButton* pages = nullptr;
    FromToEdit* from = nullptr;
    FromToEdit* to = nullptr;
    QVX_QT_GroupBox* copies_box = nullptr;
    QVX_QT_SpinBox* copies = nullptr;
    QVX_QT_StackedWidget* order_pictures = nullptr;
    QVX_QT_CheckBox* order = nullptr;
    QVX_QT_GroupBox* adaptation_box = nullptr;
    QVX_QT_Label* pages_per_sheet_label = nullptr;
    QVX_QT4_ComboBox* pages_per_sheet = nullptr;
    QVX_QT_CheckBox* black_white = nullptr;
    QVX_QT_PageNumbering* numbering = nullptr;
    QVX_QT_DateNotification* date_line = nullptr;
    QVX_QT_GroupBox* right_box = nullptr;
    QVX_QT_PagePreview* preview = nullptr;
    QVX_QT_RadioButton* portrait = nullptr;
    QVX_QT_RadioButton* landscape = nullptr;
    QVX_QT_InfoText* info_text = nullptr;
    std::vector<QVX_QT_RadioButton*> adaption_radios;
    QVX_QT_Ok* buttons = nullptr;

    QString file_name = QDir::toNativeSeparators(qvx_qt_temporaryFolder() + "/print");
    QString initial_name;
    QPrinter::OutputFormat initial_format = QPrinter::NativeFormat;
    QPageLayout::Orientation initial_orientation = QPageLayout::Portrait;
    bool initial_black_white = true;
    int page_offset = 0;
    int current_page = 1;
    // What the range edits held, kept while the preview is prepared anew.
    struct TypedRange {
        QString from;
        QString to;
    };
    std::optional<TypedRange> saved_range;
    // What the user last typed into the range edits. A preview prepared anew cuts it to the document's pages as
    // they are then, and never cuts what an earlier preparation left.
    std::optional<TypedRange> typed_range;
    // The current page the user chose, kept with the range while the preview is prepared anew.
    std::optional<int> saved_current_page;
    // The pages of the previewed document, as its preparation gave them; none before a preview was prepared.
    std::optional<qvx::qt::PageRange> document_pages;
    bool setup = false;
    bool current_changeable = false;

    bool paper_adaption() const { return (flags & PaperAdaption) != 0; }
    // A page above 0, or one of a document numbered from 0 or below; 0 stands for no page otherwise.
    bool is_page(int page) const {
        return page > 0 || (document_pages && page >= document_pages->first && page <= document_pages->last);
    }
    void repaint_preview() const {
        if (preview != nullptr) {
            preview->update();
        }
    }
    void reset_preview() const {
        if (preview != nullptr) {
            preview->reset();
        }
    }
    void enable_apply() const {
        if (buttons->cmdApply()->isVisible()) {
            buttons->cmdApply()->setEnabled(true);
        }
    }
};
