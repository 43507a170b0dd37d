#include <qvx/qt/application.h>
#include <qvx/qt/message_box.h>
#include <qvx/qt/message_box_answers.h>
#include <qvx/qt/screen_placement.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

qvx::qt::MessageBoxAnswerer& installed_answerer() {
    static qvx::qt::MessageBoxAnswerer answerer;
    return answerer;
}

// The installed answerer's answer for a box, if one is installed.
std::optional<int> answered_without_showing(QMessageBox::Icon icon, const QString& title, const QString& text) {
    const auto& answerer = installed_answerer();
    if (!answerer) {
        return std::nullopt;
    }
    return answerer({icon, title, text});
}

const QString title_prefix = "Quorvex: ";
constexpr int about_icon_side = 64;
constexpr int default_flag = 0x100;
constexpr int escape_flag = 0x200;

QString prefixed(const QString& title) {
    return title.startsWith(title_prefix) ? title : title_prefix + title;
}

QString critical_title(const QString& title) {
    return title.isEmpty() ? QCoreApplication::translate("QVX_QT_MessageBox", "Error!") : title;
}

// A normal cursor while the box is open, even under a wait cursor.
class ArrowCursor {
  public:
    ArrowCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ArrowCursor(const ArrowCursor&) = delete;
    ArrowCursor& operator=(const ArrowCursor&) = delete;
    ~ArrowCursor() { QApplication::restoreOverrideCursor(); }
};

// Runs `show` over the resolved parent, and deletes a parent that was made for it.
template <class Show>
auto over_resolved_parent(QWidget* parent, Show show) {
    const ArrowCursor cursor;
    bool owned = false;
    QWidget* resolved = resolveParentWidget(true, owned, parent);
    const auto result = show(resolved);
    if (owned && resolved != nullptr) {
        resolved->deleteLater();
    }
    return result;
}

/// The part of the screen's height a message's text may take before it scrolls.
constexpr double tallest_text_share = 0.6;
// A message box is at most this wide, and leaves this much of a wider screen beside it; on a screen no wider
// than the small width it may take the whole width. These are the bounds the box keeps for any text.
constexpr int widest_box_width = 1000;
constexpr int box_side_room = 480;
constexpr int small_screen_width = 1024;
// An icon takes no more than this part of the screen's smaller side.
constexpr double largest_icon_share = 0.25;
// A text that wraps is first laid out in a box this wide, or half the screen where that is less.
constexpr int first_wrap_box_width = 500;

// What a window manager's frame adds to a shown window's size; nothing for a window not shown or not framed.
QSize frame_of(const QWidget& window) {
    return window.isVisible() ? window.frameGeometry().size() - window.size() : QSize(0, 0);
}

// What the frame adds to the box: its own once it shows framed, else, as it is bounded before it shows, that of its
// parent's window or of another framed window of the program, which the window manager frames alike.
QSize frame_around(const QWidget& box) {
    std::vector<const QWidget*> windows{&box};
    if (const QWidget* parent = box.parentWidget()) {
        windows.push_back(parent->window());
    }
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        windows.push_back(window);
    }
    for (const QWidget* window : windows) {
        const QSize frame = frame_of(*window);
        if (frame.width() > 0 || frame.height() > 0) {
            return frame.expandedTo(QSize(0, 0));
        }
    }
    return {0, 0};
}

// Whether a frame takes more room on either side than another.
bool larger(QSize frame, QSize than) {
    return frame.width() > than.width() || frame.height() > than.height();
}

// Whether the window with its frame is wider or taller than its screen holds.
bool past_screen(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        return false;
    }
    const QSize room = screen->availableGeometry().size();
    const QSize framed = window.frameGeometry().size();
    return framed.width() > room.width() || framed.height() > room.height();
}

