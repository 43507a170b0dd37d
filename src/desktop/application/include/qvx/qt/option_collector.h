#pragma once
// The modules of a desktop program contribute pages to its options dialog through one static collector
// each, which joins a process-wide list as it is built and leaves it as it goes. The options dialog walks the
// list and lets every collector add its captions and sections.
//
// The list is filled during static initialisation and read on the user-interface thread; it is not locked.

#include <vector>

class QVX_QT_TreeDialog;

class QVX_QT_OptionCollector {
  public:
    /// Flag 1 puts the collector at the front of the list; else flag 2 puts it directly behind the first
    /// collector with flag 2 (at the front when there is none); else it goes to the end.
    explicit QVX_QT_OptionCollector(int flags);
    QVX_QT_OptionCollector(const QVX_QT_OptionCollector&) = delete;
    QVX_QT_OptionCollector& operator=(const QVX_QT_OptionCollector&) = delete;
    virtual ~QVX_QT_OptionCollector();

    /// Called once per collector, in list order, while the host builds its options dialog of `kind`: a
    /// contributing collector adds a caption and its sections and returns true. Adds nothing by default.
    virtual bool addOptions(QVX_QT_TreeDialog* dialog, int kind);

    /// The registered collectors in order; the list does not own them.
    static std::vector<QVX_QT_OptionCollector*>& getOptionCollectorList();

  protected:
    int flags;
};
