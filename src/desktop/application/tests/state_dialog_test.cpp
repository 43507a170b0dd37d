// A dialog as a program builds one, holding every kind of control that saves its state, saved and restored
// through its state text after a user changed everything.

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/qt/advanced_slider.h>
#include <qvx/qt/button_group.h>
#include <qvx/qt/button_row.h>
#include <qvx/qt/check_box.h>
#include <qvx/qt/check_edits.h>
#include <qvx/qt/color_button.h>
#include <qvx/qt/combo_box.h>
#include <qvx/qt/dialog.h>
#include <qvx/qt/double_edit.h>
#include <qvx/qt/extended_combo_widget.h>
#include <qvx/qt/font_selector.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/info_text.h>
#include <qvx/qt/int_edit.h>
#include <qvx/qt/labeled_widget_group.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/line_edit.h>
#include <qvx/qt/path_combo_box.h>
#include <qvx/qt/radio_button.h>
#include <qvx/qt/radio_button_group.h>
#include <qvx/qt/spin_box.h>
#include <qvx/qt/tab_widget.h>
#include <qvx/qt/table_widget.h>
#include <qvx/qt/xml_string.h>

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <optional>

namespace {

// Builds its controls once in the constructor and keeps plain pointers to those that the tests
// change or read. Qt's parent tree owns the widgets, so the pointers are good as long as the
// dialog lives. writeState and readState have to name the same controls.
class StateDialog : public QVX_QT_Dialog {
  public:
    StateDialog() : QVX_QT_Dialog(nullptr, "stateDialog") {
        setWindowTitle("Beam Loads");
        auto* column = new QVX_QT_VBoxLayout(this, nullptr);
        tabs = new QVX_QT_TabWidget(this, "tabs");
        column->addWidget(tabs);
        // The pages are made without a parent and pass to the tab widget here. Building them also
        // sets the member pointers, so writeState may be called once the constructor is done.
        tabs->addTab(loadsPage(), "Loads");
        tabs->addTab(choicesPage(), "Choices");
        auto* row =
            new QVX_QT_Ok(this, QVX_QT_Ok::ok | QVX_QT_Ok::cancel | QVX_QT_Ok::help | QVX_QT_Ok::loadSave, nullptr);
        column->addWidget(row);
    }

    // The dialog's state: its controls' parts, and the bare numbers of the groups as parts of the dialog's.
    QString writeState() const {
        // The group box writes its own part and those of the controls in it, such as "
        // chkA_check(1)". The spin box stands outside the box and is written by itself. A control
        // added outside the box needs a line here and one in readState.
        return loads->writeXMLstring() + tabs->writeXMLstring() + copies->writeXMLstring() +
               qvx_qt_writeXMLpart(support->writeXMLstring(), "support") +
               qvx_qt_writeXMLpart(kinds->writeXMLstring(), "kinds") + named->writeXMLstring();
    }

    void readState(const QString& state) {
        // The controls get the whole text and pick their part by name, so the order of these calls
        // need not follow the order of the text.
        loads->readXMLstring(state);
        tabs->readXMLstring(state);
        copies->readXMLstring(state);
        // This group reads a bare number, so its part is taken out first, under the name that
        // writeState gave it: " support(1)" yields the 1.
        support->readXMLstring(qvx_qt_readXMLpart(state, 0, "support"));
        kinds->readXMLstring(qvx_qt_readXMLpart(state, 0, "kinds"));
        named->readXMLstring(state);
    }

    // Null until the constructor has built the pages.
    QVX_QT_TabWidget* tabs = nullptr;
    QVX_QT_GroupBox* loads = nullptr;
    QVX_QT_CheckBox* chkA = nullptr;
    QVX_QT_CheckBox* three = nullptr;
    QVX_QT_RadioButton* dead = nullptr;
    QVX_QT_RadioButton* live = nullptr;
    QVX_QT_LineEdit* note = nullptr;
    QVX_QT_IntEdit* count = nullptr;
    QVX_QT_DoubleEdit* factor = nullptr;
    QVX_QT4_ComboBox* material = nullptr;
    QVX_QT4_ComboBox* code = nullptr;
    QVX_QT_PathComboBox* file = nullptr;
    QVX_QT_TableWidget* spans = nullptr;
    QVX_QT_SpinBox* copies = nullptr;
    QVX_QT4_ButtonGroup* support = nullptr;
    QVX_QT_RadioButtonGroup* kinds = nullptr;
    QVX_QT_LineEdit* named = nullptr;