bool shows_markup(const QLabel& label) {
    return label.textFormat() == Qt::RichText ||
           (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
}

// A label's text with its lines broken at spaces and a word wider than the line broken anywhere, so that every
// character shows within its width. A label cannot keep that: it sets its wrap mode back on every layout. The text is
// selected and copied with the mouse as the label's is. The label lives on inside, of no size, as the text the box
// holds; a text set on it later is shown in its place until the box finds it a place of its own.
class AnywhereText : public QTextBrowser {
  public:
    AnywhereText(QLabel& label, QWidget* parent) : QTextBrowser(parent), label_(&label) {
        setFrameShape(QFrame::NoFrame);
        setReadOnly(true);
        setTextInteractionFlags(label.textInteractionFlags());
        setFocusPolicy(label.focusPolicy());
        setContextMenuPolicy(label.contextMenuPolicy());
        // Links of a text of markup open as the label's do; none leads this view elsewhere.
        setOpenLinks(false);
        setOpenExternalLinks(label.openExternalLinks());
        // The box's area scrolls the text; this view shows it whole.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
        viewport()->setCursor(label.cursor());
        setFont(label.font());
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        for (QTextDocument* document : {document(), &measured_}) {
            document->setDefaultFont(label.font());
            document->setDocumentMargin(0);
            QTextOption option = document->defaultTextOption();
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            option.setAlignment(label.alignment() & Qt::AlignHorizontal_Mask);
            document->setDefaultTextOption(option);
        }
        take_text();
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // A widget shown within this one asks it for a new layout as its text changes.
        label.setParent(this);
        label.setGeometry(0, 0, 0, 0);
        label.show();
    }
    bool hasHeightForWidth() const override { return true; }
    // Measured in a copy of the text, so that the text shown keeps its lines at the width it has. The box's layout
    // asks again and again at the same few widths, and each measure lays the whole text out anew.
    int heightForWidth(int width) const override {
        width = std::max(1, width);
        const auto known = heights_.find(width);
        if (known != heights_.end()) {
            return known->second;
        }
        measured_.setTextWidth(width);
        const int height = static_cast<int>(std::ceil(measured_.size().height()));
        heights_.emplace(width, height);
        return height;
    }
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }
    QSize minimumSizeHint() const override { return {1, fontMetrics().height()}; }

  protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest && take_text()) {
            updateGeometry();
        }
        return QTextBrowser::event(event);
    }

  private:
    // Takes the label's text where it changed; true where it did.
    bool take_text() {
        if (label_ == nullptr || label_->text() == text_) {
            return false;
        }
        text_ = label_->text();
        heights_.clear();
        if (shows_markup(*label_)) {
            setHtml(text_);
            measured_.setHtml(text_);
        } else {
            setPlainText(text_);
            measured_.setPlainText(text_);
        }
        return true;
    }

    // The box may take its label back, or delete it as its informative text goes.
    QPointer<QLabel> label_;
    // Not a child, so that the text shown is the document found within the view.
    mutable QTextDocument measured_;
    // The heights measured for the text, by width.
    mutable std::map<int, int> heights_;
    QString text_;
};

// The area a text scrolls in, with the text it was made for. The box lays its texts out anew as its icon or its
// informative text changes, taking its labels back from their areas, and a text set later may need another area or
// none: such an area is done with.
class TextArea : public QScrollArea {
  public:
    TextArea(QLabel& label, QWidget* box) : QScrollArea(box), label_(&label), text_(label.text()) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
    }
    QLabel* label() const { return label_; }
    // Whether the area no longer shows its label as it was made to: the label went, holds another text, or was
    // laid out by the box without the area.
    bool done_with(const QLayout& layout) {
        return label_ == nullptr || label_->text() != text_ || layout.indexOf(this) < 0;
    }

  private:
    QPointer<QLabel> label_;
    QString text_;
};

