/*
 * Builds the start page: projects and recent files on the left, resources and movies on the right,
 * a footer below. The constructor creates both columns and then fills them. Recent files,
 * resources and movies are StartUpButtons whose id and link tell two shared slots what to open:
 * recent files go by their position in the application's list, the others through
 * start_up_resource. A change of the recent list just sets a flag, and the next show event
 * rebuilds those buttons.
 */
#include <qvx/qt/application.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/label.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/main_window.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/start_up.h>
#include <qvx/qt/www_label.h>

#include <QCoreApplication>
#include <QPointer>
#include <QScrollArea>
#include <QShowEvent>

#include "frame/desktop_addresses.h"
#include "frame/start_up_parts.h"

namespace qvx::qt::frame {

namespace {

constexpr int tutorials_id = 0;
constexpr int portal_id = 1;
constexpr int design_manual_id = 3;
constexpr int mechanics_manual_id = 4;
// Shared by all movie buttons. It must differ from the ids that start_up_resource handles itself,
// so that its default case returns the link stored in the button.
constexpr int movie_id = 100;
constexpr int german = 0;
constexpr int french = 2;
// Recent files longer than this are shown with their middle left out.
constexpr int longest_recent_name = 64;

// The title is marked for translation here and translated when its button is made; the page is a
// path relative to the training folder.
struct Movie {
    const char* title;
    const char* page;
};

constexpr Movie movies[] = {
    {QT_TRANSLATE_NOOP("QVX_QT_StartUp", "Chapter 0: Welcome"), "00/00.html"},
    {QT_TRANSLATE_NOOP("QVX_QT_StartUp", "Chapter 1: Starting a new Project"), "01/01.html"},
    {QT_TRANSLATE_NOOP("QVX_QT_StartUp", "Chapter 2: Input of Materials and Cross Sections"), "02/02.html"},
    {QT_TRANSLATE_NOOP("QVX_QT_StartUp", "Chapter 3: Graphical Input of System and Loads"), "03/03.html"},
    {QT_TRANSLATE_NOOP("QVX_QT_StartUp", "Chapter 4: Define Combinations"), "04/04.html"},
    {QT_TRANSLATE_NOOP("QVX_QT_StartUp", "Chapter 5: Linear Analysis and Superpositioning"), "05/05.html"},
    {QT_TRANSLATE_NOOP("QVX_QT_StartUp", "Chapter 6: Design of Area and Beam Elements"), "06/06.html"},
    {QT_TRANSLATE_NOOP("QVX_QT_StartUp", "Chapter 7: Result Documentation"), "07/07.html"},
    {QT_TRANSLATE_NOOP("QVX_QT_StartUp", "Chapter 8: Help"), "08/08.html"},
};

QVX_QT_Application* library_application() {
    return qobject_cast<QVX_QT_Application*>(QCoreApplication::instance());
}

// A scroll area without frame around `content`, which grows with it.
QScrollArea* scroll_area_of(QWidget* content, QWidget* parent) {
    // Once set, the content belongs to the area, which is why callers may create it without a
    // parent.
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    return area;
}

// The main window that the page belongs to, else the application's.
QMainWindow* window_of(QWidget* parent) {
    // The search starts with the parent itself, and a null parent leads straight to the
    // application's main window.
    for (QWidget* widget = parent; widget != nullptr; widget = widget->parentWidget()) {
        if (auto* window = qobject_cast<QMainWindow*>(widget)) {
            return window;
        }
    }
    return QVX_QT_Application::mainWindow();
}

}  // namespace

StartUpButton::StartUpButton(const QIcon& icon, const QString& text, QWidget* parent) : QToolButton(parent) {
    setIcon(icon);
    setText(text);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
}

StartUpLabel::StartUpLabel(double factor, const QString& text, QWidget* parent) : QLabel(text, parent) {
    QFont bigger = font();
    // The cast drops the fraction: 9 points times 1.5 is 13.5 and gives 13.
    bigger.setPointSize(static_cast<int>(bigger.pointSize() * factor));
    setFont(bigger);
}

StartUpStrich::StartUpStrich(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Sunken);
}