  private:
    QWidget* loadsPage() {
        auto* page = new QWidget;
        auto* column = new QVX_QT_VBoxLayout(page, nullptr);
        loads = new QVX_QT_GroupBox("Loads", page, "grp");
        // A checkable box has a state of its own, written as " grp_radio(1)". It starts checked,
        // which keeps the controls in it enabled.
        loads->setCheckable(true);
        auto* grid = new QVX_QT_GridLayout(loads, nullptr);
        chkA = new QVX_QT_CheckBox("Self weight", loads, "chkA");
        three = new QVX_QT_CheckBox("Snow", loads, "snow", Qt::Unchecked);
        dead = new QVX_QT_RadioButton("Dead load", loads, "rbDead");
        live = new QVX_QT_RadioButton("Live load", loads, "rbLive");
        // Radio buttons of one parent exclude each other, so a later click on "Live load" clears
        // this one: the state then reads " rbDead_radio(0)" and " rbLive_radio(1)".
        dead->setChecked(true);
        note = new QVX_QT_LineEdit(loads, "note");
        count = new QVX_QT_IntEdit(loads, "count");
        factor = new QVX_QT_DoubleEdit(loads, "factor");
        material = new QVX_QT4_ComboBox(loads, "material");
        // The state of this box carries the id of the entry, not its row or text: one step down
        // from "C25/30" selects "C30/37" and is written as " material_comboboxID(30)". The first
        // pair is spelled out so that the list's type can be deduced.
        for (const auto& [text, id] : {std::pair{"C25/30", 25}, {"C30/37", 30}, {"C35/45", 35}}) {
            material->addItem(text, id);
        }
        code = new QVX_QT4_ComboBox(loads, "code");
        // Being editable, this box is saved by its text, which need not be one of its entries.
        code->setEditable(true);
        code->addItem("EN 1992-1-1", -99999);
        file = new QVX_QT_PathComboBox(loads, "file");
        // Saved by row: the second path is written as " file_comboIndex(1)".
        file->addItem("/home/engineer/projects/bridge/level 2/beams.dat", -99999);
        file->addItem("/home/engineer/projects/hall/roof.dat", -99999);
        spans = new QVX_QT_TableWidget(2, 2, loads, "spans");
        spans->setHorizontalHeaderLabels({"Span", "Mark"});
        // Just the "Span" column gets items; a "Mark" cell has none until something is typed into
        // it.
        spans->setItem(0, 0, new QTableWidgetItem("4.5"));
        spans->setItem(1, 0, new QTableWidgetItem("6.0"));
        // Caps the table at three default row heights plus 4 pixels, which is 94 where a row is 30
        // high.
        spans->setMaximumHeight(3 * spans->verticalHeader()->defaultSectionSize() + 4);
        // A null text means that the row gets no label, as check boxes and radio buttons carry
        // their own.
        const std::pair<const char*, QWidget*> rows[] = {{nullptr, chkA},    {nullptr, three},       {nullptr, dead},
                                                         {nullptr, live},    {"Note", note},         {"Bars", count},
                                                         {"Factor", factor}, {"Material", material}, {"Code", code},
                                                         {"File", file},     {"Spans", spans}};
        int line = 0;
        for (const auto& [text, widget] : rows) {
            if (text != nullptr) {
                grid->addWidget(new QLabel(text, loads), line, 0);
            }
            // The row number goes up here, after the label has used it, so that a label and its
            // widget share a row and unlabeled widgets still take one.
            grid->addWidget(widget, line++, 1);
        }
        column->addWidget(loads);

        auto* extras = new QVX_QT_HBoxLayout();
        copies = new QVX_QT_SpinBox(page, "cntCopies");
        // The range lifts the spin box's start value to 1, so the two Up keys sent later lead to
        // 3.
        copies->setRange(1, 9);
        extras->addWidget(new QLabel("Copies", page));
        extras->addWidget(copies);
        auto* free = new QVX_QT_CheckBox("Free", page, "free");
        auto* fixed = new QVX_QT_CheckBox("Fixed", page, "fixed");
        support = new QVX_QT4_ButtonGroup(page, "support");
        // The ids given here are what the group's state is made of: choosing "Fixed" is written as
        // " support(1)".
        support->addButton(free, 0);
        support->addButton(fixed, 1);
        free->setChecked(true);
        extras->addWidget(free);
        extras->addWidget(fixed);
        column->addLayout(extras);
        auto* slider = new QVX_QT_AdvancedSlider(page, 2, "scale");
        slider->setRange(0.0, 5.0, 0.1, 1);
        slider->setDisplayValue(1.5);
        column->addWidget(slider);
        column->addStretch(1);
        return page;
    }

