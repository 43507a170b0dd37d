#include <qvx/qt/screen_placement.h>
#include <qvx/qt/wizard.h>

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

const QString caption_prefix = QStringLiteral("Quorvex: ");

// Every button of the wizard's row; it shows the custom ones only where an option asks for them.
constexpr QWizard::WizardButton row_buttons[] = {
    QWizard::BackButton,   QWizard::NextButton,    QWizard::CommitButton,  QWizard::FinishButton, QWizard::CancelButton,
    QWizard::HelpButton,   QWizard::CustomButton1, QWizard::CustomButton2, QWizard::CustomButton3};

// What the wizard's header, margins and button row take beside and above a page, in button heights.
constexpr int rows_beside_page = 6;

// A wizard button no wider than its share of the screen: a longer text shows its start, and all of it as the tip.
class BoundedButton : public QPushButton {
  public:
    explicit BoundedButton(int widest) : widest_(widest) {}

    QSize sizeHint() const override {
        const QSize wanted = QPushButton::sizeHint();
        return {widest_ > 0 ? std::min(wanted.width(), widest_) : wanted.width(), wanted.height()};
    }
    QSize minimumSizeHint() const override { return sizeHint().boundedTo(QPushButton::minimumSizeHint()); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const int inside = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
        option.text = fontMetrics().elidedText(text(), Qt::ElideRight, inside);
        setToolTip(option.text != text() ? text() : QString());
        painter.drawControl(QStyle::CE_PushButton, option);
    }

  private:
    int widest_;
};

void wrap_wide_labels(QWidget& within, int widest) {
    for (QLabel* label : within.findChildren<QLabel*>()) {
        if (label->sizeHint().width() > widest) {
            label->setWordWrap(true);
        }
    }
}

bool in_a_page(const QWidget& wizard, const QWidget& widget) {
    for (const QWidget* above = widget.parentWidget(); above != nullptr && above != &wizard;
         above = above->parentWidget()) {
        if (qobject_cast<const QWizardPage*>(above) != nullptr) {
            return true;
        }
    }
    return false;
}

// Has the wizard measure itself afresh, as it does when the current page's title changes.
void measure_again(QWizard& wizard) {
    if (QWizardPage* shown = wizard.currentPage(); shown != nullptr) {
        shown->setTitle(shown->title());
    }
}

// The height the wrapped text of `label` takes at its width. Qt answers no less than the label's least height, which
// the label keeps from the longest title it showed; asked without it, a shorter title gets its own height back.
int text_height(QLabel& label) {
    const int least = label.minimumHeight();
    if (const int asked = label.heightForWidth(label.width()); asked > least || least == 0) {
        return asked;
    }
    label.setMinimumHeight(0);
    const int height = label.heightForWidth(label.width());
    label.setMinimumHeight(least);
    return height;
}

// Gives a header label whose words wrap the height its text takes at its width, as far as the wizard's least height
// then stays within `room`; a text taller than that is still cut, down to one line where the wizard is over the room.
// The wizard is measured first, so that its least height is the one of its pages as they are now, and the label never
// takes more than the room has. A label the page shown leaves hidden is left as it is: the room is another page's.
void settle_header_label(QWizard& wizard, QLabel& label, QSize room) {
    if (!label.isVisible()) {
        return;
    }
    measure_again(wizard);
    const int taken = std::max(label.minimumHeight(), label.minimumSizeHint().height());
    const int spare = room.height() - wizard.minimumHeight();
    const int height = std::max(std::min(text_height(label), taken + spare), label.fontMetrics().height());
    if (height > 0 && height != label.minimumHeight()) {
        label.setMinimumHeight(height);
        measure_again(wizard);
    }
}

// Qt lays a header label whose words wrap out at the height of its first lines and cuts the rest; such a label is
// settled once the resize or the turn that changed it has ended.
void fit_header_label(QWizard& wizard, QLabel& label, QSize room) {
    if (!label.wordWrap() || !label.isVisible() || text_height(label) == label.minimumHeight()) {
        return;
    }
    QMetaObject::invokeMethod(
        &wizard,
        [shown = QPointer<QWizard>(&wizard), fitted = QPointer<QLabel>(&label), room] {
            if (shown != nullptr && fitted != nullptr) {
                settle_header_label(*shown, *fitted, room);
            }
        },
        Qt::QueuedConnection);
}

// Fits a header label as the wizard gives it a new width.
class HeaderLabelHeight : public QObject {
  public:
    explicit HeaderLabelHeight(QWizard& wizard) : QObject(&wizard), wizard_(wizard) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* label = qobject_cast<QLabel*>(watched); label != nullptr && event->type() == QEvent::Resize) {
            fit_header_label(wizard_, *label, qvx_qt_roomOnScreen(wizard_));
        }
        return false;
    }

  private:
    QWizard& wizard_;
};

// The header's labels are the wizard's own, outside the pages, and cannot scroll: they are no wider than the room, a
// word wider than that cut there, and as tall as their wrapped lines; the bounds hold for titles the pages are given
// while the wizard shows.
void bound_header(QWizard& wizard, QSize room) {
    for (QLabel* label : wizard.findChildren<QLabel*>()) {
        if (in_a_page(wizard, *label) || label->maximumWidth() == room.width()) {
            continue;
        }
        label->setMaximumWidth(room.width());
        label->installEventFilter(new HeaderLabelHeight(wizard));
    }
}

