/*
 * Checks the list in which option collectors register themselves, and the option pages with the
 * widget that gathers them. Collectors enter a shared list on construction and leave it on
 * destruction, so the tests use block scopes and expect the list to be empty between them. Pages
 * are observed through a shared log that shows who was asked or told, and in which order.
 */
#include <gtest/gtest.h>
#include <qvx/qt/option_collector.h>
#include <qvx/qt/option_gathering_widget.h>
#include <qvx/qt/option_widget.h>

#include <QSignalSpy>
#include <memory>

namespace {

using Collectors = std::vector<QVX_QT_OptionCollector*>;

// Refers to the live list, so each comparison sees its present state.
const Collectors& registered() {
    return QVX_QT_OptionCollector::getOptionCollectorList();
}

TEST(OptionCollectors, TakeTheirPlaceInTheListByTheirFlags) {
    ASSERT_TRUE(registered().empty());
    {
        QVX_QT_OptionCollector a(2), b(2), c(2);
        // A collector with flag 2 goes right behind the first one that has it: a, then a b, then a
        // c b.
        EXPECT_EQ(registered(), (Collectors{&a, &c, &b}));
    }
    EXPECT_TRUE(registered().empty());
    {
        QVX_QT_OptionCollector first(1), plain(0);
        EXPECT_EQ(registered(), (Collectors{&first, &plain}));
        QVX_QT_OptionCollector front(1), both(3), grouped(2);
        // Bit 1 puts a collector at the front, so front overtakes first, and both then overtakes
        // front. Grouped goes behind both, whose 3 includes bit 2.
        EXPECT_EQ(registered(), (Collectors{&both, &grouped, &front, &first, &plain}));
        QVX_QT_OptionCollector behind(2);
        EXPECT_EQ(registered(), (Collectors{&both, &behind, &grouped, &front, &first, &plain}));
        EXPECT_FALSE(front.addOptions(nullptr, 4));
    }
    EXPECT_TRUE(registered().empty());
}

TEST(OptionCollectors, LeaveTheListAsItIsWhenOneIsNotInIt) {
    QVX_QT_OptionCollector kept(0);
    auto* stray = new QVX_QT_OptionCollector(0);
    // Flag 0 appended stray at the end, so this takes out stray itself; its destructor must then
    // not remove kept instead.
    QVX_QT_OptionCollector::getOptionCollectorList().pop_back();
    delete stray;
    EXPECT_EQ(registered(), Collectors{&kept});
}

// A page that records what it is asked and told.
class RecordingPage : public QVX_QT_OptionWidget {
  public:
    // The log is held by reference and has to outlive the page.
    RecordingPage(QWidget* parent, const char* name, bool valid, QStringList& log)
        : QVX_QT_OptionWidget(parent, name), valid_(valid), log_(log) {}
    bool isInputValid() override {
        log_ << objectName() + " valid?";
        return valid_;
    }
    void slotOk() override { log_ << objectName() + " ok"; }

  private:
    bool valid_;
    QStringList& log_;
};

TEST(OptionPages, AnswerAsAPageThatChangesNothing) {
    QVX_QT_OptionWidget page(nullptr, "loads");
    EXPECT_EQ(page.objectName(), "loads");
    EXPECT_EQ(QVX_QT_OptionWidget().objectName(), "");
    QWidget host;
    EXPECT_FALSE(QVX_QT_OptionWidget(&host, "child").isWindow());
    EXPECT_TRUE(page.isInputValid());
    EXPECT_FALSE(page.hasHelp());
    EXPECT_FALSE(page.hasToSave());
    page.reInit();
    QSignalSpy changed(&page, &QVX_QT_OptionWidget::signalChanged);
    for (const char* slot : {"slotOk", "slotCancel", "slotHelp", "slotApply"}) {
        // Calling by name succeeds only if the slot is known to the meta-object, which a direct
        // call would not show.
        EXPECT_TRUE(QMetaObject::invokeMethod(&page, slot)) << slot;
    }
    EXPECT_EQ(changed.count(), 0);
}

TEST(OptionPages, GatherAndStopAtTheFirstInvalidOne) {
    QStringList log;
    QVX_QT_OptionGatheringWidget empty;
    EXPECT_TRUE(empty.isInputValid());
    empty.slotOk();
    EXPECT_EQ(empty.parent(), nullptr);

    auto gathering = std::make_unique<QVX_QT_OptionGatheringWidget>();
    auto* a = new RecordingPage(gathering.get(), "a", true, log);
    auto* b = new RecordingPage(gathering.get(), "b", false, log);
    auto* c = new RecordingPage(gathering.get(), "c", true, log);
    gathering->addWidget(a);
    gathering->addWidget(nullptr);
    gathering->addWidget(b);
    gathering->addWidget(c);
    // The null page was ignored, and the query stops at b, so c is never asked.
    EXPECT_FALSE(gathering->isInputValid());
    EXPECT_EQ(log, (QStringList{"a valid?", "b valid?"}));
    log.clear();
    // Unlike the validity query, this reaches all pages, the invalid one included.
    gathering->slotOk();
    EXPECT_EQ(log, (QStringList{"a ok", "b ok", "c ok"}));
    log.clear();
    // The gathering must drop a deleted page by itself, or the next query would use a dangling
    // pointer.
    delete b;
    EXPECT_TRUE(gathering->isInputValid());
    QMetaObject::invokeMethod(a, "slotOk");
    EXPECT_EQ(log, (QStringList{"a valid?", "c valid?", "a ok"}));
}

}  // namespace