    QWidget* choicesPage() {
        auto* page = new QWidget;
        auto* column = new QVX_QT_VBoxLayout(page, nullptr);
        StructRadioButtonGrup dead_entry;
        dead_entry.strText = "Dead load";
        StructRadioButtonGrup live_entry;
        live_entry.strText = "Live load";
        live_entry.strLabel = "Factor";
        live_entry.bWidget = true;
        StructRadioButtonGrup hint;
        hint.nId = -3;
        hint.strText = "applies to live loads only";
        // The position in this list is the index used elsewhere: the live load is second, so
        // setWidget, getRadioButton and getWidget are called with 1 for it.
        const QVX_QT_RadioButtonGroup::Entries entries{dead_entry, live_entry, hint};
        kinds = new QVX_QT_RadioButtonGroup(page, "kinds");
        kinds->preinit("Kind", Qt::Vertical, -1, entries);
        // The edit is made as a child of the group's box, so it comes after preinit, and it is
        // handed over before init. It belongs to the entry that has bWidget set.
        kinds->setWidget(1, new QVX_QT_LineEdit("1.5", kinds->box(), "liveFactor"));
        kinds->init(entries);
        column->addWidget(kinds);

        StructLabeledWidgetGroup length;
        length.strLabelLeft = "Span";
        length.strLabelRight = "m";
        length.strTooltip = "Length of the span";
        auto* rows = new QVX_QT_LabeledWidgetGroup("Geometry", {length}, page, "geometry");
        // Made with neither name nor parent: its part is called " geometry_0_edit" after the group
        // "geometry" and its row 0. Renaming the group or moving the row changes the state text.
        named = new QVX_QT_LineEdit("12.5", nullptr, nullptr);
        rows->setWidget(0, named);
        rows->init();
        column->addWidget(rows);

        column->addWidget(new QVX_QT_CheckEdits(page, {{"Bending", true, 1}, {"Shear", false, 2}, {"Torsion", true, 4}},
                                                "checks", 0));
        auto* colour = new QVX_QT_ColorButton(Qt::blue, page, "colour");
        colour->setText("Bar colour");
        colour->setColor(QColor(0x80, 0xc0, 0xff));
        column->addWidget(colour);
        auto* choice = new QVX_QT_ExtendedComboWidget(page, 1);
        choice->setData({{"Load case 1", 1, 0}, {"Load case 2", 2, 0}, {"Load case 3", 3, 0}});
        choice->setSelected(QList<int>{1, 3});
        column->addWidget(choice);
        column->addWidget(new QVX_QT_FontSelector(0x101, QFont("DejaVu Sans Mono", 10), page, "font"));
        column->addWidget(QVX_QT_InfoText::infoRestart(page));
        return page;
    }
};

// Opens the cell's editor with F2, types the text and takes it with Return.
void type_into_cell(QVX_QT_TableWidget& table, int row, int column, const QString& text) {
    table.setFocus();
    // F2 edits the current cell, so the cell has to be made current first.
    table.setCurrentCell(row, column);
    QTest::keyClick(&table, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    for (QLineEdit* open : table.viewport()->findChildren<QLineEdit*>()) {
        if (!open->isHidden())  // an editor closed before waits hidden for its deletion
            editor = open;
    }
    // A failed assertion leaves just this helper; the caller carries on with its next step.
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, text);
    // Return hands the text to the table and closes the editor. Without it the cell would not yet
    // hold the text when the state is written.
    QTest::keyClick(editor, Qt::Key_Return);
}

// What a user changes in the dialog, clicking and typing.
void change_everything(StateDialog& dialog) {
    // The page that holds the controls is made current before they get clicks and keys; the second
    // page has its turn further down.
    dialog.tabs->setCurrentIndex(0);
    // Clicks 6 pixels from the left edge, on the indicator. The middle of a wide check box may lie
    // beyond its text, where a click changes nothing.
    QTest::mouseClick(dialog.chkA, Qt::LeftButton, {}, QPoint(6, dialog.chkA->height() / 2));
    QTest::mouseClick(dialog.three, Qt::LeftButton, {}, QPoint(6, dialog.three->height() / 2));
    QTest::mouseClick(dialog.live, Qt::LeftButton, {}, QPoint(6, dialog.live->height() / 2));
    // Selected text is replaced by the first key typed. The list names its type because the three
    // edits are of different classes.
    for (QLineEdit* edit : std::initializer_list<QLineEdit*>{dialog.note, dialog.count, dialog.factor}) {
        edit->selectAll();
    }
    // Parentheses enclose the values in the state text, so a text that holds them shows whether
    // they are escaped.
    QTest::keyClicks(dialog.note, "a)b (c");
    // Typed alike in both locales, and expected to mean 1000 in both, as "1,35" below is to mean
    // 1.35.
    QTest::keyClicks(dialog.count, "1.000");
    QTest::keyClicks(dialog.factor, "1,35");
    dialog.material->setFocus();
    QTest::keyClick(dialog.material, Qt::Key_Down);
    dialog.code->lineEdit()->selectAll();
    QTest::keyClicks(dialog.code->lineEdit(), "DIN (1045");
    dialog.file->setCurrentIndex(1);
    // The lower cell is filled first; the state still lists the cells row by row, 0_1 before 1_1.
    type_into_cell(*dialog.spans, 1, 1, "B(1");
    type_into_cell(*dialog.spans, 0, 1, "a)b");
    dialog.copies->setFocus();
    QTest::keyClick(dialog.copies, Qt::Key_Up);
    QTest::keyClick(dialog.copies, Qt::Key_Up);
    QTest::mouseClick(dialog.support->button(1), Qt::LeftButton, {}, QPoint(6, 8));
    // Also leaves the second page current, which the state records as " tabs_tab(1)".
    dialog.tabs->setCurrentIndex(1);
    QTest::mouseClick(dialog.kinds->getRadioButton(1), Qt::LeftButton, {}, QPoint(6, 8));
    dialog.named->selectAll();
    QTest::keyClicks(dialog.named, "f(x))");
}

// Back to the state of a fresh dialog, so that reading the state shows every value coming back.
void change_back(StateDialog& dialog, const StateDialog& fresh) {
    dialog.readState(fresh.writeState());
    // The edits and the table are emptied directly as well, so that the comparison after this does
    // not rest on how an empty part is read. clearContents also drops the span items, which
    // reading the state then has to bring back.
    dialog.note->clear();
    dialog.count->clear();
    dialog.factor->clear();
    dialog.spans->clearContents();
}

TEST(StateDialog, RestoresEveryControlFromItsStateTextInAnyLocale) {
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "German" : "C");
        // A default-constructed QLocale is the current default, kept to be set again at the end of
        // the round.
        const QLocale previous;
        if (german) {
            // Set before the dialogs are built, so that their controls start out in this locale.
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        }
        StateDialog dialog;
        const StateDialog fresh;
        ASSERT_TRUE(qvx::testing::show_active(dialog));
        change_everything(dialog);
        const QString state = dialog.writeState();
        // A part is a blank, the control's name and kind, and the value in parentheses. Texts with
        // parentheses start with "%%" and write "(" as %28 and ")" as %29, so "a)b (c" becomes
        // "%%a%29b %28c", while "4.5" stays plain. The expected parts are the same for both
        // locales.
        for (const char* part :
             {" grp_radio(1)", " chkA_check(1)", " snow_check(1)", " rbDead_radio(0)", " rbLive_radio(1)",
              " note_edit(%%a%29b %28c)", " count_edit(1000)", " factor_edit(1.35)", " material_comboboxID(30)",
              " code_comboEdit(%%DIN %281045)", " file_comboIndex(1)",
              " spans_table( 0_0(4.5) 0_1(%%a%29b) 1_0(6.0) 1_1(%%B%281))", " tabs_tab(1)", " cntCopies_spinbox(3)",
              " support(1)", " kinds(1)", " geometry_0_edit(%%f%28x%29%29)"}) {
            EXPECT_TRUE(state.contains(part)) << part << " in " << state.toStdString();
        }
        EXPECT_DOUBLE_EQ(dialog.factor->value(), 1.35);

