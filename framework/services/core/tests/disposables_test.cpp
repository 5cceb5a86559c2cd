/*
 * Covers a set that disposes its members together, a callback wrapped as a disposable, and an
 * object that announces its own disposal. The set tests write to a shared journal, which shows the
 * order of disposal as well as how often it happened. Repeated disposal differs between the types:
 * the callback runs again, while the set and the announcing object have nothing left to do.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/services/core/disposable_callback.h"
#include "framework/services/core/disposables.h"
#include "framework/services/core/dispose_instance.h"

namespace Zarn::Core {
namespace {

using Journal = std::shared_ptr<std::vector<std::string>>;

std::shared_ptr<DisposableCallback> Note(const Journal& journal, std::string name) {
  // Both captures are by value, so the callback shares ownership of the journal and can run after
  // the caller's handle is gone.
  return std::make_shared<DisposableCallback>([journal, name] { journal->push_back(name); });
}

// A disposable value: what gets disposed is the copy the set keeps.
struct Handle {
  Journal journal;
  int id = 0;
  void Dispose() { journal->push_back("handle " + std::to_string(id)); }
  // Compares ids only; this equality is what makes the set take a second handle with id 1 as a
  // duplicate.
  bool operator==(const Handle& other) const { return id == other.id; }
};

TEST(DisposablesTest, DisposesEachMemberOnceInOrderOfAdditionAndCanBeRefilled) {
  auto journal = std::make_shared<std::vector<std::string>>();
  Disposables disposables;
  auto a = disposables.Add(Note(journal, "a"));
  disposables.Add(Note(journal, "b"));
  disposables.Add(a);                                // already in: ignored
  disposables.Add(std::shared_ptr<IDisposable>(a));  // the same object through its base
  disposables.Add(Handle{journal, 1});
  disposables.Add(Handle{journal, 1});  // an equal value counts once
  EXPECT_EQ(disposables.Add(42), 42);   // not disposable: passed through
  EXPECT_EQ(disposables.Add(std::string("x")), "x");
  // Eight Add calls leave three members: a, b and one handle.
  EXPECT_EQ(disposables.Count(), 3u);

  disposables.Dispose();
  EXPECT_EQ(*journal, (std::vector<std::string>{"a", "b", "handle 1"}));
  EXPECT_EQ(disposables.Count(), 0u);

  // Dispose empties the set without closing it, so a later member is disposed by the next run.
  disposables.Add(Note(journal, "c"));
  disposables.Dispose();
  EXPECT_EQ(journal->back(), "c");
}

TEST(DisposablesTest, AFailingMemberStopsTheRunAndKeepsTheSet) {
  auto journal = std::make_shared<std::vector<std::string>>();
  Disposables disposables;
  disposables.Add(Note(journal, "a"));
  disposables.Add(std::make_shared<DisposableCallback>([] { throw std::runtime_error("boom"); }));
  disposables.Add(Note(journal, "c"));

  EXPECT_THROW(disposables.Dispose(), std::runtime_error);
  EXPECT_EQ(*journal, (std::vector<std::string>{"a"}));
  // The members are dropped only when the whole run succeeds, so a is still in the set although it
  // has already been disposed.
  EXPECT_EQ(disposables.Count(), 3u);
}

TEST(DisposableCallbackTest, RunsOnEveryDisposeAndAnEmptyCallbackDoesNothing) {
  int calls = 0;
  DisposableCallback callback([&calls] { ++calls; });
  callback.Dispose();
  callback.Dispose();
  EXPECT_EQ(calls, 2);

  DisposableCallback empty(nullptr);
  empty.Dispose();
}

TEST(DisposeInstanceTest, RaisesOnceWithItselfThenDropsSubscribers) {
  DisposeInstance instance;
  std::vector<const DisposeInstance*> seen;
  instance.disposed +=
      engine::Lambda([&seen](DisposeInstance& disposed) { seen.push_back(&disposed); });
  instance.Dispose();
  // The subscribers went with the first call, so this one finds nobody to notify and `seen` keeps
  // a single entry.
  instance.Dispose();
  EXPECT_EQ(seen, (std::vector<const DisposeInstance*>{&instance}));
}

}  // namespace
}  // namespace Zarn::Core