QString training_base(int language, const DesktopAddresses& addresses) {
    return language == german   ? addresses.training_german
           : language == french ? addresses.training_french
                                : addresses.training_english;
}

QString start_up_resource(int id, const QString& link, int language, const DesktopAddresses& addresses) {
    switch (id) {
        case tutorials_id:
            return addresses.tutorials;
        case portal_id:
            // The portal has two editions, so French gets the international one here although
            // training_base has a French folder.
            return language == german ? addresses.portal_german : addresses.portal_international;
        case design_manual_id:
            return "proofbook_design.pdf";
        case mechanics_manual_id:
            return "proofbook_mechanics.pdf";
        default:
            return link;
    }
}

}  // namespace qvx::qt::frame

using namespace qvx::qt::frame;

// The pointers do not own anything: the widgets and layouts belong to the page through Qt's parent
// relation and go with it.
struct QVX_QT_StartUp::Impl {
    // True when the recent file buttons no longer match the application's list. rebuildRecentFiles
    // clears it, and showEvent acts on it.
    bool rebuild = true;
    QVX_QT_VBoxLayout* main_layout = nullptr;
    QVX_QT_HBoxLayout* columns = nullptr;
    QVX_QT_GroupBox* left = nullptr;
    QVX_QT_GroupBox* right = nullptr;
    QWidget* recent_files = nullptr;
    QWidget* movies = nullptr;
    QMargins margins;
};

// The order matters: the margins are read before the build methods scale them, both group boxes
// exist before they are filled, and the footer is added after the columns so that it lies below
// them.
QVX_QT_StartUp::QVX_QT_StartUp(QWidget* parent, const char* name) : QFrame(parent), impl_(std::make_unique<Impl>()) {
    setObjectName(QString::fromUtf8(name));
    impl_->main_layout = new QVX_QT_VBoxLayout(this, "start_layout");
    impl_->margins = impl_->main_layout->contentsMargins();
    impl_->columns = new QVX_QT_HBoxLayout();
    impl_->main_layout->addLayout(impl_->columns);
    impl_->left = new QVX_QT_GroupBox(this, nullptr);
    impl_->right = new QVX_QT_GroupBox(this, nullptr);
    impl_->columns->addWidget(impl_->left);
    impl_->columns->addWidget(impl_->right);
    buildProjects(window_of(parent));
    buildResources();
    buildFooter();
    setFrameShape(QFrame::WinPanel);
    setFrameShadow(QFrame::Sunken);
    setBackgroundRole(QPalette::Midlight);
    setAutoFillBackground(true);
    // Under another kind of application object the page still works, but without recent files and
    // without word of their changes.
    if (QVX_QT_Application* application = library_application()) {
        connect(application, SIGNAL(signalRecentFileListChanged()), this, SLOT(slotRecentFileListChanged()));
    }
}

QVX_QT_StartUp::~QVX_QT_StartUp() = default;

namespace {

// A column's layout, with four times the page's margins.
QVX_QT_VBoxLayout* column_layout(QWidget* column, const QMargins& m) {
    auto* layout = new QVX_QT_VBoxLayout(column, nullptr);
    layout->setContentsMargins(4 * m.left(), 4 * m.top(), 4 * m.right(), 4 * m.bottom());
    return layout;
}

// A scroll area whose content starts with a heading, ends with a stretch and is returned in `content`.
QScrollArea* list_area(const QString& heading, QWidget* parent, QWidget*& content) {
    // The heading takes index 0 and the stretch the last index. Entries added later have to go
    // between the two, or they would end up below the stretch at the bottom edge.
    content = new QWidget();
    auto* layout = new QVX_QT_VBoxLayout(content, nullptr);
    layout->addWidget(new StartUpLabel(1.5, heading, content));
    layout->addStretch();
    return scroll_area_of(content, parent);
}

}  // namespace

