/*
 * Builds a dialog of tabbed pages above a row of optional controls, both inside scroll areas
 * bounded by the screen. The constructors make the tabs, the OK button and the areas, but no
 * layout yet. Setters create a control on first use, and lay_out then rebuilds the whole
 * arrangement from the pointers in Private; it also runs when the tab bar is replaced and just
 * before the dialog is shown. Those guarded pointers turn null when their widget is deleted, so
 * they alone tell which controls exist.
 */
#include <qvx/qt/check_box.h>
#include <qvx/qt/combo_box.h>
#include <qvx/qt/push_button.h>
#include <qvx/qt/screen_placement.h>
#include <qvx/qt/tab_dialog.h>
#include <qvx/qt/tab_widget.h>

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>

namespace {

// The tab widget, with its bar within reach of the dialog.
class TabWidget : public QVX_QT_TabWidget {
  public:
    TabWidget(QWidget* parent) : QVX_QT_TabWidget(parent, "tab_widget") {}
    using QTabWidget::setTabBar;
};

// The row of buttons asks for the least width its buttons need: a combo box in it that would be wider once it has
// shown its items neither widens the dialog nor pushes it past the screen.
class ButtonRow : public QWidget {
  public:
    // Until the first lay_out the row has no layout, and QWidget's own hint is used.
    QSize sizeHint() const override { return layout() != nullptr ? layout()->minimumSize() : QWidget::sizeHint(); }
};

Qt::WindowFlags dialog_flags(Qt::WindowFlags flags) {
    // Flags given by the caller replace the default set as a whole, so they must include the title
    // bar buttons wanted.
    return flags ? flags
                 : Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                       Qt::WindowCloseButtonHint;
}

// The spacing around the pages and the row, as the layout pass lays them.
constexpr int pages_beside = 7 + 9;
// 7 above the pages, 5 between pages and row, 7 below the row. These sums must change together
// with the addSpacing calls in lay_out, or the pages get a wrong share of the screen.
constexpr int pages_above_and_below = 7 + 5 + 7;

struct Rooms {
    QSize pages;
    QSize row;
};

// What the pages and the button row may take of the screen the dialog is shown on: the row its width, the pages
// what the row leaves. Nothing is bounded where the dialog has no screen.
Rooms rooms_on_screen(const QWidget& dialog, const QWidget& ok) {
    const QSize room = qvx_qt_roomOnScreen(dialog);
    if (room.isEmpty()) {
        return {};
    }
    // The row is as tall as a button, and a scroll bar where it is wider than the room.
    const int row_height = ok.sizeHint().height() + dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // With a room of 1920 x 1040, a button 25 high and a scroll bar of 15, the pages may take 1904
    // x 981 and the row a width of 1920. The height of the row is left unbounded here.
    return {{room.width() - pages_beside, room.height() - pages_above_and_below - row_height},
            {room.width(), QWIDGETSIZE_MAX}};
}

}  // namespace

// The tabs and the two areas are made once in set_up and reused by each lay_out; the controls
// below them may come and go.
struct QVX_QT_TabDialog::Private {
    TabWidget* tabs = nullptr;
    // The pages and the row of buttons scroll where long texts would make them wider or taller than the screen.
    QScrollArea* pagesArea = nullptr;
    QScrollArea* rowArea = nullptr;
    QPointer<QPushButton> ok;
    QPointer<QPushButton> cancel;
    QPointer<QPushButton> help;
    QPointer<QPushButton> apply;
    QPointer<QPushButton> additional;
    QPointer<QVX_QT_CheckBox> calc;
    QPointer<QWidget> applyOn;
    QPointer<QVX_QT4_ComboBox> applyCombo;
    QPointer<QLabel> applyLabel;
};

