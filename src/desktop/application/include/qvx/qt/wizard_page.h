#pragma once
// A page of the system's wizard: a QWizardPage with an object name.

#include <QWizardPage>

class QVX_QT4_WizardPage : public QWizardPage {
    Q_OBJECT

  public:
    explicit QVX_QT4_WizardPage(QWidget* parent = nullptr, const char* name = nullptr);
};
