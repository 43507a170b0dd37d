#include <QCoreApplication>
#include <QFile>

#include "pgrview/base_view.h"
#include "pgrview/rtf_print.h"
#include "qvx/qt/message_box.h"

namespace {

void reportUnopened(BaseView& view, const QString& fileName) {
    QVX_QT_MessageBox::warning(
        &view, QCoreApplication::translate("RtfPrint", "Print"),
        QCoreApplication::translate("RtfPrint", "The RTF file \"%1\" cannot be opened for writing.").arg(fileName),
        QMessageBox::Ok);
}

}  // namespace

bool startRtf(BaseView& view, const QString& fileName) {
    if (view.rtfWriter()) return false;
    if (QFile::exists(fileName)) QFile::remove(fileName);
    view.setRtfWriter(std::make_unique<RtfPrint>(fileName, view.print()));
    RtfPrint* writer = view.rtfWriter();
    if (!writer->isOpen()) {
        reportUnopened(view, fileName);
        return false;
    }
    writer->writeFooter();
    return true;
}

void endRtf(BaseView& view) { view.setRtfWriter(nullptr); }