QVX_QT_TabDialog::QVX_QT_TabDialog(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QVX_QT_Dialog(parent, name, dialog_flags(flags)), d_(std::make_unique<Private>()) {
    // Page changes are reported both by index and by page here; the constructor taking `modal`
    // reports the index alone.
    set_up(true);
}

QVX_QT_TabDialog::QVX_QT_TabDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QVX_QT_Dialog(parent, name, modal, dialog_flags(flags)), d_(std::make_unique<Private>()) {
    set_up(false);
}

QVX_QT_TabDialog::~QVX_QT_TabDialog() = default;

void QVX_QT_TabDialog::set_up(bool reportPages) {
    d_->tabs = new TabWidget(this);
    connect(d_->tabs, SIGNAL(currentChanged(int)), this, SIGNAL(currentChanged(int)));
    if (reportPages) {
        // Slots run in the order of connection, so listeners get the index before the page.
        connect(d_->tabs, SIGNAL(currentChanged(int)), this, SLOT(slotCurrentChanged(int)));
    }
    d_->ok = new QVX_QT_PushButton(tr("OK"), this, "ok");
    d_->ok->setDefault(true);
    connect(d_->ok, SIGNAL(clicked()), this, SIGNAL(applyButtonPressed()));
    // Connected after applyButtonPressed, so that receivers connected directly can take over the
    // settings before the dialog closes.
    connect(d_->ok, SIGNAL(clicked()), this, SLOT(accept()));
    // The OK button must exist by now, as its height decides how much the row takes from the
    // pages.
    const Rooms rooms = rooms_on_screen(*this, *d_->ok);
    d_->pagesArea = qvx_qt_scrolledWithin(d_->tabs, rooms.pages);
    d_->rowArea = qvx_qt_scrolledWithin(new ButtonRow, rooms.row);
    // The fixed height leaves extra height to the pages.
    d_->rowArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A row wider than the room shows its right end, where OK and Cancel stand; the rest is scrolled to.
    QScrollBar* across = d_->rowArea->horizontalScrollBar();
    // Runs when the range changes, for instance after a resize or a new button; between such
    // changes the user's scroll position stays.
    connect(across, &QScrollBar::rangeChanged, across, [across](int, int last) { across->setValue(last); });
    qvx_qt_keepOnScreenAsItGrows(*this);
}

void QVX_QT_TabDialog::addTab(QWidget* page, const QString& label) {
    d_->tabs->addTab(page, label);
}

void QVX_QT_TabDialog::addTab(QWidget* page, const QIcon& icon, const QString& label) {
    d_->tabs->addTab(page, icon, label);
}

void QVX_QT_TabDialog::insertTab(QWidget* page, const QString& label, int index) {
    // QTabWidget takes the index first and appends the page when the index is out of range, as
    // with -1.
    d_->tabs->insertTab(index, page, label);
}

void QVX_QT_TabDialog::insertTab(QWidget* page, const QIcon& icon, const QString& label, int index) {
    d_->tabs->insertTab(index, page, icon, label);
}

void QVX_QT_TabDialog::changeTab(QWidget* page, const QString& label) {
    // An unknown page gives index -1, which QTabWidget ignores; the other methods that look up a
    // page rely on this too.
    d_->tabs->setTabText(d_->tabs->indexOf(page), label);
}

void QVX_QT_TabDialog::changeTab(QWidget* page, const QIcon& icon, const QString& label) {
    const int index = d_->tabs->indexOf(page);
    d_->tabs->setTabIcon(index, icon);
    d_->tabs->setTabText(index, label);
}

void QVX_QT_TabDialog::removePage(QWidget* page) {
    // Takes the page out of the tabs without deleting the widget.
    d_->tabs->removeTab(d_->tabs->indexOf(page));
}

void QVX_QT_TabDialog::showPage(QWidget* page) {
    d_->tabs->setCurrentWidget(page);
}

void QVX_QT_TabDialog::showTab(int index) {
    d_->tabs->setCurrentIndex(index);
}

void QVX_QT_TabDialog::setTabEnabled(QWidget* page, bool enabled) {
    d_->tabs->setTabEnabled(d_->tabs->indexOf(page), enabled);
}

bool QVX_QT_TabDialog::isTabEnabled(QWidget* page) const {
    return d_->tabs->isTabEnabled(d_->tabs->indexOf(page));
}

QString QVX_QT_TabDialog::tabLabel(QWidget* page) const {
    return d_->tabs->tabText(d_->tabs->indexOf(page));
}

QWidget* QVX_QT_TabDialog::currentPage() const {
    return d_->tabs->currentWidget();
}

QWidget* QVX_QT_TabDialog::widget(int index) const {
    return d_->tabs->widget(index);
}

void QVX_QT_TabDialog::setFont(const QFont& font) {
    QVX_QT_Dialog::setFont(font);
}

QTabBar* QVX_QT_TabDialog::tabBar() const {
    return d_->tabs->tabBar();
}

void QVX_QT_TabDialog::setTabBar(QTabBar* bar) {
    // Qt requires the bar to be set before the first tab is added; afterwards the behaviour is
    // undefined.
    d_->tabs->setTabBar(bar);
    lay_out();
}

void QVX_QT_TabDialog::set_button(QPointer<QPushButton>& button, const QString& text, const char* name,
                                  const char* signal, const char* slot) {
    if (text.isEmpty() && button) {
        // Deleting the button clears the guarded pointer, so has and get report it gone, and
        // QLayout drops the widget by itself.
        delete button;
        return;
    }
    if (!button) {
        button = name ? new QVX_QT_PushButton(this, name) : new QPushButton(this);
        // Connected on creation alone, so a later change of text does not make a click count
        // twice. The signal comes before the slot, so Cancel is announced before reject() runs.
        connect(button, SIGNAL(clicked()), this, signal);
        if (slot) {
            connect(button, SIGNAL(clicked()), this, slot);
        }
        lay_out();
    }
    button->setText(text);
}

void QVX_QT_TabDialog::setOkButton(const QString& text) {
    set_button(d_->ok, text, "ok", SIGNAL(applyButtonPressed()), nullptr);
}

void QVX_QT_TabDialog::setOkButton() {
    setOkButton(tr("OK"));
}

void QVX_QT_TabDialog::setOKButton(const QString& text) {
    // Empty text becomes "OK", so this variant never removes the button, unlike setOkButton.
    setOkButton(text.isEmpty() ? QString("OK") : text);
}

void QVX_QT_TabDialog::setCancelButton(const QString& text) {
    set_button(d_->cancel, text, "cancel dialog", SIGNAL(cancelButtonPressed()), SLOT(reject()));
}

void QVX_QT_TabDialog::setCancelButton() {
    setCancelButton(tr("Cancel"));
}

void QVX_QT_TabDialog::setHelpButton(const QString& text) {
    set_button(d_->help, text, nullptr, SIGNAL(helpButtonPressed()), nullptr);
}

void QVX_QT_TabDialog::setHelpButton() {
    setHelpButton(tr("Help"));
}

void QVX_QT_TabDialog::setApplyButton(const QString& text) {
    // Emits the same signal as OK but has no closing slot, so the dialog stays open.
    set_button(d_->apply, text, "apply settings", SIGNAL(applyButtonPressed()), nullptr);
}

void QVX_QT_TabDialog::setApplyButton() {
    setApplyButton(tr("Apply"));
}

void QVX_QT_TabDialog::setCalcButton(const QString& text) {
    if (text.isEmpty() && d_->calc) {
        delete d_->calc;
        return;
    }
    if (!d_->calc) {
        d_->calc = new QVX_QT_CheckBox(tr("Process immediately"), this, "calc", true);
        // clicked() comes from the user or click(), not from setChecked(), so setting the box in
        // code emits nothing here.
        connect(d_->calc, SIGNAL(clicked()), this, SIGNAL(calcButtonPressed()));
        lay_out();
    }
    d_->calc->setText(text);
}

void QVX_QT_TabDialog::setCalcButton() {
    setCalcButton(tr("Process immediately"));
}

void QVX_QT_TabDialog::setApplyCombo(const QString& label, QVX_QT4_ComboBox* comboBox) {
    if (label.isEmpty() && d_->applyOn) {
        // Takes the label and the combo box with it, including one handed in by the caller, since
        // both are children of this container.
        delete d_->applyOn;
        return;
    }
    if (!d_->applyOn) {
        d_->applyOn = new QWidget(this);
        auto* row = new QHBoxLayout(d_->applyOn);
        row->setContentsMargins(0, 0, 0, 0);
        d_->applyLabel = new QLabel(d_->applyOn);
        if (comboBox) {
            // The caller's combo box changes its parent and from now on lives and dies with the
            // container.
            comboBox->setParent(d_->applyOn);
            comboBox->move(0, 0);
            d_->applyCombo = comboBox;
        } else {
            d_->applyCombo = new QVX_QT4_ComboBox(d_->applyOn, "applyCombo");
        }
        row->addWidget(d_->applyLabel);
        row->addWidget(d_->applyCombo);
        lay_out();
    }
    d_->applyLabel->setText(label);
}

void QVX_QT_TabDialog::setApplyCombo(QVX_QT4_ComboBox* comboBox) {
    // The second argument of tr() is a disambiguation for the translation lookup and is not
    // displayed.
    setApplyCombo(tr("Apply on:", "Anwenden auf:"), comboBox);
}

void QVX_QT_TabDialog::setAdditionalButton(const QString& text, const char* name, const QString& toolTip) {
    // The button it replaces may still be held by the owner; it stays, out of sight.
    if (d_->additional) {
        d_->additional->hide();
    }
    d_->additional = new QVX_QT_PushButton(text, this, name);
    d_->additional->setToolTip(toolTip);
    lay_out();
}

void QVX_QT_TabDialog::SetQvxButton(bool ok, bool cancel, bool help, bool calc) {
    SetQvxButton(ok, cancel, help, calc, false, false, nullptr);
}

// A false flag leaves an existing control as it is and removes nothing. A combo box alone is
// enough to ask for the selector.
void QVX_QT_TabDialog::SetQvxButton(bool ok, bool cancel, bool help, bool calc, bool apply, bool applyCombo,
                                    QVX_QT4_ComboBox* comboBox) {
    if (ok) {
        setOkButton();
    }
    if (cancel) {
        setCancelButton();
    }
    if (help) {
        setHelpButton();
    }
    if (calc) {
        setCalcButton();
    }
    if (apply) {
        setApplyButton();
    }
    if (applyCombo || comboBox) {
        setApplyCombo(comboBox);
    }
}

bool QVX_QT_TabDialog::hasOkButton() const {
    // True as long as the button lives, even if it is hidden.
    return d_->ok;
}

bool QVX_QT_TabDialog::hasCancelButton() const {
    return d_->cancel;
}

bool QVX_QT_TabDialog::hasHelpButton() const {
    return d_->help;
}

bool QVX_QT_TabDialog::hasApplyButton() const {
    return d_->apply;
}

bool QVX_QT_TabDialog::hasCalcButton() const {
    return d_->calc;
}

bool QVX_QT_TabDialog::hasApplyCombo() const {
    return d_->applyOn;
}

bool QVX_QT_TabDialog::hasAdditionalButton() const {
    return d_->additional;
}

QPushButton* QVX_QT_TabDialog::getOkButton() const {
    return d_->ok;
}

QPushButton* QVX_QT_TabDialog::getCancelButton() const {
    return d_->cancel;
}

QPushButton* QVX_QT_TabDialog::getHelpButton() const {
    return d_->help;
}

QPushButton* QVX_QT_TabDialog::getApplyButton() const {
    return d_->apply;
}

QPushButton* QVX_QT_TabDialog::getAdditionalButton() const {
    return d_->additional;
}

QVX_QT_CheckBox* QVX_QT_TabDialog::getCalcCheck() const {
    return d_->calc;
}

QVX_QT4_ComboBox* QVX_QT_TabDialog::getApplyCombo() const {
    // A combo box that was moved elsewhere and outlived the container is no longer reported.
    return d_->applyOn ? d_->applyCombo.data() : nullptr;
}

void QVX_QT_TabDialog::show() {
    setVisible(true);
}

void QVX_QT_TabDialog::setVisible(bool visible) {
    // Showing a visible dialog again must not repeat the signal or the layout.
    if (visible && !isVisible()) {
        // A dialog embedded in another widget does not take the focus from its surroundings.
        if (isWindow()) {
            d_->tabs->setFocus();
        }
        // Emitted before lay_out, so handlers can still add pages and buttons that the first
        // layout then includes.
        emit aboutToShow();
        lay_out();
    }
    QVX_QT_Dialog::setVisible(visible);
}

void QVX_QT_TabDialog::setBeta(const QString& text) {
    setCaption(text);
}

void QVX_QT_TabDialog::slotCurrentChanged(int index) {
    // When the last page goes, the index is -1 and listeners receive a null page.
    emit currentChanged(d_->tabs->widget(index));
}

void QVX_QT_TabDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        // F1 asks for help even without a Help button, and the event still reaches the base class.
        emit helpButtonPressed();
    }
    QVX_QT_Dialog::keyPressEvent(event);
}

