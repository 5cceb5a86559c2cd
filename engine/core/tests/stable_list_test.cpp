#include "engine/core/stable_list.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

template <class List>
std::vector<int> Walk(List& list) {
  std::vector<int> seen;
  list.ForEach([&](const auto& value) { seen.push_back(value.key); });
  return seen;
}

struct Item {
  int key;
  int order = 0;
};
struct ByOrder {
  bool operator()(const Item& a, const Item& b) const { return a.order < b.order; }
};

TEST(StableListTest, KeepsAdditionOrderOrSortsWithTiesInAdditionOrder) {
  StableList<Item> plain;
  for (int key : {3, 1, 2}) plain.Add({key});
  EXPECT_THAT(Walk(plain), ElementsAre(3, 1, 2));

  StableList<Item, ByOrder> sorted;
  sorted.Add({1, 5});
  sorted.Add({2, -1});
  sorted.Add({3, 5});
  sorted.Add({4, 0});
  sorted.Add({5, -1});
  EXPECT_THAT(Walk(sorted), ElementsAre(2, 5, 4, 1, 3));
}

TEST(StableListTest, APassSeesWhatWasThereWhenItBeganAndNothingRemovedSince) {
  StableList<Item> list;
  std::vector<StableListTicket> tickets;
  for (int key = 1; key <= 4; ++key) tickets.push_back(list.Add({key}));

  std::vector<int> seen;
  list.ForEach([&](const Item& item) {
    seen.push_back(item.key);
    if (item.key == 1) {
      list.Remove(tickets[2]);  // key 3: not visited
      list.Add({10});           // waits for the next pass
      list.Remove(tickets[0]);  // itself: the value stays valid for the rest of the call
    }
  });
  EXPECT_THAT(seen, ElementsAre(1, 2, 4));
  EXPECT_THAT(Walk(list), ElementsAre(2, 4, 10));
  EXPECT_EQ(list.size(), 3u);
}

TEST(StableListTest, NestedPassesAndHeldPassesSettleOnlyAtTheOutermostEnd) {
  StableList<Item> list;
  list.Add({1});
  list.Add({2});
  std::vector<int> inner;
  list.BeginPass();
  list.Add({3});
  list.ForEach([&](const Item& item) {
    if (item.key == 1) inner = Walk(list);  // a nested pass still sees only 1 and 2
  });
  EXPECT_THAT(inner, ElementsAre(1, 2));
  EXPECT_THAT(Walk(list), ElementsAre(1, 2)) << "3 waits while the held pass is open";
  list.EndPass();
  EXPECT_THAT(Walk(list), ElementsAre(1, 2, 3));
}

TEST(StableListTest, TicketsOfRemovedEntriesGoStaleAndAreNeverConfusedWithNewOnes) {
  StableList<Item> list;
  const StableListTicket first = list.Add({1});
  EXPECT_TRUE(list.Contains(first));
  list.Remove(first);
  EXPECT_FALSE(list.Contains(first));
  const StableListTicket second = list.Add({2});  // may reuse the slot of the first
  list.Remove(first);                             // stale: must not remove the second
  EXPECT_TRUE(list.Contains(second));
  EXPECT_EQ(list[second].key, 2);
  EXPECT_FALSE(list.Contains(StableListTicket{}));
  EXPECT_THAT(Walk(list), ElementsAre(2));
}

TEST(StableListTest, RemovalOutsideAPassKeepsTheOthersInOrderAtAnySize) {
  StableList<Item, ByOrder> list;
  std::vector<StableListTicket> tickets;
  for (int key = 0; key < 1000; ++key) tickets.push_back(list.Add({key, key % 3}));
  for (int key = 0; key < 1000; ++key) {
    if (key % 5 != 0) list.Remove(tickets[static_cast<std::size_t>(key)]);
  }
  std::vector<int> expected;
  for (int order = 0; order < 3; ++order) {
    for (int key = 0; key < 1000; key += 5) {
      if (key % 3 == order) expected.push_back(key);
    }
  }
  EXPECT_EQ(Walk(list), expected);
  EXPECT_EQ(list.size(), 200u);
  for (int key = 0; key < 1000; key += 5) {
    EXPECT_TRUE(list.Contains(tickets[static_cast<std::size_t>(key)])) << key;
  }
}

// Entries that leave and come back (a pool's objects, re-enabled components) sort before the
// newest ones; they walk in their place, with holes, removals and lookups in between.
TEST(StableListTest, EntriesAddedOutOfOrderWalkInTheirPlace) {
  StableList<Item, ByOrder> list;
  std::vector<StableListTicket> tickets;
  for (int key = 0; key < 10; ++key) tickets.push_back(list.Add({key, key}));
  for (int round = 0; round < 2; ++round) {
    for (int key : {3, 7, 0}) {
      list.Remove(tickets[static_cast<std::size_t>(key)]);
      tickets[static_cast<std::size_t>(key)] = list.Add({key, key});
      EXPECT_EQ(list[tickets[static_cast<std::size_t>(key)]].key, key);
    }
    list.Remove(tickets[5]);
    EXPECT_FALSE(list.Contains(tickets[5]));
    tickets[5] = list.Add({5, 5});
    list.Add({100 + round, 3});  // ties with key 3: ties walk in the order they were added
    EXPECT_TRUE(list.Contains(tickets[7]));
  }
  EXPECT_THAT(Walk(list), ElementsAre(0, 1, 2, 100, 3, 101, 4, 5, 6, 7, 8, 9));
  for (int key = 0; key < 10; ++key) {
    EXPECT_EQ(list[tickets[static_cast<std::size_t>(key)]].key, key) << "ticket of " << key;
  }

  // A held pass orders the list before it opens, so a nested walk sees the order too.
  list.Remove(tickets[1]);
  tickets[1] = list.Add({1, 1});
  std::vector<int> nested;
  list.BeginPass();
  list.ForEach([&](const Item& item) { nested.push_back(item.key); });
  list.EndPass();
  EXPECT_THAT(nested, ElementsAre(0, 1, 2, 100, 3, 101, 4, 5, 6, 7, 8, 9));
}

// A value whose destructor uses the list again, as a tween whose callbacks hold game objects can.
struct Reentrant {
  int key;
  std::shared_ptr<std::function<void()>> onDestroy;
  ~Reentrant() {
    if (onDestroy && *onDestroy) (*onDestroy)();
  }
};

TEST(StableListTest, RemovedValuesAreDestroyedOnlyOnceTheListIsWholeAgain) {
  StableList<Reentrant> list;
  auto hook = std::make_shared<std::function<void()>>();
  const StableListTicket doomed = list.Add({1, hook});
  list.Add({2, nullptr});
  *hook = [&list] { list.Add({3, nullptr}); };

  list.ForEach([&](const Reentrant& value) {
    if (value.key == 1) list.Remove(doomed);
  });
  std::vector<int> seen;
  list.ForEach([&](const Reentrant& value) { seen.push_back(value.key); });
  EXPECT_THAT(seen, ElementsAre(2, 3));
  hook->operator=(nullptr);
}

TEST(StableListTest, ClearDropsEverythingAndStalesEveryTicket) {
  StableList<Item> list;
  const StableListTicket ticket = list.Add({1});
  list.Clear();
  EXPECT_FALSE(list.Contains(ticket));
  EXPECT_TRUE(list.empty());
  EXPECT_THAT(Walk(list), IsEmpty());
  list.Add({2});
  EXPECT_THAT(Walk(list), ElementsAre(2));
}

}  // namespace
}  // namespace engine
