/*
 * Holds the application's one printer and its active preview, and builds the print, preview and
 * printer setup actions. The shared state is made by the first call that needs it, restorePrinter
 * or setActivePrintPreview, in either order, so its printer can still be null. Asking for the
 * printer makes it and restores its settings; deleting the state saves them.
 */
#include <qvx/qt/action.h>
#include <qvx/qt/application.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/printer.h>

namespace {

constexpr int print_picture = 1006;
constexpr int print_preview_picture = 1007;
constexpr int action_picture_size = 16;

// The texts of this file, translated under the context the catalogue's tools read from here.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(QVX_QT_Application)
};

}  // namespace

// The printer is saved as the application goes, while its settings still exist.
struct QVX_QT_Application::Printing {
    std::unique_ptr<QVX_QT_Printer> printer;
    // Not owned: deleting the Printing leaves the widget alone.
    QWidget* active_preview = nullptr;
};

void QVX_QT_Application::PrintingDeleter::operator()(Printing* printing) const {
    // State made for a preview alone has no printer to save. Saving comes before the delete, which
    // destroys the printer too.
    if (printing->printer != nullptr) {
        printing->printer->savePrinter();
    }
    delete printing;
}

QVX_QT_Printer* QVX_QT_Application::getPrinter() {
    // The result of restoring is ignored: the printer exists even where its settings could not be
    // restored. It stays owned here.
    if (printing_ == nullptr || printing_->printer == nullptr) {
        restorePrinter();
    }
    return printing_->printer.get();
}

bool QVX_QT_Application::restorePrinter() {
    if (printing_ == nullptr) {
        printing_.reset(new Printing);
    }
    // A printer that exists is not restored again, which would overwrite settings changed since.
    if (printing_->printer != nullptr) {
        return true;
    }
    printing_->printer = std::make_unique<QVX_QT_Printer>(QPrinter::HighResolution);
    printing_->printer->setFullPage(true);
    return printing_->printer->restorePrinter();
}

bool QVX_QT_Application::savePrinter() {
    // Makes no printer just to save it: without one the answer is false.
    return printing_ != nullptr && printing_->printer != nullptr && printing_->printer->savePrinter();
}

void QVX_QT_Application::emitPrinterChanged() {
    if (printing_ != nullptr && printing_->printer != nullptr) {
        emit signalPrinterChanged();
    }
}

QWidget* QVX_QT_Application::activePrintPreview() const {
    return printing_ == nullptr ? nullptr : printing_->active_preview;
}

void QVX_QT_Application::setActivePrintPreview(QWidget* preview) {
    if (printing_ == nullptr) {
        printing_.reset(new Printing);
    }
    printing_->active_preview = preview;
}

QVX_QT_Action* QVX_QT_Application::newPrintAction(QObject* parent, const char* name) {
    return new QVX_QT_Action(qvx_qt_icon(print_picture, action_picture_size), Texts::tr("&Print..."),
                             QKeySequence(QStringLiteral("Ctrl+P")), parent, name);
}

QVX_QT_Action* QVX_QT_Application::newPrintPreviewAction(QObject* parent, const char* name) {
    return new QVX_QT_Action(qvx_qt_icon(print_preview_picture, action_picture_size), Texts::tr("Print Pre&view"),
                             QKeySequence(QStringLiteral("Ctrl+Shift+P")), parent, name);
}

QVX_QT_Action* QVX_QT_Application::newPrinterSetupAction(QObject* parent, const char* name) {
    return new QVX_QT_Action(Texts::tr("Printer Set&up..."), parent, name);
}
