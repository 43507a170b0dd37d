// The embeddable variables widget and its modal dialogs.

#include "qvx/h/variables_widget.h"

#include <qvx/qt/button_row.h>
#include <qvx/qt/dialog.h>
#include <qvx/qt/label.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/message_box.h>
#include <qvx/units/c_face.h>

#include <QHBoxLayout>
#include <QPushButton>

#include "qvx/q/c_api.h"
#include "variables/import_axis_dialog.h"
#include "variables/variables_panel.h"
#include "variables/variables_texts.h"

using qvx::h::VariableKind;
using qvx::h::VariableScopeStore;

namespace {

constexpr int section_kwl = 9;
constexpr int length_unit = 1011;
constexpr int dialog_minimum_height = 300;
constexpr int name_size = 32;

/// Says in `widget`, in place of its panel, why the variables could not be read. The text names what another
/// program wrote as it stands, not taken for markup.
void showReadFailure(QWidget* widget, const VariableScopeStore& store) {
    // A widget holds one layout only, so the constructors call this instead of building the layout
    // for a panel, never as well as it.
    auto* layout = new QVX_QT_VBoxLayout(widget, "LAY");
    layout->addWidget(new QVX_QT_Label(store.readFailureText(), widget, "LBLERROR", Qt::PlainText));
}

}  // namespace

// The panel keeps a reference to the store in here, so the store must stay at one address for as
// long as the panel lives; the widget holds this struct through a pointer and never replaces it.
struct VariablesWidgetPrivate {
    // Loading happens here, so the constructor bodies of the widget can already ask for the scopes
    // and for a read failure.
    explicit VariablesWidgetPrivate(VariableScopeStore loaded) : store(std::move(loaded)) { store.load(); }
    VariableScopeStore store;
    VariablesWidget* panel = nullptr;
    bool scopeAvailable = false;
};

QVX_H_VariablesWidget::QVX_H_VariablesWidget(int scope, QWidget* parent) : QVX_H_VariablesWidget(parent, 0, scope) {}

// Ends in one of three states: a read failure or an unknown scope leaves a text and a null panel,
// a scope found by number gets its panel. A scope with an empty name counts as unknown.
QVX_H_VariablesWidget::QVX_H_VariablesWidget(QWidget* parent, int database, int scope)
    : QWidget(parent), d(std::make_unique<VariablesWidgetPrivate>(VariableScopeStore::singleScope(database, scope))) {
    QString name;
    for (const auto& record : d->store.scopes())
        if (record.number == scope) {
            name = record.name;
            break;
        }
    // Asked before the name, because a failed read that left no scopes would otherwise be shown as
    // a scope that is not available.
    if (d->store.readFailed()) {
        showReadFailure(this, d->store);
    } else if (!name.isEmpty()) {
        d->scopeAvailable = true;
        auto* layout = new QVX_QT_VBoxLayout(this, "VLAY");
        d->panel = new VariablesWidget(this, d->store, name, true);
        layout->addWidget(d->panel);
    } else {
        auto* layout = new QVX_QT_VBoxLayout(this, "LAY");
        layout->addWidget(new QVX_QT_Label(qvx::h::variablesText("This scope is not available"), this, "LBLERROR",
                                           Qt::WindowFlags()));
    }
}

QVX_H_VariablesWidget::QVX_H_VariablesWidget(QWidget* parent, int database, int kwh, int kwl)
    : QWidget(parent), d(std::make_unique<VariablesWidgetPrivate>(VariableScopeStore::section(database, kwh, kwl))) {
    if (d->store.readFailed()) {
        showReadFailure(this, d->store);
        return;
    }
    // The panel is built even when the section has no scope. This flag then keeps the dialog from
    // saving and makes qvx_h_createVarOnSection answer false.
    d->scopeAvailable = !d->store.scopes().empty();
    auto* layout = new QVX_QT_VBoxLayout(this, nullptr);
    layout->setContentsMargins(0, 0, 0, 0);
    d->panel = new VariablesWidget(this, d->store, QString(), true);
    layout->addWidget(d->panel);
}

// Child widgets are otherwise deleted by the QWidget destructor, which runs after the members are
// gone, so the panel would outlive its store. Deleting it here also takes it out of the child
// list, so it is not deleted twice.
QVX_H_VariablesWidget::~QVX_H_VariablesWidget() {
    delete d->panel;  // before the store it borrows
}

// Changes the store in memory only; saveScopeToQDB writes it. False without a panel, for an
// invalid name or for one in use.
bool QVX_H_VariablesWidget::addNewVariable(const QString& name, bool select) {
    if (!d->panel || !VariableScopeStore::isNameValid(name))
        return false;
    if (!d->panel->addRecord(VariableKind::plain, name, d->panel->defaultUnit(), false))
        return false;
    if (select)
        d->panel->selectRow(name);
    return true;
}