// A message or its informative text taller than the screen, such as a long list of files or a long paragraph, or
// with a word wider than the screen, scrolls within its box, so that the box and its buttons stay on the screen; the
// text stays whole. It is decided as the box is first laid out, with the text it shows then, and again as the box lays
// out a text set while it shows or before it shows again, or lays its texts out anew.
class ScreenBound : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(static_cast<QWidget*>(watched)->window());
        switch (event->type()) {
            case QEvent::Polish:
                if (watched == box) {
                    bound(*box);
                }
                break;
            case QEvent::Show:
                // A box shown again takes its size for the texts it holds now before it is placed on the screen.
                if (watched == box) {
                    bound(*box);
                } else {
                    bound_later(box);
                }
                break;
            case QEvent::Move:
                // A box shown before any framed window of the program learns its frame only as the window manager
                // frames it; where the frame then takes it past the screen's size, its texts are laid out anew.
                if (watched == box && box->isVisible() && larger(frame_of(*box), frame_) && past_screen(*box)) {
                    bound_later(box);
                }
                break;
            case QEvent::Resize:
                // The box lays out a text set while it shows at once; it scrolls from the next turn of the event loop.
                if (box != nullptr && box->isVisible()) {
                    bound_later(box);
                }
                break;
            case QEvent::LayoutRequest:
            case QEvent::ChildRemoved:
                // A text within an area changed or was taken from it.
                bound_later(box);
                break;
            default:
                break;
        }
        return false;
    }

  private:
    // Decides once the events of this turn are done, where the box's texts go.
    void bound_later(QMessageBox* box) {
        if (box == nullptr || pending_) {
            return;
        }
        pending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this, box] {
                pending_ = false;
                bound(*box);
            },
            Qt::QueuedConnection);
    }

    // Takes each text back into the box's layout, where its area was, from an area the box is done with, or from
    // every area where `all`.
    static void release_done_with(QMessageBox& box, bool all) {
        auto* grid = qobject_cast<QGridLayout*>(box.layout());
        if (grid == nullptr) {
            return;
        }
        for (TextArea* area : box.findChildren<TextArea*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!all && !area->done_with(*grid)) {
                continue;
            }
            const int at = grid->indexOf(area);
            int row = 0;
            int column = 0;
            int rows = 0;
            int columns = 0;
            if (at >= 0) {
                grid->getItemPosition(at, &row, &column, &rows, &columns);
                grid->removeWidget(area);
            }
            QLabel* label = area->label();
            if (label != nullptr && area->isAncestorOf(label)) {
                const bool hidden = label->isHidden();
                label->setParent(&box);
                label->setMaximumWidth(QWIDGETSIZE_MAX);
                if (at >= 0) {
                    grid->addWidget(label, row, column, rows, columns);
                }
                label->setHidden(hidden);
            }
            delete area;
        }
    }

    // The width the margins and the columns left of the text take beside it: the icon and the room the box keeps
    // after it.
    static int beside_text(const QGridLayout& grid, int row, int column) {
        const QMargins margins = grid.contentsMargins();
        int beside = margins.left() + margins.right();
        for (int left = 0; left < column; ++left) {
            if (const QLayoutItem* item = grid.itemAtPosition(row, left)) {
                beside += item->sizeHint().width() + std::max(0, grid.horizontalSpacing());
            }
        }
        return beside;
    }

    // The box takes no more than this width, whatever its text asks: the widest text that leaves its scroll bar
    // inside the box.
    static int widest_text(int screen_width, int beside) {
        const int widest_box = screen_width <= small_screen_width
                                   ? screen_width
                                   : std::min(screen_width - box_side_room, widest_box_width);
        return std::max(0, widest_box - beside);
    }

    // The size of the label's text with its lines wrapped at `width` where they have room to break; a word wider
    // than that keeps its width.
    static QSize wrapped(const QLabel& label, int width) {
        if (shows_markup(label)) {
            return wrapped_markup(label, width);
        }
        return label.fontMetrics()
            .boundingRect(QRect(0, 0, std::max(1, width), QWIDGETSIZE_MAX), Qt::TextWordWrap, label.text())
            .size();
    }

    // The same for a text of markup, laid out as the label shows it: its lines broken by tags, not by the text's
    // own line breaks.
    static QSize wrapped_markup(const QLabel& label, int width) {
        QTextDocument document;
        document.setDefaultFont(label.font());
        document.setDocumentMargin(0);
        // A label breaks its lines at spaces only, where a document alone would break a long word anywhere.
        QTextOption option = document.defaultTextOption();
        option.setWrapMode(QTextOption::WordWrap);
        document.setDefaultTextOption(option);
        document.setHtml(label.text());
        document.setTextWidth(std::max(1, width));
        return {static_cast<int>(std::ceil(document.idealWidth())), static_cast<int>(std::ceil(document.size().height()))};
    }

    // An icon larger than a share of the screen, a picture given as the icon, is shown whole at that size.
    static void bound_icon(QMessageBox& box, QSize room) {
        auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
        const QPixmap picture = icon != nullptr ? icon->pixmap(Qt::ReturnByValue) : QPixmap();
        const int largest = static_cast<int>(std::min(room.width(), room.height()) * largest_icon_share);
        if (picture.isNull() || (picture.width() <= largest && picture.height() <= largest)) {
            return;
        }
        icon->setPixmap(picture.scaled(largest, largest, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    // The height the details take below the buttons when they show, or 0 for a box without details.
    static int details_height(const QMessageBox& box) {
        const auto* details = box.findChild<QTextEdit*>();
        if (box.detailedText().isEmpty() || details == nullptr) {
            return 0;
        }
        const auto* grid = qobject_cast<const QGridLayout*>(box.layout());
        // The view keeps a fixed height whatever its size hint; the widget around it adds the line above it.
        const QWidget* around = details->parentWidget();
        const int height = around != nullptr && around != &box
                               ? around->sizeHint().height()
                               : std::min(details->sizeHint().height(), details->maximumHeight());
        return height + (grid != nullptr ? grid->verticalSpacing() : 0);
    }

    void bound(QMessageBox& box) {
        // The box with its frame stays on the screen; texts laid out for a smaller frame that now leaves the box too
        // large are laid out anew.
        const QSize frame = frame_around(box);
        release_done_with(box, box.isVisible() && larger(frame, frame_) && past_screen(box));
        frame_ = frame;
        const QScreen* screen = box.screen();
        if (screen == nullptr) {
            return;
        }
        const QSize room = screen->availableGeometry().size() - frame;
        bound_icon(box, room);
        const auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        // The text and the informative text below it share the height, less what the details take once they show.
        const int texts = informative != nullptr && !informative->text().isEmpty() ? 2 : 1;
        const int share = static_cast<int>(room.height() * tallest_text_share) - details_height(box);
        const int tallest = std::max(box.fontMetrics().height(), share / texts);
        for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
            bound(box, box.findChild<QLabel*>(QString::fromLatin1(name)), room, tallest);
        }
    }

    void bound(QMessageBox& box, QLabel* label, QSize room, int tallest) {
        auto* grid = qobject_cast<QGridLayout*>(box.layout());
        const int at = grid != nullptr && label != nullptr ? grid->indexOf(label) : -1;
        if (at < 0) {
            return;
        }
        label->installEventFilter(this);
        int row = 0;
        int column = 0;
        int rows = 0;
        int columns = 0;
        grid->getItemPosition(at, &row, &column, &rows, &columns);
        const int beside = beside_text(*grid, row, column);
        const int widest = widest_text(room.width(), beside);
        // As tall as the box first lays the text out: a text that wraps in a box of the first width.
        const QSize first = wrapped(*label, std::min(room.width() / 2, first_wrap_box_width) - beside);
        if (first.height() <= tallest && first.width() <= widest) {
            return;
        }
        grid->removeWidget(label);
        auto* area = new TextArea(*label, &box);
        const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const QSize shown = wrapped(*label, widest - bar);
        if (shown.width() <= widest - bar) {
            area->setWidget(label);
            area->setMinimumSize(std::min(label->sizeHint().width() + bar, widest), std::min(shown.height(), tallest));
            // The box keeps a text beside an informative text at least as wide as it first laid it out; where its
            // words can break within the area, they wrap at the area's width, so that no line scrolls sideways.
            label->setMaximumWidth(area->minimumWidth() - bar);
        } else {
            // A word wider than the area breaks where the line ends, and the text beside it still breaks at spaces.
            auto* text = new AnywhereText(*label, area);
            // The area is as wide as that; a long text laid out at the widths the area passes before it is placed
            // took the square of its length.
            text->setMinimumWidth(widest - bar);
            area->setWidget(text);
            area->setMinimumSize(widest, std::min(text->heightForWidth(widest - bar), tallest));
        }
        // The box takes the height its parts ask for, and a scroll area asks for more than it needs.
        area->setMaximumHeight(area->minimumHeight());
        grid->addWidget(area, row, column, rows, columns);
        // The label's holder hears of a text set on it later.
        label->parentWidget()->installEventFilter(this);
    }

    bool pending_ = false;
    // The frame the box was last bounded with.
    QSize frame_{0, 0};
};

// Messages quote names the user gave, files and scopes among them, and carry no markup of their own: a quoted
// "<b>" is shown as written, not taken for rich text.
void show_as_written(QMessageBox& box) {
    box.setTextFormat(Qt::PlainText);
    qvx::qt::keepOnScreen(box);
}

// Adds the buttons of the given codes; a code may carry the default or the escape mark.
void add_coded_buttons(QMessageBox& box, std::initializer_list<int> codes) {
    for (const int code : codes) {
        if (code == 0) {
            continue;
        }
        QPushButton* button = box.addButton(QMessageBox::StandardButton(code & ~(default_flag | escape_flag)));
        if ((code & default_flag) != 0) {
            box.setDefaultButton(button);
        }
        if ((code & escape_flag) != 0) {
            box.setEscapeButton(button);
        }
    }
}

// The button that closing `box` chooses, as the box finds it for the Escape key: the one so marked, the only one,
// or the only one that rejects or answers no; none where no button closes it.
QAbstractButton* closing_button(const QMessageBox& box) {
    if (box.escapeButton() != nullptr) {
        return box.escapeButton();
    }
    const QList<QAbstractButton*> buttons = box.buttons();
    if (buttons.size() == 1) {
        return buttons.front();
    }
    for (const QMessageBox::ButtonRole role : {QMessageBox::RejectRole, QMessageBox::NoRole}) {
        const auto of_role = [&box, role](QAbstractButton* button) { return box.buttonRole(button) == role; };
        if (std::count_if(buttons.begin(), buttons.end(), of_role) == 1) {
            return *std::find_if(buttons.begin(), buttons.end(), of_role);
        }
    }
    return nullptr;
}

// Shows `box`, made on the heap as another handler may delete the window under it while it shows, and answers what
// `answer` makes of the button chosen and the box's result; deletes the box. A box deleted with its window, or one
// that could not show as the application's event loops end, answers as closing it does; the latter's title and text
// go to standard error, where they are not lost.
template <class Answer>
auto answer_of(QMessageBox* made, Answer answer) {
    const QPointer<QMessageBox> box(made);
    QAbstractButton* closing = closing_button(*box);
    const auto closed = answer(*box, closing, closing != nullptr ? int(box->standardButton(closing)) : 0);
    const int result = box->exec();
    if (box.isNull()) {
        return closed;
    }
    // Every answer hides the box before its event loop ends; one still shown was ended by the application quitting.
    const bool unseen = box->isVisible();
    if (unseen) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(box->windowTitle()), qPrintable(box->text()));
    }
    const auto chosen = unseen ? closed : answer(*box, box->clickedButton(), result);
    delete box.data();
    return chosen;
}

