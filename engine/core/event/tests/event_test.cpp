/*
 * Checks the order in which an event runs its handlers, which subscription a removal picks, and
 * what happens when the list changes or a handler throws during a call. Handlers append to a log
 * or bump a counter, so the result shows which ran.
 */
#include "engine/core/event/event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using Log = std::vector<std::string>;

struct Recorder {
  Log* log;
  std::string name;
  void Record(int value) { log->push_back(name + std::to_string(value)); }
};

TEST(EventTest, HandlersRunInOrderAndTwiceSubscribedRunsTwice) {
  Log log;
  Recorder a{&log, "a"}, b{&log, "b"};
  Event<int> changed;
  changed += Bind(&a, &Recorder::Record);
  changed += Bind(&b, &Recorder::Record);
  changed += Bind(&a, &Recorder::Record);
  EXPECT_EQ(changed.Count(), 3u);
  changed.Invoke(7);
  EXPECT_EQ(log, (Log{"a7", "b7", "a7"}));
}

TEST(EventTest, UnsubscribeRemovesTheLatestEqualSubscription) {
  Log log;
  Event<> fired;
  // Both keyed handlers are equal; their bodies tell which one stayed.
  fired += Lambda(1, [&] { log.push_back("first"); });
  fired += Lambda([&] { log.push_back("other"); });
  fired += Lambda(1, [&] { log.push_back("second"); });
  // The search runs from the back, so this matches "second" by its key; the empty body plays no
  // part.
  fired -= Lambda(1, [] {});
  fired.Invoke();
  EXPECT_EQ(log, (Log{"first", "other"}));

  fired -= Lambda([&] { log.push_back("other"); });  // a new lambda equals nothing subscribed
  EXPECT_EQ(fired.Count(), 2u);
}

TEST(EventTest, ChangesDuringInvocationApplyFromTheNextCall) {
  Log log;
  Event<> fired;
  const Delegate<void()> late = Lambda([&] { log.push_back("late"); });
  // Declared before the lambda is made so that the handler can capture it and unsubscribe itself.
  Delegate<void()> self;
  self = Lambda([&] {
    log.push_back("self");
    // The running call shares the list, so this change copies it first. The call goes on over the
    // old list to "next", and the new one ends up as "next", "late".
    fired -= self;
    fired += late;
  });
  fired += self;
  fired += Lambda([&] { log.push_back("next"); });

  fired.Invoke();
  EXPECT_EQ(log, (Log{"self", "next"}));
  log.clear();
  fired.Invoke();
  EXPECT_EQ(log, (Log{"next", "late"}));
}

TEST(EventTest, ClearDuringInvocationStillRunsTheSnapshot) {
  int runs = 0;
  Event<> fired;
  fired += Lambda([&] {
    ++runs;
    // Clear drops only the event's own reference; the snapshot keeps both handlers alive,
    // including the one running.
    fired.Clear();
  });
  fired += Lambda([&] { ++runs; });
  fired.Invoke();
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(fired.HasSubscribers());
}

TEST(EventTest, AnExceptionStopsTheRemainingHandlersAndPropagates) {
  Log log;
  Event<> fired;
  fired += Lambda([&] { log.push_back("before"); });
  fired += Lambda([] { throw std::runtime_error("boom"); });
  fired += Lambda([&] { log.push_back("after"); });
  EXPECT_THROW(fired.Invoke(), std::runtime_error);
  EXPECT_EQ(log, (Log{"before"}));
  EXPECT_EQ(fired.Count(), 3u);
}

TEST(EventTest, CopiesAreIndependent) {
  int runs = 0;
  Event<> original;
  original += Lambda([&] { ++runs; });
  Event<> copy = original;
  // The copy shares the handler list until this line, which clones it, so the original keeps one
  // handler.
  copy += Lambda([&] { runs += 10; });
  original.Invoke();
  EXPECT_EQ(runs, 1);
  copy.Invoke();
  EXPECT_EQ(runs, 12);
}

TEST(EventTest, EmptyHandlersAreIgnored) {
  Event<int> changed;
  // Were the empty handler stored, Invoke would throw std::bad_function_call.
  changed += nullptr;
  EXPECT_FALSE(changed.HasSubscribers());
  changed.Invoke(1);
}

}  // namespace
}  // namespace engine
