#include <QCoreApplication>
#include <utility>

#include "pgrview/base_view.h"
#include "pgrview/rtf_print.h"
#include "qvx/qt/message_box.h"
#include "qvx/qt/reader_wait.h"

namespace {

void warn(BaseView& view, const char* text, const QString& fileName) {
    QVX_QT_MessageBox::warning(&view, QCoreApplication::translate("RtfPrint", "Print"),
                               QCoreApplication::translate("RtfPrint", text).arg(fileName), QMessageBox::Ok);
}

}  // namespace

bool startRtf(BaseView& view, const QString& fileName, RtfPrint::Refusal refused) {
    if (view.rtfWriter()) return false;
    view.setRtfWriter(std::make_unique<RtfPrint>(fileName, view.print(), std::move(refused)));
    RtfPrint* writer = view.rtfWriter();
    if (!writer->isOpen()) {
        warn(view, QT_TRANSLATE_NOOP("RtfPrint", "The RTF file \"%1\" cannot be opened for writing."), fileName);
        return false;
    }
    writer->writeFooter();
    return true;
}

bool finishRtf(BaseView& view, bool keep) {
    RtfPrint* writer = view.rtfWriter();
    if (!writer || !writer->isOpen()) return true;
    if (!keep) {
        writer->discard();
        return true;
    }
    // A pipe or device that takes nothing is waited on while the user lets it.
    writer->setWaiting(qvx_qt_readerWait(&view, writer->fileName()));
    if (writer->finish()) return true;
    // A refusal has said why already; a user who gave the wait up knows.
    if (!writer->keptFileRefused() && !writer->cancelled())
        warn(view, QT_TRANSLATE_NOOP("RtfPrint", "The RTF file \"%1\" could not be written."), writer->fileName());
    return false;
}

void endRtf(BaseView& view) { view.setRtfWriter(nullptr); }