int with_codes(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text,
               std::initializer_list<int> codes) {
    if (const auto answer = answered_without_showing(icon, prefixed(title), text)) {
        return *answer;
    }
    return over_resolved_parent(parent, [&](QWidget* resolved) {
        auto* box = new QMessageBox(icon, prefixed(title), text, QMessageBox::NoButton, resolved);
        show_as_written(*box);
        add_coded_buttons(*box, codes);
        return answer_of(box, [](const QMessageBox&, const QAbstractButton*, int result) { return result; });
    });
}

int with_texts(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text,
               std::initializer_list<QString> texts, int default_button, int escape_button) {
    if (const auto answer = answered_without_showing(icon, prefixed(title), text)) {
        return *answer;
    }
    return over_resolved_parent(parent, [&](QWidget* resolved) {
        auto* box = new QMessageBox(icon, prefixed(title), text, QMessageBox::NoButton, resolved);
        show_as_written(*box);
        std::vector<QPushButton*> buttons;
        for (const QString& label : texts) {
            // The first button is always there: OK when it has no text.
            if (buttons.empty() && label.isEmpty()) {
                buttons.push_back(box->addButton(QDialogButtonBox::tr("OK"), QMessageBox::ActionRole));
            } else if (!label.isEmpty()) {
                buttons.push_back(box->addButton(label, QMessageBox::ActionRole));
            }
        }
        const auto valid = [&buttons](int number) { return number >= 0 && number < static_cast<int>(buttons.size()); };
        if (valid(default_button)) {
            box->setDefaultButton(buttons[static_cast<std::size_t>(default_button)]);
        }
        if (valid(escape_button)) {
            box->setEscapeButton(buttons[static_cast<std::size_t>(escape_button)]);
        }
        return answer_of(box, [&buttons, escape_button](const QMessageBox&, const QAbstractButton* chosen, int) {
            const auto number = std::find(buttons.begin(), buttons.end(), chosen);
            return number != buttons.end() ? static_cast<int>(number - buttons.begin()) : escape_button;
        });
    });
}

}  // namespace

