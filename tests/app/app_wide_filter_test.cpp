// The list of the application's event filters is the one the application asks: the same filters,
// in the order they see an event, through installs, a second install, removal and deletion.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/widgets/app_wide_filter.h"

namespace {

const QEvent::Type kProbe = QEvent::Type(QEvent::User + 417);

// Notes each probe event it sees in the order shared with the other recorders.
class Recorder : public QObject {
  public:
    explicit Recorder(std::vector<const QObject*>* seen) : seen_(seen) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == kProbe) seen_->push_back(this);
        return false;
    }

  private:
    std::vector<const QObject*>* seen_;
};

}  // namespace

TEST(AppWideFilters, ListsTheFiltersInTheOrderTheApplicationAsksThem) {
    std::vector<const QObject*> seen;
    auto a = std::make_unique<Recorder>(&seen);
    auto b = std::make_unique<Recorder>(&seen);
    auto c = std::make_unique<Recorder>(&seen);
    const std::vector<const QObject*> ours{a.get(), b.get(), c.get()};
    // The recorders on the list, in its order (helpers other tests left installed are not ours).
    const auto listed = [&] {
        std::vector<const QObject*> list;
        for (const QObject* filter : AppWideFilters::installed()) {
            if (std::find(ours.begin(), ours.end(), filter) != ours.end()) list.push_back(filter);
        }
        return list;
    };
    // The recorders the application asks about an event sent to an object of no window.
    const auto asked = [&] {
        seen.clear();
        QObject target;
        QEvent probe(kProbe);
        QCoreApplication::sendEvent(&target, &probe);
        return seen;
    };

    AppWideFilters::install(a.get());
    AppWideFilters::install(b.get());
    AppWideFilters::install(c.get());
    EXPECT_EQ(listed(), (std::vector<const QObject*>{c.get(), b.get(), a.get()}));
    EXPECT_EQ(asked(), listed());

    AppWideFilters::install(a.get());
    EXPECT_EQ(listed(), (std::vector<const QObject*>{a.get(), c.get(), b.get()}));
    EXPECT_EQ(asked(), listed());

    AppWideFilters::remove(c.get());
    EXPECT_EQ(listed(), (std::vector<const QObject*>{a.get(), b.get()}));
    EXPECT_EQ(asked(), listed());

    const std::size_t withB = AppWideFilters::installed().size();
    b.reset();
    EXPECT_EQ(AppWideFilters::installed().size(), withB - 1);
    EXPECT_EQ(asked(), (std::vector<const QObject*>{a.get()}));

    AppWideFilters::remove(a.get());
    AppWideFilters::remove(a.get());
    EXPECT_EQ(listed(), std::vector<const QObject*>());
    EXPECT_EQ(asked(), std::vector<const QObject*>());
}