// The row of buttons is laid out from the right: Help, Cancel, Apply and OK, then the selector, the
// additional button and the check box, with a stretch where the row has room.
void QVX_QT_TabDialog::lay_out() {
    // A widget holds one layout at a time, so the old ones go first. Deleting a layout leaves its
    // widgets alive, and they are added again below.
    delete layout();
    delete d_->rowArea->widget()->layout();
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addSpacing(7);
    auto* pages = new QHBoxLayout;
    pages->addSpacing(7);
    pages->addWidget(d_->pagesArea, 1);
    pages->addSpacing(9);
    main->addLayout(pages, 1);
    main->addSpacing(5);
    // What is added first stands furthest right. With Help, Cancel and OK the row reads from the
    // left: stretch, OK, Cancel, Help, then 7 pixels of margin.
    auto* row = new QBoxLayout(QBoxLayout::RightToLeft, d_->rowArea->widget());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    main->addWidget(d_->rowArea);
    main->addSpacing(7);

    row->addSpacing(7);
    for (QPushButton* button : {d_->help.data(), d_->cancel.data(), d_->apply.data(), d_->ok.data()}) {
        if (button) {
            row->addWidget(button);
            row->addSpacing(5);
            button->raise();
        }
    }
    if (d_->applyOn) {
        // The stretch pushes the selector to the left, away from the buttons; if the check box
        // follows, its own stretch shares the free width.
        row->addStretch();
        row->addWidget(d_->applyOn);
        row->addSpacing(8);
    }
    if (d_->additional) {
        row->addSpacing(8);
        row->addWidget(d_->additional);
    }
    if (d_->calc) {
        row->addStretch();
        row->addWidget(d_->calc);
        row->addSpacing(8);
    } else if (!d_->applyOn) {
        // With neither selector nor check box, this stretch at the left end keeps the buttons
        // together on the right.
        row->addStretch();
    }
    // Applies the layout at once instead of at the next layout event, so sizes are up to date
    // before the dialog appears.
    main->activate();
}
