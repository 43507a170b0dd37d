#include "qvx/t/user_dialogs.h"

#include <qvx/qt/dialog.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/message_box.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

QVX_T_UserDialogs::~QVX_T_UserDialogs() = default;

namespace {

/// The characters of a choice that the closed list makes room for.
constexpr int shownChoiceCharacters = 60;

// Choices may be paths deep in folders, which would make the dialog wider than the screen: the closed list shows
// the start of the choice, the open one as much of each as the screen holds, and each choice's tip the whole, as it
// stands, also where it looks like markup.
void keepChoicesWithin(QInputDialog& dialog) {
    auto* list = dialog.findChild<QComboBox*>();
    if (list == nullptr) {
        return;
    }
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(shownChoiceCharacters);
    for (int at = 0; at < list->count(); ++at) {
        list->setItemData(at, qvx_qt_tipText(list->itemText(at)), Qt::ToolTipRole);
    }
}

class StandardDialogs final : public QVX_T_UserDialogs {
  public:
    Answer message(const QString& text, Buttons buttons) override {
        const auto shown = buttons == OkCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok;
        auto* box = new QMessageBox(QMessageBox::Information, QApplication::applicationDisplayName(), text, shown,
                                    QApplication::activeWindow());
        // The texts quote marks and names the user wrote; a quoted "<b>" is no markup.
        box->setTextFormat(Qt::PlainText);
        qvx::qt::keepOnScreen(*box);
        return qvx::qt::runModal(
            box, [](QMessageBox&, int result) { return result == QMessageBox::Ok ? Accepted : Cancelled; }, Cancelled);
    }

    QStringList chooseFiles(const QVX_T_FileRequest& request) override {
        auto* dialog = new QFileDialog(QApplication::activeWindow(), request.title, request.fileName);
        dialog->setNameFilters(qvx_t_nameFilters(request.filter));
        dialog->setDefaultSuffix(request.defaultExtension);
        dialog->setAcceptMode(request.kind == QVX_T_FileRequest::Save ? QFileDialog::AcceptSave
                                                                      : QFileDialog::AcceptOpen);
        dialog->setFileMode(request.kind == QVX_T_FileRequest::Save          ? QFileDialog::AnyFile
                            : request.kind == QVX_T_FileRequest::OpenSeveral ? QFileDialog::ExistingFiles
                                                                             : QFileDialog::ExistingFile);
        return qvx::qt::runModal(
            dialog,
            [](QFileDialog& shown, int result) {
                return result == QDialog::Accepted ? shown.selectedFiles() : QStringList();
            },
            QStringList());
    }

    int choose(const QVX_T_ChoiceRequest& request) override {
        auto& dialog = *new QInputDialog(QApplication::activeWindow());
        dialog.setWindowTitle(request.title);
        // The question quotes file names the user gave; a quoted "<b>" or "&lt;" is no markup, and, since the label
        // names the list's key, a quoted "&" no mark of that key.
        dialog.setLabelText(QString(request.label).replace(QLatin1Char('&'), QStringLiteral("&&")));
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            label->setTextFormat(Qt::PlainText);
        }
        dialog.setComboBoxItems(request.choices);
        dialog.setComboBoxEditable(false);
        keepChoicesWithin(dialog);
        dialog.setTextValue(request.choices.value(request.proposed));
        return qvx::qt::runModal(
            &dialog,
            [&request](QInputDialog& shown, int result) {
                return result == QDialog::Accepted ? static_cast<int>(request.choices.indexOf(shown.textValue())) : -1;
            },
            -1);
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
