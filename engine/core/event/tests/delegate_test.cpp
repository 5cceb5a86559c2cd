/*
 * Checks when two delegates count as equal, and that calls reach the right target. Equality runs
 * from a table of small comparisons that build their delegates afresh, so a match has to come from
 * the stored key and not from a shared callable. The other tests cover dispatch, target lifetime,
 * signature conversion, the empty state and state shared between copies.
 */
#include "engine/core/event/delegate.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// Each way of being called adds a different amount (1, 10, or 100 in the derived override), so the
// total in `hits` shows which bodies ran.
struct Counter {
  int hits = 0;
  void Hit() { ++hits; }
  void Other() {}
  int Read() const { return hits; }
  virtual ~Counter() = default;
  virtual void Virtual() { hits += 10; }
};

struct Derived : Counter {
  void Virtual() override { hits += 100; }
};

int FreeTwice(int x) { return 2 * x; }
int FreeThrice(int x) { return 3 * x; }

struct EqualityCase {
  const char* name;
  std::function<bool()> compare;
  bool expected;
};

TEST(DelegateTest, EqualityIsSameMethodOnSameTarget) {
  auto shared = std::make_shared<Counter>();
  Counter other;
  Derived derived;
  // One Lambda result, converted twice in the table: both delegates copy its serial number and so
  // compare equal, while each new Lambda call draws another serial.
  const auto lambda = Lambda([] {});
  const std::vector<EqualityCase> cases = {
      {"same method, same target",
       [&] { return Bind(shared.get(), &Counter::Hit) == Bind(shared.get(), &Counter::Hit); },
       true},
      {"strong and non-owning binders of one target",
       [&] { return Bind(shared, &Counter::Hit) == Bind(shared.get(), &Counter::Hit); }, true},
      {"other target",
       [&] { return Bind(&other, &Counter::Hit) == Bind(shared.get(), &Counter::Hit); }, false},
      {"other method", [&] { return Bind(&other, &Counter::Hit) == Bind(&other, &Counter::Other); },
       false},
      {"derived pointer and base pointer to one object",
       [&] {
         // Bind casts the target to the class that declares the method before storing its address,
         // so both sides hold the same Counter address.
         return Bind(&derived, &Counter::Virtual) ==
                Bind(static_cast<Counter*>(&derived), &Counter::Virtual);
       },
       true},
      {"same free function", [] { return Bind(&FreeTwice) == Bind(&FreeTwice); }, true},
      {"other free function", [] { return Bind(&FreeTwice) == Bind(&FreeThrice); }, false},
      {"two lambdas with the same body",
       [] { return Delegate<void()>(Lambda([] {})) == Delegate<void()>(Lambda([] {})); }, false},
      {"copies of one lambda", [&] { return Delegate<void()>(lambda) == Delegate<void()>(lambda); },
       true},
      {"keyed lambdas with one key, other bodies",
       [] {
         // The bodies return 1 and 2 to show that only the key is compared, never the callable.
         return Delegate<int()>(Lambda(std::string("k"), [] { return 1; })) ==
                Delegate<int()>(Lambda(std::string("k"), [] { return 2; }));
       },
       true},
      {"keyed lambdas with other keys",
       [] { return Delegate<void()>(Lambda(1, [] {})) == Delegate<void()>(Lambda(2, [] {})); },
       false},
      {"keyed lambda and member binding",
       [&] { return Delegate<void()>(Lambda(1, [] {})) == Bind(&other, &Counter::Hit); }, false},
      {"two empty delegates", [] { return Delegate<void()>() == Delegate<void()>(nullptr); }, true},
      {"empty and bound", [&] { return Delegate<void()>() == Bind(&other, &Counter::Hit); }, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.compare(), c.expected) << c.name;
  }
}

TEST(DelegateTest, CallsTheBoundMethodIncludingConstAndVirtual) {
  Derived target;
  Bind(&target, &Counter::Hit)();
  EXPECT_EQ(Bind(&target, &Counter::Read)(), 1);
  const Counter& view = target;
  EXPECT_EQ(Bind(&view, &Counter::Read)(), 1);
  // A pointer to a virtual member still dispatches on the object, so the override adds 100 to the
  // 1 from Hit.
  Bind(static_cast<Counter*>(&target), &Counter::Virtual)();
  EXPECT_EQ(target.hits, 101);
  EXPECT_EQ(Bind(&FreeThrice)(4), 12);
}

TEST(DelegateTest, StrongBindingKeepsTheTargetAlive) {
  auto target = std::make_shared<Counter>();
  std::weak_ptr<Counter> watch = target;
  // Moving the pointer in leaves the delegate as the only owner, so clearing it below must destroy
  // the target.
  auto call = Bind(std::move(target), &Counter::Hit);
  call();
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(watch.lock()->hits, 1);
  call = nullptr;
  EXPECT_TRUE(watch.expired());
}

TEST(DelegateTest, ConversionToACompatibleSignatureKeepsIdentity) {
  std::vector<std::string> seen;
  struct Sink {
    std::vector<std::string>* seen;
    void Take(const std::string& s) { seen->push_back(s); }
  } sink{&seen};
  const auto exact = Bind(&sink, &Sink::Take);  // Delegate<void(const std::string&)>
  // Conversion wraps the original callable in a forwarding one that reports the inner identity,
  // which is why it equals a binding made and converted separately.
  const Delegate<void(std::string)> converted = exact;
  converted("a");
  EXPECT_EQ(seen, std::vector<std::string>{"a"});
  EXPECT_TRUE(converted == Delegate<void(std::string)>(Bind(&sink, &Sink::Take)));

  const auto keyless = Lambda([](int) {});
  const Delegate<void(int)> first = keyless;
  // This one reaches void(long) through void(int), the one it is compared with directly from the
  // lambda. Both carry the same serial, as identity does not depend on the signature.
  const Delegate<void(long)> widened = first;
  EXPECT_TRUE(widened == Delegate<void(long)>(keyless));
}

TEST(DelegateTest, EmptyDelegateIsFalseAndThrowsWhenCalled) {
  Delegate<int(int)> empty;
  EXPECT_FALSE(empty);
  EXPECT_TRUE(empty == nullptr);
  EXPECT_THROW(empty(1), std::bad_function_call);
  empty = Bind(&FreeTwice);
  EXPECT_TRUE(empty);
  EXPECT_EQ(empty(5), 10);
}

TEST(DelegateTest, MutableLambdaStateIsSharedByCopies) {
  // Copies share one callable, and the counter lives inside it; with separate state the copy would
  // return 1.
  const Delegate<int()> counter = Lambda([n = 0]() mutable { return ++n; });
  const Delegate<int()> copy = counter;
  EXPECT_EQ(counter(), 1);
  EXPECT_EQ(copy(), 2);
}

}  // namespace
}  // namespace engine
