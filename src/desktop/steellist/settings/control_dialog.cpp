#include "settings/control_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "document/kolt_doc.h"

namespace {

/// The language table's entries offered in the list; the last slot is not.
constexpr int listedLanguages = 9;
/// The part of the screen's width the list of languages takes at most.
constexpr double widestLanguageShare = 0.3;

struct Control {
    int number;
    const char* text;
};

constexpr Control barRadios[] = {
    {1034, "&Table for each diameter"}, {1036, "Column per &diameter"}, {1038, "Table for &all bar marks"}};
constexpr Control meshRadios[] = {
    {1035, "Tab&le for each mesh"}, {1037, "Column pe&r mesh"}, {1039, "Table &for all meshes"}};
constexpr Control rightChecks[] = {
    {1067, "&New side bar- and meshlist"}, {1085, "New side graphi&cs"},        {1059, "&3 fractional part"},
    {1060, "Output in Millim&eter"},       {1061, "Mesh &cut list"},            {1062, "&Bending list"},
    {1065, "E&xtension of bending list"},  {1158, "E&xport grafic (dxf)"},      {1063, "Reinforcement data B&VBS"},
    {1064, "Build &file .klt"},
};

/// A language name as the list shows it: a module INI may hold blanks after the comma before it.
QString listedName(QString name) {
    while (name.startsWith(u' ')) name.remove(0, 1);
    return name;
}

QString controlName(int number) { return QStringLiteral("ctl_%1").arg(number); }

template <class Button>
Button* makeButton(QWidget* parent, const Control& control) {
    auto* made = new Button(QString::fromUtf8(control.text), parent);
    made->setObjectName(controlName(control.number));
    return made;
}

QGroupBox* radioGroup(QWidget* parent, const char* title, const Control (&radios)[3], QButtonGroup*& group) {
    auto* box = new QGroupBox(QString::fromUtf8(title), parent);
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    for (const Control& radio : radios) {
        QRadioButton* made = makeButton<QRadioButton>(box, radio);
        group->addButton(made);
        layout->addWidget(made);
    }
    return box;
}

/// Shows `checked` in a button of an exclusive group, where no button may be checked either.
void setChecked(QAbstractButton* button, bool checked) {
    QButtonGroup* group = button->group();
    if (group) group->setExclusive(false);
    button->setChecked(checked);
    if (group) group->setExclusive(true);
}

}  // namespace

CSteuDlg::CSteuDlg(CKoltDoc& document, QWidget* parent)
    : QVX_QT_Dialog(parent, "kolt_control", true), document_(document) {
    setWindowTitle(QStringLiteral("Brenvik Stahlliste: Control"));
    buildLayout();
}

void CSteuDlg::buildLayout() {
    auto* left = new QVBoxLayout;
    const auto listRow = [&](const Control& list, const Control& insert) {
        auto* row = new QHBoxLayout;
        QCheckBox* listBox = makeButton<QCheckBox>(this, list);
        row->addWidget(listBox);
        row->addWidget(makeButton<QCheckBox>(this, insert));
        row->addStretch();
        left->addLayout(row);
        connect(listBox, &QCheckBox::clicked, this, &CSteuDlg::OnSchedule);
    };
    listRow({1068, "&schedule"}, {1070, "Insert in drawing"});
    left->addWidget(radioGroup(this, "Presentation steelbar", barRadios, barGroup_));
    listRow({1069, "&Meshlist"}, {1071, "Insert in drawing"});
    left->addWidget(radioGroup(this, "Presentation meshes", meshRadios, meshGroup_));
    left->addStretch();

    auto* right = new QVBoxLayout;
    auto* languageRow = new QHBoxLayout;
    languageRow->addWidget(new QLabel(QStringLiteral("Output language"), this));
    language_ = new QComboBox(this);
    language_->setObjectName(controlName(1130));
    language_->setEditable(true);
    language_->setInsertPolicy(QComboBox::NoInsert);
    languageRow->addWidget(language_);
    right->addLayout(languageRow);
    for (const Control& check : rightChecks) right->addWidget(makeButton<QCheckBox>(this, check));
    right->addStretch();
    connect(language_, qOverload<int>(&QComboBox::activated), this, &CSteuDlg::OnSelchangeLanguage);
    language_->installEventFilter(this);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(controlName(1));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(controlName(2));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(12);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
}

int CSteuDlg::exec() {
    OnInitDialog();
    return QVX_QT_Dialog::exec();
}

