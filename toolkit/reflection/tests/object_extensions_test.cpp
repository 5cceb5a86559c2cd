/*
 * Exercises creating objects by registered type name and reaching their methods and fields by
 * text, with a type registry deciding what can be found. The sample types publish members in
 * Describe, and the fixture fills a fresh registry from them before each test. Calls mostly go in
 * through a base reference, and the tests then look at the concrete object or expect a
 * ReflectError. Methods leave a trace in one list of strings, so that call order and arguments can
 * be compared in one step.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/vec3.h"
#include "engine/reflect/type_registry.h"
#include "toolkit/reflection/object_extensions.h"

namespace Zarn::Reflection {
namespace {

using engine::MessageArgument;
using engine::ReflectError;
using engine::TypeBuilder;

class Animal {
 public:
  static constexpr std::string_view kTypeName = "Test.Animal";
  // Create hands back a Dog owned by a std::unique_ptr<Animal>; deleting it through the base is
  // only defined because this destructor is virtual.
  virtual ~Animal() = default;
  virtual std::string Sound() const = 0;

  std::string name;
  std::vector<std::string> calls;
  void Sleep() { calls.push_back("Sleep"); }

  static void Describe(TypeBuilder<Animal>& b) {
    b.field("name", &Animal::name).message("Sleep", &Animal::Sleep);
  }
};

class Dog : public Animal {
 public:
  static constexpr std::string_view kTypeName = "Test.Dog";
  std::string Sound() const override { return "woof"; }

  void Fetch(std::string what) { calls.push_back("Fetch " + what); }
  void Jump(int height) { calls.push_back("Jump " + std::to_string(height)); }

  // As a member, Describe may form pointers to the private _speed and home. Naming the base is
  // what lets "name" and "Sleep" be found on a Dog.
  static void Describe(TypeBuilder<Dog>& b) {
    b.base<Animal>()
        .field("_speed", &Dog::_speed)
        .field("home", &Dog::home)
        .message("Fetch", &Dog::Fetch)
        .message("Jump", &Dog::Jump);
  }

 private:
  int _speed = 3;  // private members are reachable once registered
  engine::Vec3 home;
};

// Registered nowhere.
class Cat : public Animal {
 public:
  // Cat declares no kTypeName, so Cat::kTypeName would resolve to the inherited "Test.Animal"; no
  // type here carries the name "Test.Cat".
  std::string Sound() const override { return "meow"; }
};

// A plain record, not polymorphic.
struct Score {
  static constexpr std::string_view kTypeName = "Test.Score";
  int points = 0;
  std::vector<float> history;
  static void Describe(TypeBuilder<Score>& b) {
    b.field("points", &Score::points).field("history", &Score::history);
  }
};

class ObjectExtensionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Animal gets no Register call of its own; it is known here only as the base that Dog names.
    registry.Register<Dog>();
    registry.Register<Score>();
  }

  engine::TypeRegistry registry;
};

TEST_F(ObjectExtensionsTest, CreatesRegisteredTypesByFullNameOnly) {
  const std::unique_ptr<Animal> animal = ObjectExtensions::Create<Animal>(registry, "Test.Dog");
  ASSERT_NE(animal, nullptr);
  EXPECT_EQ(animal->Sound(), "woof");

  EXPECT_THROW(ObjectExtensions::Create<Animal>(registry, "Test.Cat"), ReflectError);
  EXPECT_THROW(ObjectExtensions::Create<Animal>(registry, "Test.Animal"), ReflectError)
      << "abstract";
  const MessageArgument args[] = {7};
  EXPECT_THROW(ObjectExtensions::Create<Animal>(registry, "Test.Dog", args), ReflectError)
      << "no registered constructor takes arguments";
}

TEST_F(ObjectExtensionsTest, InvokesRegisteredMethodsOfTheDynamicType) {
  Dog dog;
  Animal& animal = dog;
  const MessageArgument ball[] = {std::string("ball")};
  const MessageArgument four[] = {4};
  ObjectExtensions::Invoke(registry, animal, "Fetch", ball);
  ObjectExtensions::Invoke(registry, animal, "Jump", four);
  ObjectExtensions::Invoke(registry, animal, "Sleep");
  // One comparison covers three things: the calls ran in order, the arguments arrived intact, and
  // the inherited Sleep wrote to the same object.
  EXPECT_EQ(dog.calls, (std::vector<std::string>{"Fetch ball", "Jump 4", "Sleep"}));

  EXPECT_THROW(ObjectExtensions::Invoke(registry, animal, "Sound"), ReflectError)
      << "a C++ method that was not registered";
  EXPECT_THROW(ObjectExtensions::Invoke(registry, animal, "Jump", ball), ReflectError)
      << "wrong argument type";
  const MessageArgument two[] = {1, 2};
  EXPECT_THROW(ObjectExtensions::Invoke(registry, animal, "Jump", two), ReflectError);
  Cat cat;
  EXPECT_THROW(ObjectExtensions::Invoke(registry, cat, "Sleep"), ReflectError)
      << "a type that is not registered, even with a registered base";
  // Still three entries, so none of the rejected calls on this dog got as far as a method body.
  EXPECT_EQ(dog.calls.size(), 3u);
}

TEST_F(ObjectExtensionsTest, ReadsAndWritesRegisteredFieldsOfTheirOwnType) {
  Dog dog;
  Animal& animal = dog;
  ObjectExtensions::SetField(registry, animal, "_speed", 9);
  ObjectExtensions::SetField(registry, animal, "name", std::string("Rex"));
  ObjectExtensions::SetProperty(registry, animal, "home", engine::Vec3(1, 2, 3));
  EXPECT_EQ(ObjectExtensions::GetField<int>(registry, animal, "_speed"), 9);
  EXPECT_EQ(dog.name, "Rex");
  EXPECT_EQ(ObjectExtensions::GetProperty<engine::Vec3>(registry, dog, "home"),
            engine::Vec3(1, 2, 3));

  // Types must match exactly: an int field is not converted to float on reading, nor an int to a
  // string on writing.
  EXPECT_THROW(ObjectExtensions::GetField<float>(registry, animal, "_speed"), ReflectError);
  EXPECT_THROW(ObjectExtensions::SetField(registry, animal, "name", 5), ReflectError);
  EXPECT_THROW(ObjectExtensions::GetField<std::vector<std::string>>(registry, animal, "calls"),
               ReflectError)
      << "a member that was not registered";
  // The rejected write of 5 left the earlier value in place.
  EXPECT_EQ(dog.name, "Rex");

  // Score has no virtual functions, so its static type is all a call can go by, unlike the Animal
  // reference above.
  Score score;
  ObjectExtensions::SetField(registry, score, "history", std::vector<float>{1.5f, 2.5f});
  ObjectExtensions::SetProperty(registry, score, "points", 12);
  EXPECT_EQ(score.history, (std::vector<float>{1.5f, 2.5f}));
  // Reading must also work through a const reference.
  const Score& readOnly = score;
  EXPECT_EQ(ObjectExtensions::GetField<int>(registry, readOnly, "points"), 12);

  // Score has a Describe, but only the registry passed in counts, and this one holds nothing.
  const engine::TypeRegistry empty;
  EXPECT_THROW(ObjectExtensions::GetField<int>(empty, score, "points"), ReflectError);
}

}  // namespace
}  // namespace Zarn::Reflection
