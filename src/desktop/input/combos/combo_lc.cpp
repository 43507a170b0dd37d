// The load-case combo box.

#include "qvx/h/combo_lc.h"

#include <qvx/qt/message_box.h>

#include "qdb/qdb_keys.h"
#include "qvx/h/qdb_doc.h"
#include "qvx/q/c_api.h"

namespace {

// A bit of the parameters' flags, tested beside those of lc_flags. When it is set, no title is
// read and each entry shows its number alone.
constexpr int numbers_only = 0x8;
constexpr int title_language_parameter = 102;
// A load case entry has its own number as id, so the two special entries take negative ids to stay
// apart from positive numbers.
constexpr int none_id = -2;
constexpr int all_id = -1;

void warn(QWidget* combo, const QString& text) {
    QVX_QT_MessageBox::warning(combo, QVX_H_ComboLC::tr("Warning"), text, QMessageBox::Ok);
}

}  // namespace

QVX_H_ComboLC::QVX_H_ComboLC(int database, QVX_DBO_LCPara parameters, bool widthText, bool sorting, QWidget* parent,
                             const char* name, const QString& toolTip)
    : QVX_QT4_ComboBox(parent, name) {
    // Width and sorting are set before set() adds the first entries.
    setWidthTextEnabled(widthText);
    setSorting(sorting);
    set(database, parameters, toolTip);
}

// Only the document's index is used. Without a document it is -1, for which set() adds nothing,
// not even "none".
QVX_H_ComboLC::QVX_H_ComboLC(QVX_H_QDBDoc* document, QVX_DBO_LCPara parameters, bool widthText, bool sorting,
                             QWidget* parent, const char* name, QString toolTip)
    : QVX_H_ComboLC(document ? document->index() : -1, std::move(parameters), widthText, sorting, parent, name,
                    toolTip) {}

QVX_H_ComboLC::QVX_H_ComboLC() : QVX_H_ComboLC(-1, QVX_DBO_LCPara(), true, false, nullptr, nullptr, QString()) {}

void QVX_H_ComboLC::set(int database, const QVX_DBO_LCPara& parameters, const QString& toolTip) {
    database_ = database;
    parameters_ = parameters;
    // A blank tool tip leaves the present one in place.
    if (!toolTip.isNull() && !toolTip.trimmed().isEmpty())
        setToolTip(toolTip);
    set();
}

void QVX_H_ComboLC::set() {
    if (database_ < 0)
        return;
    const int flags = parameters_.flags;
    // Added before the load cases are read, so "none" is offered even when the database has none
    // or the reading fails. "all" follows only once at least one load case is listed.
    if (flags & lc_flags::offer_none)
        addItem(tr("none", "keiner"), none_id);
    const int language = qvx_q_get_param(title_language_parameter);
    std::vector<int> cases;
    const int listed = qvx_dbo_listLC(database_, cases, parameters_);
    // A database that is not open holds no load cases, which is no failure.
    if (listed < 0 && qvx::h::qdb::openDatabase(database_))
        warn(this, tr("The load cases could not be read from the database; none are listed."));
    if (listed <= 0)
        return;
    if (flags & lc_flags::offer_all)
        addItem(tr("all", "alle"), all_id);
    // Failures are gathered over the loop, so the user gets one warning however many titles are
    // lost.
    bool titleLost = false;
    for (const int number : cases) {
        bool failed = false;
        const QString title =
            (flags & numbers_only) ? QString() : qvx_dbo_getLCTitle(database_, number, language, &failed);
        // A title that could not be read is not shown as the title the load case has without one.
        const bool numberAlone = (flags & numbers_only) || failed;
        // Load case 5 titled "Wind" shows as "5 : Wind", or as "5" when its title could not be
        // read; its id is 5 both ways.
        addItem(numberAlone ? QString::number(number) : QString("%1 : ").arg(number) + title, number);
        titleLost = titleLost || failed;
    }
    if (titleLost)
        warn(this, tr("The titles of some load cases could not be read from the database; those are listed by "
                      "their numbers alone."));
}