int QVX_H_VariablesWidget::getScopeNumber() const {
    return d->store.currentScope();
}

bool QVX_H_VariablesWidget::isScopeAvailable() const {
    return d->scopeAvailable;
}

bool QVX_H_VariablesWidget::readFailed() const {
    return d->store.readFailed();
}

bool QVX_H_VariablesWidget::isValid() const {
    return d->store.isValid();
}

bool QVX_H_VariablesWidget::saveScopeToQDB() {
    return d->store.save();
}

// Without a panel the unit is dropped, and defaultUnit goes on answering 0.
void QVX_H_VariablesWidget::setDefaultUnit(int unit) {
    if (d->panel)
        d->panel->setDefaultUnit(unit);
}

int QVX_H_VariablesWidget::defaultUnit() const {
    return d->panel ? d->panel->defaultUnit() : 0;
}

void QVX_H_VariablesWidget::importVariablesOnAxisEnabled(int database) {
    if (!d->panel)
        return;
    auto* button = new ImportAxisButton(qvx::h::variablesText("Import"), database, d->panel);
    if (auto* row = d->panel->findChild<QHBoxLayout*>("Buttons_Lay"))
        row->addWidget(button);
    // The slot has two overloads; the empty qOverload picks the one without arguments, which opens
    // the dialog.
    connect(button, &QPushButton::clicked, d->panel, qOverload<>(&VariablesWidget::slotImportVariablesOnAxis));
}

void QVX_H_VariablesWidget::setKwl(int kwl) {
    d->store.setKwl(kwl);
}

namespace {

/// A modal dialog around `widget`, with OK, Cancel and Help. OK saves the widget's scope when it has one, and
/// stays open with the edits, having said why, when they could not be saved. Where the variables could not be
/// read, OK is off: nothing was edited that it could take.
class PanelDialog : public QVX_QT_Dialog {
  public:
    PanelDialog(QWidget* parent, QVX_H_VariablesWidget* widget) : QVX_QT_Dialog(parent), widget_(widget) {
        auto* layout = new QVX_QT_VBoxLayout(this, nullptr);
        // The widget arrives without a parent. From here the dialog owns it and deletes it, so
        // callers must not.
        widget->setParent(this);
        layout->addWidget(widget);
        auto* buttons = new QVX_QT_Ok(this, QVX_QT_Ok::ok | QVX_QT_Ok::cancel | QVX_QT_Ok::help, nullptr);
        layout->addWidget(buttons);
        // accept is virtual, so the click runs the override below, which saves first.
        connect(buttons->cmdOk(), &QPushButton::clicked, this, &QDialog::accept);
        connect(buttons->cmdCancel(), &QPushButton::clicked, this, &QDialog::reject);
        buttons->cmdOk()->setEnabled(!widget->readFailed());
        setMinimumHeight(dialog_minimum_height);
    }

    void accept() override {
        // Without a scope the save is skipped and the dialog closes as accepted.
        if (widget_->isScopeAvailable() && !widget_->saveScopeToQDB()) {
            QVX_QT_MessageBox::warning(this, "Quorvex: Error", qvx::h::unsavedVariablesText(), QMessageBox::Ok);
            return;
        }
        QDialog::accept();
    }

  private:
    QVX_H_VariablesWidget* widget_;
};

}  // namespace

// Returns the dialog's result code, 1 for accepted and 0 for rejected.
int qvx_h_editVariablesOnTheFly(int scope, QWidget* parent) {
    auto* widget = new QVX_H_VariablesWidget(nullptr, 0, scope);
    PanelDialog dialog(parent, widget);
    return dialog.exec();
}

bool qvx_h_createVarOnSection(int database, int kwh, const QString& baseName, QWidget* parent) {
    auto* widget = new QVX_H_VariablesWidget(nullptr, database, kwh, section_kwl);
    PanelDialog dialog(parent, widget);
    // Must come before addNewVariable, which gives the new variable the panel's default unit of
    // that moment.
    widget->setDefaultUnit(qvx_unit_default(length_unit, 1));
    if (!baseName.isEmpty()) {
        char name[name_size] = {};
        // The buffer is read only when the call answers 0; otherwise the dialog opens without a
        // new variable.
        if (qvx_findFirstNotExistingVar(baseName.toUtf8().constData(), widget->getScopeNumber(), name, name_size) == 0)
            widget->addNewVariable(QString::fromUtf8(name), true);
    }
    // Accepted with a scope means the save succeeded, since a failed one keeps the dialog open. On
    // Cancel the variable added above goes away with the store.
    return dialog.exec() == QDialog::Accepted && widget->isScopeAvailable();
}