int CSteuDlg::OnInitDialog() {
    language_->clear();
    for (int slot = 0; slot < listedLanguages; ++slot) {
        if (document_.m_aLanguageSuffix[std::size_t(slot)].isEmpty()) continue;
        language_->addItem(listedName(document_.m_aLanguageName[std::size_t(slot)]), slot);
    }
    // A module INI may name a language at great length: the list keeps the dialog on the screen, and each name's tip
    // shows it whole.
    if (const QScreen* shown = screen())
        language_->setMaximumWidth(static_cast<int>(shown->availableGeometry().width() * widestLanguageShare));
    for (int entry = 0; entry < language_->count(); ++entry)
        language_->setItemData(entry, language_->itemText(entry), Qt::ToolTipRole);
    // The entry of the language in force, known by its name and file, as two entries may be listed under one
    // name; else by its name as written, in any case, or the first that begins with it.
    int current = -1;
    for (int entry = 0; entry < language_->count() && current < 0; ++entry) {
        const std::size_t slot = std::size_t(language_->itemData(entry).toInt());
        QString path;
        document_.CheckLanguageFile("Kolt." + document_.m_aLanguageSuffix[slot], path);
        if (document_.m_aLanguageName[slot] == document_.m_strLanguage && path == document_.m_strLanguageFile)
            current = entry;
    }
    const QString inForce = listedName(document_.m_strLanguage);
    for (const Qt::MatchFlags match : {Qt::MatchFixedString | Qt::MatchCaseSensitive,
                                       Qt::MatchFlags(Qt::MatchFixedString), Qt::MatchFlags(Qt::MatchStartsWith)}) {
        if (current < 0)
            current = language_->findText(inForce, match);
    }
    language_->setCurrentIndex(current);
    if (current < 0) language_->setEditText(QString());
    DoDataExchange(false);
    return 1;
}

bool CSteuDlg::eventFilter(QObject* watched, QEvent* event) {
    // The list takes the text of an edit it loses as a choice: a name typed, or the entry its first letter completes
    // to, would switch the language as the user cancels, or replace the boxes clicked with the new file's options on
    // OK. The list passes the focus on to its edit itself, and its popup takes it while a name is chosen from it.
    if (watched == language_ && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        language_->lineEdit()->setText(language_->itemText(language_->currentIndex()));
    return QVX_QT_Dialog::eventFilter(watched, event);
}

QAbstractButton* CSteuDlg::button(int control) const {
    return findChild<QAbstractButton*>(controlName(control));
}

std::size_t CSteuDlg::slot(int control) {
    return std::size_t(std::find(optionControls.begin(), optionControls.end(), control) - optionControls.begin());
}

int& CSteuDlg::field(int control) { return fields_.at(slot(control)); }

int CSteuDlg::field(int control) const { return fields_.at(slot(control)); }

void CSteuDlg::DoDataExchange(bool save) {
    for (const int control : optionControls) {
        QAbstractButton* shown = button(control);
        if (save) field(control) = shown->isChecked() ? 1 : 0;
        else setChecked(shown, field(control) != 0);
    }
}

void CSteuDlg::SetFieldsFromOptions() {
    const KoltOptionBlock& o = document_.m_Options;
    const KoltModuleOptions& module = koltModuleOptions();
    const std::pair<int, bool> shown[] = {
        {1034, o.m_DruckformStab == 1},        {1036, o.m_DruckformStab == 2},
        {1038, o.m_DruckformStab == 3},        {1035, o.m_DruckformMatte == 1},
        {1037, o.m_DruckformMatte == 2},       {1039, o.m_DruckformMatte == 3},
        {1062, o.m_Biegeliste > 0},            {1158, o.m_DxfErzeugen > 0},
        {1063, o.m_BewehrungsdatenBVBS > 0},   {1059, o.m_NachkommaStelle == 3},
        {1060, o.m_Millimeter == 1},           {1061, o.m_Schneideskizze != 0},
        {1065, o.m_BLZusatz > 0},              {1067, o.m_NeueSeiteML != 0},
        {1068, o.m_Stahlliste != 0},           {1069, o.m_Mattenliste != 0},
        {1071, module.g_MattenlisteSpeichern != 0}, {1070, module.g_StahllisteSpeichern != 0},
        {1085, o.m_NeueSeiteGrafik != 0},
    };
    for (const auto& [control, checked] : shown) field(control) = checked ? 1 : 0;
    shown_ = fields_;
}

bool CSteuDlg::leftAsShown(int control) const {
    return field(control) == shown_.at(slot(control));
}

void CSteuDlg::OnSchedule() {
    DoDataExchange(true);
    if (field(1068) == 0) field(1070) = 0;
    if (field(1069) == 0) field(1071) = 0;
    DoDataExchange(false);
}

void CSteuDlg::OnSelchangeLanguage() {
    // The entry chosen, or one listed as the text typed; its table slot is kept with it.
    int selected = language_->currentIndex();
    if (selected < 0)
        selected = language_->findText(language_->currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (selected < 0) return;
    const std::size_t slot = std::size_t(language_->itemData(selected).toInt());
    document_.LoadLanguageDll();
    QString path;
    document_.CheckLanguageFile("Kolt." + document_.m_aLanguageSuffix[slot], path);
    if (path == document_.m_strLanguageFile) return;
    document_.m_strLanguageFile = path;
    // The name as the table holds it, which the start-up compares the stored language with.
    document_.m_strLanguage = document_.m_aLanguageName[slot];
    document_.ReadLanguageIni();
    document_.ReadListLayouts();
    document_.ReadOptions();
    // The new file's options replace what was changed in the dialog before.
    fields_.fill(0);
    SetFieldsFromOptions();
    document_.StoreCurrentLanguage();
    DoDataExchange(false);
}
