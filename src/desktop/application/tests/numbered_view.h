#pragma once
// A view of numbered pages, "Page 1" to "Page n", that prints and previews as the frame's views do and
// records the steps it is told.

#include <qvx/qt/painter.h>
#include <qvx/qt/print_info.h>
#include <qvx/qt/printer.h>
#include <qvx/qt/view.h>

#include <QFont>
#include <functional>
#include <vector>

namespace qvx::testing {

class NumberedView : public QVX_QT_View {
  public:
    explicit NumberedView(int pages, QWidget* parent = nullptr) : QVX_QT_View(parent, "numbered"), pages_(pages) {}

    void createActions(QVX_QT_MainWindow*, int) override {}

    bool preparePrint(QVX_QT_PrintInfo* info) override {
        steps.push_back(info->todo());
        if (info->todo() == QVX_QT_PrintInfo::PrintRequest) {
            return print_by_itself;
        }
        if (info->todo() == QVX_QT_PrintInfo::Prepare && info->preview()) {
            const bool turned = info->printer()->pageLayout().orientation() == QPageLayout::Landscape;
            const int pages = turned && landscape_pages > 0 ? landscape_pages : pages_;
            info->printer()->setFromTo(first_page, first_page + pages - 1);
            info->setCurPage(current_page);
        }
        if (info->todo() == QVX_QT_PrintInfo::Prepare && !can_prepare) {
            info->setFailure(failure);
        }
        return info->todo() == QVX_QT_PrintInfo::Finish ? finish_answer : can_prepare;
    }

    /// Draws the sheet that starts at the current page: as many pages as the printer puts on one sheet.
    bool paint(QVX_QT_Painter& painter, QVX_QT_PrintInfo* info) override {
        const int per_sheet = std::max(1, info->printer()->pagesPerPage());
        const QRect sheet = painter.window();
        QFont font = painter.font();
        font.setPixelSize(std::max(1, sheet.height() / 20));
        painter.setFont(font);
        for (int index = 0; index < per_sheet; ++index) {
            const int page = info->curPage() + index;
            const int last = info->preview() ? pages_ : info->printer()->toPage();
            if (page > last) {
                break;
            }
            painter.scalePagePerPages(index, per_sheet);
            painter.drawRect(sheet.adjusted(10, 10, -10, -10));
            painter.drawText(sheet.center(), QString("Page %1").arg(page), Qt::AlignCenter);
            painted.push_back(page);
        }
        if (on_paint) {
            on_paint(info->curPage());
        }
        return true;
    }

    std::vector<int> steps;
    std::vector<int> painted;
    std::function<void(int)> on_paint;
    bool can_prepare = true;
    QString failure;  ///< the reason given when it cannot prepare
    bool finish_answer = false;
    bool print_by_itself = false;
    int current_page = 0;
    int first_page = 1;       ///< the number a preview's preparation gives the first page
    int landscape_pages = 0;  ///< the pages a preview's preparation gives on turned paper, where above 0

  private:
    int pages_;
};

}  // namespace qvx::testing