bool qvx::qt::eventLoopsEnding() {
    if (QCoreApplication::instance() == nullptr) {
        return false;
    }
    // An event loop started while the application quits ends at once, before it runs any event. The user's input
    // waits for the window that is to take it.
    QEventLoop probe;
    QTimer::singleShot(0, &probe, &QEventLoop::quit);
    return probe.exec(QEventLoop::ExcludeUserInputEvents) == -1;
}

void qvx::qt::keepOnScreen(QMessageBox& box) {
    box.installEventFilter(new ScreenBound(&box));
    qvx_qt_keepOnScreenAsItGrows(box);
}

qvx::qt::MessageBoxAnswerer qvx::qt::setMessageBoxAnswerer(MessageBoxAnswerer answerer) {
    return std::exchange(installed_answerer(), std::move(answerer));
}

void QVX_QT_MessageBox::setInformativeText(const QString& text) {
    QMessageBox::setInformativeText(text);
    if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        label->setTextFormat(Qt::PlainText);
    }
}

QVX_QT_MessageBox::QVX_QT_MessageBox(const QString& title, const QString& text, Icon icon, int button0, int button1,
                                     int button2, QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QMessageBox(icon, prefixed(title), text, NoButton, nullptr, flags) {
    show_as_written(*this);
    bool owned = false;
    setParent(resolveParentWidget(true, owned, parent), windowFlags());
    owns_parent_ = owned;
    add_coded_buttons(*this, {button0, button1, button2});
    setObjectName(QString::fromUtf8(name));
}

QVX_QT_MessageBox::QVX_QT_MessageBox(QWidget* parent, const char* name) : QMessageBox() {
    show_as_written(*this);
    bool owned = false;
    setParent(resolveParentWidget(true, owned, parent), windowFlags());
    owns_parent_ = owned;
    setObjectName(QString::fromUtf8(name));
}

QVX_QT_MessageBox::~QVX_QT_MessageBox() {
    if (owns_parent_ && parentWidget() != nullptr) {
        parentWidget()->deleteLater();
    }
}

void QVX_QT_MessageBox::about(QWidget* parent, const QString& title, const QString& text) {
    over_resolved_parent(parent, [&](QWidget* resolved) {
        // As Qt's own about box, the program's icon beside the text, kept on the screen as every box is.
        auto* box = new QMessageBox(Information, prefixed(title), text, Ok, resolved);
        const QIcon icon = box->windowIcon();
        box->setIconPixmap(icon.pixmap(icon.actualSize(QSize(about_icon_side, about_icon_side))));
        qvx::qt::keepOnScreen(*box);
        return answer_of(box, [](const QMessageBox&, const QAbstractButton*, int result) { return result; });
    });
}

void QVX_QT_MessageBox::aboutQt(QWidget* parent, const QString& title) {
    over_resolved_parent(parent, [&](QWidget* resolved) {
        QMessageBox::aboutQt(resolved, prefixed(title));
        return 0;
    });
}

int QVX_QT_MessageBox::critical(QWidget* parent, const QString& title, const QString& text, int button0, int button1,
                                int button2) {
    return with_codes(Critical, parent, critical_title(title), text, {button0, button1, button2});
}

int QVX_QT_MessageBox::information(QWidget* parent, const QString& title, const QString& text, int button0, int button1,
                                   int button2) {
    return with_codes(Information, parent, title, text, {button0, button1, button2});
}

int QVX_QT_MessageBox::question(QWidget* parent, const QString& title, const QString& text, int button0, int button1,
                                int button2) {
    return with_codes(Question, parent, title, text, {button0, button1, button2});
}

int QVX_QT_MessageBox::warning(QWidget* parent, const QString& title, const QString& text, int button0, int button1,
                               int button2) {
    return with_codes(Warning, parent, title, text, {button0, button1, button2});
}

int QVX_QT_MessageBox::critical(QWidget* parent, const QString& title, const QString& text, const QString& button0,
                                const QString& button1, const QString& button2, int defaultButton, int escapeButton) {
    return with_texts(Critical, parent, critical_title(title), text, {button0, button1, button2}, defaultButton,
                      escapeButton);
}

int QVX_QT_MessageBox::information(QWidget* parent, const QString& title, const QString& text, const QString& button0,
                                   const QString& button1, const QString& button2, int defaultButton,
                                   int escapeButton) {
    return with_texts(Information, parent, title, text, {button0, button1, button2}, defaultButton, escapeButton);
}

int QVX_QT_MessageBox::question(QWidget* parent, const QString& title, const QString& text, const QString& button0,
                                const QString& button1, const QString& button2, int defaultButton, int escapeButton) {
    return with_texts(Question, parent, title, text, {button0, button1, button2}, defaultButton, escapeButton);
}

int QVX_QT_MessageBox::warning(QWidget* parent, const QString& title, const QString& text, const QString& button0,
                               const QString& button1, const QString& button2, int defaultButton, int escapeButton) {
    return with_texts(Warning, parent, title, text, {button0, button1, button2}, defaultButton, escapeButton);
}

bool QVX_QT_MessageBox::yesNo(QWidget* parent, const QString& title, const QString& text) {
    if (const auto answer = answered_without_showing(Question, prefixed(title), text)) {
        return *answer == Yes;
    }
    return over_resolved_parent(parent, [&](QWidget* resolved) {
        auto* box = new QMessageBox(Question, prefixed(title), text, Yes | No, resolved);
        show_as_written(*box);
        return answer_of(box, [](const QMessageBox&, const QAbstractButton*, int result) { return result == Yes; });
    });
}
