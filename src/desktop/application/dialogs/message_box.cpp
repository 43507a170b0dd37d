#include <qvx/qt/application.h>
#include <qvx/qt/message_box.h>
#include <qvx/qt/message_box_answers.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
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

// Messages quote names the user gave, files and scopes among them, and carry no markup of their own: a quoted
// "<b>" is shown as written, not taken for rich text.
void show_as_written(QMessageBox& box) {
    box.setTextFormat(Qt::PlainText);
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

int with_codes(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text,
               std::initializer_list<int> codes) {
    if (const auto answer = answered_without_showing(icon, prefixed(title), text)) {
        return *answer;
    }
    return over_resolved_parent(parent, [&](QWidget* resolved) {
        QMessageBox box(icon, prefixed(title), text, QMessageBox::NoButton, resolved);
        show_as_written(box);
        add_coded_buttons(box, codes);
        return box.exec();
    });
}

int with_texts(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text,
               std::initializer_list<QString> texts, int default_button, int escape_button) {
    if (const auto answer = answered_without_showing(icon, prefixed(title), text)) {
        return *answer;
    }
    return over_resolved_parent(parent, [&](QWidget* resolved) {
        QMessageBox box(icon, prefixed(title), text, QMessageBox::NoButton, resolved);
        show_as_written(box);
        std::vector<QPushButton*> buttons;
        for (const QString& label : texts) {
            // The first button is always there: OK when it has no text.
            if (buttons.empty() && label.isEmpty()) {
                buttons.push_back(box.addButton(QDialogButtonBox::tr("OK"), QMessageBox::ActionRole));
            } else if (!label.isEmpty()) {
                buttons.push_back(box.addButton(label, QMessageBox::ActionRole));
            }
        }
        const auto valid = [&buttons](int number) { return number >= 0 && number < static_cast<int>(buttons.size()); };
        if (valid(default_button)) {
            box.setDefaultButton(buttons[static_cast<std::size_t>(default_button)]);
        }
        if (valid(escape_button)) {
            box.setEscapeButton(buttons[static_cast<std::size_t>(escape_button)]);
        }
        box.exec();
        for (std::size_t number = 0; number < buttons.size(); ++number) {
            if (box.clickedButton() == buttons[number]) {
                return static_cast<int>(number);
            }
        }
        return escape_button;
    });
}

}  // namespace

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
        QMessageBox::about(resolved, prefixed(title), text);
        return 0;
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
        QMessageBox box(Question, prefixed(title), text, Yes | No, resolved);
        show_as_written(box);
        return box.exec() == Yes;
    });
}