        change_back(dialog, fresh);
        // Without a real difference here, reading the state back would prove nothing.
        ASSERT_NE(dialog.writeState(), state);
        dialog.readState(state);
        EXPECT_EQ(dialog.writeState(), state);
        // Equal texts alone could hide a mistake made alike in writing and reading, so some
        // controls are asked directly.
        EXPECT_TRUE(dialog.chkA->isChecked());
        EXPECT_EQ(dialog.note->text(), "a)b (c");
        EXPECT_EQ(dialog.code->currentText(), "DIN (1045");
        EXPECT_EQ(dialog.named->text(), "f(x))");
        EXPECT_EQ(dialog.spans->item(0, 1)->text(), "a)b");
        EXPECT_EQ(dialog.count->value(), 1000);
        // Entry 1 is chosen by reading the state, not by a click, and its edit has to be usable
        // all the same.
        EXPECT_TRUE(dialog.kinds->getWidget(1)->isEnabled());
        QLocale::setDefault(previous);
    }
}

TEST(StateDialog, LooksAsAUserSeesIt) {
    StateDialog dialog;
    change_everything(dialog);
    dialog.resize(dialog.sizeHint());
    ASSERT_TRUE(qvx::testing::show_active(dialog));
    // QVX_RUN_DIR is joined to the rest while compiling, so it has to be defined as a string
    // literal.
    const QString folder = QStringLiteral(QVX_RUN_DIR "/../screenshots");
    // Creates missing parent folders too. Saving a picture creates none, so this comes first.
    QDir().mkpath(folder);
    for (const int page : {0, 1}) {
        dialog.tabs->setCurrentIndex(page);
        // Gives the page just switched to some time for its pending layout and paint events before
        // it is grabbed.
        QTest::qWait(20);
        EXPECT_TRUE(dialog.grab().save(folder + QString("/controls_dialog_%1.png").arg(page + 1)));
    }
}

}  // namespace
