/*
 * Builds a wizard page and gives it an object name read as UTF-8.
 */
#include <qvx/qt/wizard_page.h>

QVX_QT4_WizardPage::QVX_QT4_WizardPage(QWidget* parent, const char* name) : QWizardPage(parent) {
    setObjectName(QString::fromUtf8(name));
}