// Fits the header's heights to the texts of the page shown.
void fit_header_heights(QWizard& wizard, QSize room) {
    for (QLabel* label : wizard.findChildren<QLabel*>()) {
        if (!in_a_page(wizard, *label)) {
            fit_header_label(wizard, *label, room);
        }
    }
}

// Has the wizard fit its header to the texts of the page shown: as it turns to a page, and where the page shown is
// given a title or subtitle while it shows. Qt then lays the header out anew, making the labels of a header it had
// not shown yet, and asks the wizard for a new layout.
class HeaderTexts : public QObject {
  public:
    HeaderTexts(QWizard& wizard, std::function<void()> fit) : QObject(&wizard), wizard_(wizard), fit_(std::move(fit)) {
        connect(&wizard, &QWizard::currentIdChanged, this, &HeaderTexts::fit_now);
        wizard.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest && wizard_.isVisible() && shown_texts() != fitted_) {
            QMetaObject::invokeMethod(this, &HeaderTexts::fit_now, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    // Before the wizard shows, its header has no width yet to fit the heights to: that is done once it shows.
    void fit_now() {
        fitted_ = wizard_.isVisible() ? shown_texts() : QStringList();
        fit_();
    }

    QStringList shown_texts() const {
        const QWizardPage* shown = wizard_.currentPage();
        return shown != nullptr ? QStringList{shown->title(), shown->subTitle()} : QStringList();
    }

    QWizard& wizard_;
    std::function<void()> fit_;
    QStringList fitted_;
};

// Wraps the words of labels wider than `room`; a page that is still too large for it scrolls there, whole.
void fit_page(QWizardPage& page, QSize room) {
    wrap_wide_labels(page, room.width());
    const QSize wanted = page.sizeHint();
    if (page.layout() == nullptr || (wanted.width() <= room.width() && wanted.height() <= room.height())) {
        return;
    }
    auto* content = new QWidget;
    content->setLayout(page.layout());  // takes the layout and the widgets it holds over from the page
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(qvx_qt_scrolledWithin(content, room));
}

}  // namespace

QVX_QT4_Wizard::QVX_QT4_Wizard(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWizard(parent, flags) {
    setObjectName(QString::fromUtf8(name));
    const QSize room = qvx_qt_roomOnScreen(*this);
    for (const QWizard::WizardButton which : row_buttons) {
        auto* bounded = new BoundedButton(room.width() / 3);
        bounded->setText(button(which)->text());  // the wizard names its own buttons only as it makes them
        bounded->hide();                            // and shows those its layout and options ask for
        setButton(which, bounded);
    }
    // A page added while the wizard is shown is fitted as the pages were when it showed.
    connect(this, &QWizard::pageAdded, this, [this](int id) {
        if (const QSize room = page_room(); isVisible() && !room.isEmpty()) {
            fit_page(*page(id), room);
        }
    });
    new HeaderTexts(*this, [this] { fit_header(); });
    qvx_qt_keepOnScreenAsItGrows(*this);
}

// The header shows the title and subtitle of the page shown, which it takes as the page changes or is given new ones.
void QVX_QT4_Wizard::fit_header() {
    const QSize room = qvx_qt_roomOnScreen(*this);
    if (room.isEmpty()) {
        return;
    }
    wrap_wide_labels(*this, room.width());
    // The wizard took its least size from the header as it was; the same format measures it anew.
    setTitleFormat(titleFormat());
    // It grew to the unwrapped header meanwhile, and goes back within the screen where it now may. Before it shows it
    // has no size of its own yet, and is given one as it shows.
    if (isVisible() && width() > room.width() && minimumWidth() <= room.width()) {
        resize(room.width(), height());
    }
    // The wizard makes its header's labels as it first needs them, and takes its least size from them then.
    bound_header(*this, page_room());
    measure_again(*this);
    // A page turned to brings its own title and subtitle, at the width the header has.
    if (isVisible()) {
        fit_header_heights(*this, room);
    }
}

void QVX_QT4_Wizard::setVisible(bool visible) {
    if (visible) {
        fit_within_screen();
    }
    QWizard::setVisible(visible);
}

// The pages' words and the header's wrap, and a page still too large scrolls, so that the buttons stay on the screen.
void QVX_QT4_Wizard::fit_within_screen() {
    const QSize room = qvx_qt_roomOnScreen(*this);
    if (room.isEmpty()) {
        return;
    }
    const QSize pages = page_room();
    for (const int id : pageIds()) {
        fit_page(*page(id), pages);
    }
    wrap_wide_labels(*this, room.width());
}

QSize QVX_QT4_Wizard::page_room() const {
    const QSize room = qvx_qt_roomOnScreen(*this);
    const int row = button(QWizard::CancelButton)->sizeHint().height();
    const int margins = 4 * style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    return room.isEmpty() ? room : QSize(room.width() - margins, room.height() - rows_beside_page * row - margins);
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