void QVX_QT_StartUp::buildProjects(QMainWindow* window) {
    QVX_QT_VBoxLayout* layout = column_layout(impl_->left, impl_->margins);
    layout->addWidget(new StartUpLabel(2, tr("Projects"), impl_->left));
    layout->addWidget(new StartUpStrich(impl_->left));
    auto* create = new StartUpButton(qvx_qt_icon(1001, 16), tr("New Project"), impl_->left);
    auto* open = new StartUpButton(qvx_qt_icon(1002, 16), tr("Open Project"), impl_->left);
    create->setObjectName("start_new_project");
    open->setObjectName("start_open_project");
    // Without a window the two buttons are still shown but are connected to nothing.
    if (window != nullptr) {
        // The slots are found by name at run time, because QMainWindow itself does not declare
        // them.
        connect(create, SIGNAL(clicked()), window, SLOT(slotProjectNew()));
        connect(open, SIGNAL(clicked()), window, SLOT(slotProjectOpen()));
    }
    layout->addWidget(create);
    layout->addWidget(open);
    layout->addWidget(new StartUpStrich(impl_->left));
    // list_area sets recent_files through its reference parameter, so this has to run before
    // rebuildRecentFiles, which uses the pointer unchecked.
    layout->addWidget(list_area(tr("Recent File List"), impl_->left, impl_->recent_files));
    rebuildRecentFiles();
}

void QVX_QT_StartUp::buildResources() {
    QVX_QT_VBoxLayout* layout = column_layout(impl_->right, impl_->margins);
    layout->addWidget(new StartUpLabel(2, tr("Resources"), impl_->right));
    layout->addWidget(new StartUpStrich(impl_->right));
    // The id chooses the address when the button is clicked, so these entries follow the language
    // set at that time.
    const struct {
        int id;
        int picture;
        QString text;
    } resources[] = {
        {tutorials_id, 0, "Quorvex Tutorials"},
        {portal_id, 2067, tr("Quorvex Web Portal")},
        {design_manual_id, 2703, "Verification Manual - Design"},
        {mechanics_manual_id, 2703, "Verification Manual - Mechanical"},
    };
    for (const auto& resource : resources) {
        auto* button = new StartUpButton(qvx_qt_icon(resource.picture, 16), resource.text, impl_->right);
        button->id = resource.id;
        connect(button, SIGNAL(clicked()), this, SLOT(slotShowResource()));
        layout->addWidget(button);
    }
    layout->addWidget(new StartUpStrich(impl_->right));
    layout->addWidget(list_area(tr("Movies"), impl_->right, impl_->movies));
    auto* movie_layout = static_cast<QVBoxLayout*>(impl_->movies->layout());
    const QIcon movie_icon = qvx_qt_icon(2077, 16);
    // Read once while the page is built: the movie links keep this language's folder for the life
    // of the page.
    const QString base = training_base(QVX_QT_ApplicationInterface::getGeneralLanguage());
    for (const Movie& movie : movies) {
        auto* button = new StartUpButton(movie_icon, tr(movie.title), impl_->movies);
        button->id = movie_id;
        // Without a training folder the movies have nowhere to open.
        button->link = base.isEmpty() ? QString() : base + movie.page;
        connect(button, SIGNAL(clicked()), this, SLOT(slotShowResource()));
        // Inserted just before the stretch. With heading and stretch alone the count is 2 and the
        // first movie goes to index 1; then the count is 3 and the second goes to index 2, which
        // keeps the order of the table.
        movie_layout->insertWidget(movie_layout->count() - 1, button);
    }
}

void QVX_QT_StartUp::buildFooter() {
    const QMargins& m = impl_->margins;
    auto* footer = new QVX_QT_HBoxLayout();
    // The sides get the same fourfold margin as the columns, while top and bottom keep the page's
    // own.
    footer->setContentsMargins(4 * m.left(), m.top(), 4 * m.right(), m.bottom());
    auto* logo = new QVX_QT_Label(this, "start_logo");
    logo->setPixmap(qvx_qt_pixmap(0, 256));
    footer->addWidget(logo);
    footer->addSpacing(3 * impl_->main_layout->spacing());
    footer->addWidget(new QVX_QT_WWWLabel(desktop_addresses().maker, this, "www_quorvex"));
    footer->addStretch();
    impl_->main_layout->addLayout(footer);
}

