#include <qvx/qt/wizard.h>

namespace {

const QString caption_prefix = QStringLiteral("Quorvex: ");

}  // namespace

QVX_QT4_Wizard::QVX_QT4_Wizard(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWizard(parent, flags) {
    setObjectName(QString::fromUtf8(name));
}

void QVX_QT4_Wizard::callDone(int result) {
    done(result);
}

void QVX_QT4_Wizard::callReOpen(int id) {
    emit isReOpen(id);
}

void QVX_QT4_Wizard::setCaption(const QString& text) {
    setWindowTitle(text.startsWith(caption_prefix) ? text : caption_prefix + text);
}

void QVX_QT4_Wizard::setBeta(const QString& text) {
    setWindowTitle(windowTitle() + " - BETAPHASE! " + text);
}
