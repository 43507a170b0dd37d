#include "qvx/t/user_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

QVX_T_UserDialogs::~QVX_T_UserDialogs() = default;

namespace {

class StandardDialogs final : public QVX_T_UserDialogs {
  public:
    Answer message(const QString& text, Buttons buttons) override {
        const auto shown = buttons == OkCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok;
        QMessageBox box(QMessageBox::Information, QApplication::applicationDisplayName(), text, shown,
                        QApplication::activeWindow());
        // The texts quote marks and names the user wrote; a quoted "<b>" is no markup.
        box.setTextFormat(Qt::PlainText);
        return box.exec() == QMessageBox::Ok ? Accepted : Cancelled;
    }

    QStringList chooseFiles(const QVX_T_FileRequest& request) override {
        QFileDialog dialog(QApplication::activeWindow(), request.title, request.fileName);
        dialog.setNameFilters(qvx_t_nameFilters(request.filter));
        dialog.setDefaultSuffix(request.defaultExtension);
        dialog.setAcceptMode(request.kind == QVX_T_FileRequest::Save ? QFileDialog::AcceptSave
                                                                      : QFileDialog::AcceptOpen);
        dialog.setFileMode(request.kind == QVX_T_FileRequest::Save          ? QFileDialog::AnyFile
                           : request.kind == QVX_T_FileRequest::OpenSeveral ? QFileDialog::ExistingFiles
                                                                            : QFileDialog::ExistingFile);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
    }

    int choose(const QVX_T_ChoiceRequest& request) override {
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(request.title);
        dialog.setLabelText(request.label);
        // The question quotes file names the user gave; a quoted "<b>" or "&lt;" is no markup.
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            label->setTextFormat(Qt::PlainText);
        }
        dialog.setComboBoxItems(request.choices);
        dialog.setComboBoxEditable(false);
        dialog.setTextValue(request.choices.value(request.proposed));
        if (dialog.exec() != QDialog::Accepted) {
            return -1;
        }
        return static_cast<int>(request.choices.indexOf(dialog.textValue()));
    }
};

StandardDialogs standardDialogs;
QVX_T_UserDialogs* installedDialogs = nullptr;

}  // namespace

QVX_T_UserDialogs& qvx_t_userDialogs() {
    return installedDialogs ? *installedDialogs : standardDialogs;
}

QVX_T_UserDialogs* qvx_t_setUserDialogs(QVX_T_UserDialogs* dialogs) {
    QVX_T_UserDialogs* previous = installedDialogs;
    installedDialogs = dialogs;
    return previous;
}

QStringList qvx_t_nameFilters(const QString& filter) {
    QStringList filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int at = 0; at < parts.size(); at += 2) {
        if (!parts[at].isEmpty())
            filters << parts[at];
    }
    return filters;
}