void QVX_QT_StartUp::rebuildRecentFiles() {
    // Cleared before anything else, so the early return without an application also counts as done
    // and is not repeated at each show.
    impl_->rebuild = false;
    auto* layout = static_cast<QVBoxLayout*>(impl_->recent_files->layout());
    if (layout->count() > 0) {
        // findChildren returns a finished list, so the buttons can be taken from their parent
        // during the loop. The heading is a label and the stretch no widget, so both remain.
        for (StartUpButton* old :
             impl_->recent_files->findChildren<StartUpButton*>(QString(), Qt::FindDirectChildrenOnly)) {
            layout->removeWidget(old);
            old->hide();
            // It may be the button whose click is being answered.
            old->setParent(nullptr);
            old->deleteLater();
        }
    }
    QVX_QT_Application* application = library_application();
    if (application == nullptr) {
        return;
    }
    QIcon icon = qvx_qt_icon(1002, 16);
    if (QVX_QT_MainWindow* window = QVX_QT_Application::mainWindow()) {
        const QIcon own = window->windowIcon();
        // actualSize may be smaller than 16 by 16 but not larger, so a small icon is not scaled
        // up.
        icon = QIcon(own.pixmap(own.actualSize(QSize(16, 16))));
    }
    const QStringList files = application->getRecentFileList();
    for (int index = 0; index < files.size(); ++index) {
        // Shown as choosing it opens it, by its name as written.
        const QString shown =
            qvx_qt_entryText(qvx_qt_abbreviateName(files[index], longest_recent_name, qvx_qt_as_written));
        auto* button = new StartUpButton(icon, shown, impl_->recent_files);
        // The position in the list is what slotOpenProject hands to the application, so buttons
        // and list must have the same order.
        button->id = index;
        button->setToolTip(qvx_qt_tipText(files[index]));
        // The heading holds index 0, so file 0 goes to 1 and file 1 to 2, and the stretch stays
        // last.
        layout->insertWidget(index + 1, button);
        connect(button, SIGNAL(clicked()), this, SLOT(slotOpenProject()));
    }
}

void QVX_QT_StartUp::slotRecentFileListChanged() {
    // The buttons are left alone here. However many changes arrive while the page is hidden, they
    // cost one rebuild at the next show.
    impl_->rebuild = true;
}

// The rebuild comes before the base class handles the event, so the page appears with the current
// list. slotOpenProject also posts this event itself.
void QVX_QT_StartUp::showEvent(QShowEvent* event) {
    if (impl_->rebuild) {
        rebuildRecentFiles();
    }
    QFrame::showEvent(event);
}

void QVX_QT_StartUp::slotOpenProject() {
    // sender() is null when the slot is called directly rather than by a signal; the cast then
    // gives null and nothing is opened.
    const auto* button = dynamic_cast<StartUpButton*>(sender());
    QVX_QT_Application* application = library_application();
    if (button == nullptr || button->id < 0 || application == nullptr) {
        return;
    }
    // The button is not used after this call, since opening a file can change the list and replace
    // the buttons.
    application->slotOpenRecentFile(button->id);
    // A page that is still visible would get no show event of its own. The posted one, which Qt
    // deletes after delivery, runs the rebuild from the event loop, after this click has been
    // dealt with.
    if (isVisible()) {
        impl_->rebuild = true;
        QCoreApplication::postEvent(this, new QShowEvent());
    }
}

// Serves resources and movies alike: a resource is resolved by its id, a movie by the link it
// carries.
void QVX_QT_StartUp::slotShowResource() {
    if (const auto* button = dynamic_cast<StartUpButton*>(sender())) {
        open_through_desktop(
            start_up_resource(button->id, button->link, QVX_QT_ApplicationInterface::getGeneralLanguage()));
    }
}
