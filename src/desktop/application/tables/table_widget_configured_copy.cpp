/*
 * Copies the table to the clipboard in a form chosen through options: Excel or text, all or
 * selected values, with or without titles and date. Each run of copyToClipboard() builds the
 * option widgets, lays the saved states over the defaults, hands the widgets to a dialog, and
 * reads them back to make the texts. The shared state is in d_: the option lists and pointers hold
 * for one run, while the two button groups and the finished texts stay. States changed during the
 * run go back into the settings.
 */
#include <qvx/qt/application.h>
#include <qvx/qt/button_group.h>
#include <qvx/qt/check_box.h>
#include <qvx/qt/dialog.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/radio_button.h>
#include <qvx/qt/settings.h>
#include <qvx/qt/table_widget.h>

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QGridLayout>
#include <QPointer>
#include <map>

#include "table_export_dialog.h"
#include "table_widget_data.h"

namespace {

// An option's object name completes the key, as in "Settings/TableExportDlg/copyText", so renaming
// a widget loses its saved state.
const QString options_key = QStringLiteral("Settings/TableExportDlg/");

enum FormatId { excel_id = 0, text_id = 1 };
enum ExtentId { all_values_id = 2, selected_values_id = 3 };

// Null when the application object is of another class; options then start from their defaults and
// nothing is saved.
QVX_QT_Settings* program_settings() {
    auto* app = dynamic_cast<QVX_QT_Application*>(QCoreApplication::instance());
    return app != nullptr ? app->getAppSettings() : nullptr;
}

// The check state of every option button by its name; a name met twice keeps its first state.
std::map<QString, QString> option_states(const QList<QWidget*>& widgets) {
    std::map<QString, QString> states;
    for (QWidget* widget : widgets) {
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            states.emplace(button->objectName(), button->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return states;
}

// States are applied in name order. Unchecking the checked button of an exclusive group has no
// effect in Qt, so with copyExcel "0" and copyText "1" the first changes nothing and the second
// moves the choice.
void set_option_states(const QList<QWidget*>& widgets, const std::map<QString, QString>& states) {
    for (const auto& [name, value] : states) {
        for (QWidget* widget : widgets) {
            if (auto* button = qobject_cast<QAbstractButton*>(widget);
                button != nullptr && button->objectName() == name)
                button->setChecked(value.toInt() == 1);
        }
    }
}

// Options without a saved key are left out of the result, so they keep the state they were built
// with.
std::map<QString, QString> saved_option_states(const QList<QWidget*>& widgets) {
    std::map<QString, QString> states;
    QVX_QT_Settings* settings = program_settings();
    if (settings == nullptr)
        return states;
    for (const QWidget* widget : widgets) {
        const QString key = options_key + widget->objectName();
        if (settings->contains(key))
            states.emplace(widget->objectName(), settings->value(key).toString());
    }
    return states;
}

/// The states that differ from those shown, into the settings. One left as shown is not written: another program of
/// the suite may have changed it meanwhile, and this one would put back what it read.
void save_changed_option_states(const std::map<QString, QString>& shown, const std::map<QString, QString>& states) {
    if (QVX_QT_Settings* settings = program_settings()) {
        for (const auto& [name, value] : states) {
            const auto before = shown.find(name);
            // With copyText shown as "0" and now "1", the key is written; with "1" both times it
            // is not. A name missing from the shown states counts as changed.
            if (before == shown.end() || before->second != value)
                settings->setValue(options_key + name, value);
        }
    }
}

}  // namespace

void QVX_QT_TableWidget::addDialogWidgets() {
    d_->option_groups.clear();
    d_->option_widgets.clear();
    // The groups are made once and serve later copies too; the buttons are new each time and take
    // the same ids again.
    if (d_->format_group == nullptr) {
        d_->format_group = new QVX_QT4_ButtonGroup(this, nullptr);
        d_->extent_group = new QVX_QT4_ButtonGroup(this, nullptr);
    }
    const auto add_choice_group = [this](const QString& title, QVX_QT4_ButtonGroup* buttons,
                                         std::initializer_list<std::tuple<QString, const char*, int>> choices) {
        auto* group = new QVX_QT_GroupBox(title, this, nullptr);
        auto* row = new QVX_QT_HBoxLayout(group, nullptr);
        for (const auto& [text, name, id] : choices) {
            auto* choice = new QVX_QT_RadioButton(text, group, name);
            row->addWidget(choice);
            buttons->addButton(choice, id);
            d_->option_widgets.append(choice);
        }
        // The first choice listed is the default, here Excel and Selected Values; saved states are
        // applied later and may override it.
        buttons->button(std::get<2>(*choices.begin()))->setChecked(true);
        d_->option_groups.append(group);
    };
    add_choice_group(tr("Format"), d_->format_group,
                     {{tr("Excel"), "copyExcel", excel_id}, {tr("Text"), "copyText", text_id}});
    add_choice_group(tr("Extent"), d_->extent_group,
                     {{tr("Selected Values"), "selectedValues", selected_values_id},
                      {tr("All Values"), "allValues", all_values_id}});

    d_->additional_group = new QVX_QT_GroupBox(tr("Additional Data"), this, nullptr);
    // The layout installs itself on its parent group box, where addDialogWidget() finds it;
    // without it no check box would be added.
    new QVX_QT_GridLayout(d_->additional_group, nullptr);
    d_->option_groups.append(d_->additional_group);
    d_->header_check = new QVX_QT_CheckBox(tr("Column Titles"), this, "headline", true);
    d_->date_check = new QVX_QT_CheckBox(tr("Date and Time"), this, "dateAndTime", true);
    addDialogWidget(d_->header_check);
    addDialogWidget(d_->date_check);
}

// Does nothing unless a configured copy has its options set up, as additional_group is null
// outside of one.
void QVX_QT_TableWidget::addDialogWidget(QWidget* widget) {
    auto* grid = d_->additional_group != nullptr ? qobject_cast<QGridLayout*>(d_->additional_group->layout()) : nullptr;
    if (grid == nullptr)
        return;
    const int placed = d_->option_widgets.size();
    // Two widgets to a row, counted over all options: after the four radio buttons the titles
    // check box gets 4 / 2 = 2, 4 % 2 = 0, the date check box row 2, column 1, and the next widget
    // row 3, column 0.
    grid->addWidget(widget, placed / 2, placed % 2);
    d_->option_widgets.append(widget);
}

QList<QWidget*> QVX_QT_TableWidget::getTableExportWidget() const {
    return d_->option_widgets;
}

// Needs the option widgets alive and the button groups made, so it has to run before the dialog is
// gone. With no button checked, checkedId() matches neither id and the result is the Excel form
// with all values.
void QVX_QT_TableWidget::setCopyToClipboardTexts() {
    const bool text_form = d_->format_group->checkedId() == text_id;
    const bool selected_only = d_->extent_group->checkedId() == selected_values_id;
    const QString separator = text_form ? QStringLiteral("  ") : QStringLiteral("\t");
    d_->content_text.clear();
    d_->header_text.clear();
    d_->date_text.clear();
    bool header_wanted = false;
    bool date_wanted = false;
    // A check box is read only if it is still in the option list; one that is not there counts as
    // not wanted.
    for (QWidget* widget : d_->option_widgets) {
        if (widget == d_->header_check)
            header_wanted = d_->header_check->isChecked();
        else if (widget == d_->date_check)
            date_wanted = d_->date_check->isChecked();
    }
    // The titles count in the widths exactly when they are copied. Unpadded values need no widths, which a
    // table measuring its texts over all its lines would work out for nothing.
    const QList<int> widths = text_form ? getMaxTextLength(header_wanted) : QList<int>();
    const std::set<int> columns = getColsToCopy(selected_only);
    if (header_wanted)
        d_->header_text = createHeaderText(separator, widths, columns, text_form);
    // Must be set before the content is made, since createTableContentText() reads it. It stays
    // false when titles are wanted but no copied column has one.
    d_->titles_copied = !d_->header_text.isEmpty();
    d_->content_text = createTableContentText(separator, getRowsToCopy(selected_only), columns, widths, text_form);
    if (date_wanted)
        d_->date_text = createDateAndTimeText();
}

QString QVX_QT_TableWidget::createDateAndTimeText() const {
    return QDateTime::currentDateTime().toString(Qt::TextDate);
}

QString QVX_QT_TableWidget::getClipboardString() const {
    // Of its exact size at once: a large table's text grown piece by piece would pass through ever larger
    // blocks of fresh memory.
    QString text;
    // The 2 is for the line breaks after the date and after the titles.
    text.reserve(d_->date_text.size() + d_->header_text.size() + d_->content_text.size() + 2);
    if (!d_->date_text.isEmpty())
        text += d_->date_text + QLatin1Char('\n');
    if (!d_->header_text.isEmpty())
        text += d_->header_text + QLatin1Char('\n');
    text += d_->content_text;
    return text;
}

QString QVX_QT_TableWidget::getTableContentText() const {
    return d_->content_text;
}

QString QVX_QT_TableWidget::getHeaderText() const {
    return d_->header_text;
}

QString QVX_QT_TableWidget::getDateAndTimeText() const {
    return d_->date_text;
}

// Runs one configured copy, with the dialog or straight from the saved options. A rejected dialog
// neither copies nor saves.
void QVX_QT_TableWidget::copyToClipboard(bool showDialog) {
    addDialogWidgets();
    set_option_states(d_->option_widgets, saved_option_states(d_->option_widgets));
    // Taken after the saved states are applied, so that the later comparison finds just what
    // changed in the dialog.
    const std::map<QString, QString> shown = option_states(d_->option_widgets);
    // The options live in the dialog, so the copy is made while it is there. Another handler may delete the table,
    // and the dialog with it, while the dialog shows: then nothing is copied and the table is left alone.
    const QPointer<QVX_QT_TableWidget> table(this);
    const auto copy = [this, &shown] {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        setCopyToClipboardTexts();
        save_changed_option_states(shown, option_states(d_->option_widgets));
        QApplication::clipboard()->setText(getClipboardString(), QClipboard::Clipboard);
        QApplication::restoreOverrideCursor();
    };
    auto* dialog = new TableExportDialog(d_->option_groups, d_->configured_copy, this);
    if (showDialog) {
        qvx::qt::runModal(
            dialog,
            [&copy](TableExportDialog&, int result) {
                if (result == QDialog::Accepted)
                    copy();
                return result;
            },
            int(QDialog::Rejected));
        if (table.isNull())
            return;
    } else {
        // The copy comes before the delete because it reads the check states from widgets the
        // dialog holds.
        copy();
        delete dialog;
    }
    // Drops the pointers to this run's widgets, so that getTableExportWidget() returns an empty
    // list and addDialogWidget() does nothing until the next run.
    d_->option_widgets.clear();
    d_->option_groups.clear();
    d_->additional_group = nullptr;
    d_->header_check = nullptr;
    d_->date_check = nullptr;
}

void QVX_QT_TableWidget::slotCopyToClipboard() {
    copyToClipboard(true);
}

void QVX_QT_TableWidget::slotCopyConfiguratedToClipboard() {
    copyToClipboard(false);
}
