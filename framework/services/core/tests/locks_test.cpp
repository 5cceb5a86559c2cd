/*
 * Tests two kinds of lock that stay locked while at least one holder remains and raise lockChanged
 * only when that state flips. Locks knows its holders by key, type included; DisposeLocks hands
 * out tokens that release when disposed. Watch reads the state inside the event, so the recorded
 * list proves both how often it was raised and that the state had already changed by then.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/event/delegate.h"
#include "framework/services/core/dispose_locks.h"
#include "framework/services/core/locks.h"

namespace Zarn::Core {
namespace {

// Records every lockChanged with the state it reported.
template <class L>
std::shared_ptr<std::vector<bool>> Watch(L& locks) {
  auto seen = std::make_shared<std::vector<bool>>();
  // The handler shares ownership of the list but refers to the locks by reference, so it is valid
  // only while they live.
  locks.lockChanged += engine::Lambda([seen, &locks] { seen->push_back(locks.isLocked()); });
  return seen;
}

TEST(LocksTest, SameKeyTwiceNeedsOneUnlockAndRaisesOnlyOnTransitions) {
  Locks locks;
  auto seen = Watch(locks);

  locks.Lock(std::string("a"));
  // Keys form a set and are not counted, so the single UnLock below releases both calls.
  locks.Lock("a");  // equal text is the same key
  EXPECT_TRUE(locks.isLocked());
  locks.UnLock(std::string_view("a"));

  EXPECT_FALSE(locks.isLocked());
  EXPECT_EQ(*seen, (std::vector<bool>{true, false}));
}

TEST(LocksTest, UnknownKeyAndKeysOfOtherTypesChangeNothing) {
  Locks locks;
  auto seen = Watch(locks);
  locks.UnLock("b");
  EXPECT_TRUE(seen->empty());

  locks.Lock(1);
  locks.UnLock(1L);  // a long 1 is not the int 1
  locks.UnLock("1");
  EXPECT_TRUE(locks.isLocked());

  int owner = 0;
  locks.Lock(&owner);
  // The pointer key still holds, so this removal flips nothing and adds no entry to `seen`.
  locks.UnLock(1);
  EXPECT_TRUE(locks.isLocked());
  locks.UnLock(&owner);
  EXPECT_FALSE(locks.isLocked());
  EXPECT_EQ(*seen, (std::vector<bool>{true, false}));
}

TEST(DisposeLocksTest, OnlyTheLastTokenUnlocksAndTokensActOnce) {
  DisposeLocks locks;
  auto seen = Watch(locks);

  auto first = locks.Lock();
  auto second = locks.Lock();
  EXPECT_EQ(*seen, (std::vector<bool>{true}));

  first->Dispose();
  EXPECT_EQ(*seen, (std::vector<bool>{true}));
  // If a spent token counted again, this call would release the second one's hold.
  first->Dispose();
  EXPECT_TRUE(locks.isLocked());

  second->Dispose();
  EXPECT_EQ(*seen, (std::vector<bool>{true, false}));
  second->Dispose();
  EXPECT_EQ(*seen, (std::vector<bool>{true, false}));
}

TEST(DisposeLocksTest, ClearUnlocksAndClearedTokensStayHarmless) {
  DisposeLocks locks;
  auto seen = Watch(locks);
  auto cleared = locks.Lock();
  locks.Clear();
  EXPECT_FALSE(locks.isLocked());

  auto fresh = locks.Lock();
  cleared->Dispose();  // removes nothing: the fresh token still holds
  EXPECT_TRUE(locks.isLocked());
  EXPECT_EQ(*seen, (std::vector<bool>{true, false, true}));
}

TEST(DisposeLocksTest, TokenDisposedAfterTheLocksAreGoneIsHarmless) {
  std::shared_ptr<IDisposable> token;
  {
    DisposeLocks locks;
    token = locks.Lock();
  }
  // The token outlives its locks, so Dispose has to cope with their absence and cannot simply call
  // back into them.
  token->Dispose();
}

}  // namespace
}  // namespace Zarn::Core
