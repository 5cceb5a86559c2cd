/*
 * Exercises reaching the static members of a class by type name. StaticClassReflection::Create
 * looks the name up in a registry and gives a handle, whose type() is null when nothing was found;
 * calls and field access through such a handle throw. Arguments and results travel as std::any, so
 * the held type has to be the exact one. Scoreboard's state is static and therefore shared by the
 * tests, not owned by the fixture.
 */
#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/vec3.h"
#include "engine/reflect/type_registry.h"
#include "toolkit/reflection/static_class_reflection.h"

namespace Zarn::Reflection {
namespace {

using engine::ReflectError;
using engine::TypeBuilder;

// Static members only, some of them private: registration, not visibility, makes them reachable.
class Scoreboard {
 public:
  static constexpr std::string_view kTypeName = "Test.Scoreboard";

  static std::string Title() { return _title; }
  static int Add(int points) { return _total += points; }
  // Unlike the int overload this leaves _total alone: with a total of 10, Add(0.5f) returns 10.5
  // and the total stays 10.
  static float Add(float points) { return static_cast<float>(_total) + points; }
  static void Clear() { _total = 0; }
  static int Divide(int points) {
    if (points == 0) throw std::invalid_argument("no points");
    return _total / points;
  }

  // &Add alone would be ambiguous, so each cast picks one overload, and both go under one name.
  // "Title" is published as a field only; the function Title() is left out.
  static void Describe(TypeBuilder<Scoreboard>& b) {
    b.staticField("_total", &_total)
        .staticField("Title", &_title)
        .staticField("Origin", &_origin)
        .staticMethod("Add", static_cast<int (*)(int)>(&Add))
        .staticMethod("Add", static_cast<float (*)(float)>(&Add))
        .staticMethod("Clear", &Clear)
        .staticMethod("Divide", &Divide);
  }

 private:
  static int _total;
  static std::string _title;
  static engine::Vec3 _origin;
};

int Scoreboard::_total = 0;
std::string Scoreboard::_title = "scores";
engine::Vec3 Scoreboard::_origin;

class StaticClassReflectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry.Register<Scoreboard>();
    // The total outlives each fixture, so it goes back to 0 before every test; the sums 5 and 10
    // expected below rest on that.
    Scoreboard::Clear();
  }

  engine::TypeRegistry registry;
  StaticClassReflection scores() const {
    return StaticClassReflection::Create(registry, "Game", "Test.Scoreboard");
  }
};

TEST_F(StaticClassReflectionTest, InvokesTheFunctionWhoseParametersAreTheArgumentsTypes) {
  const StaticClassReflection board = scores();
  // An ASSERT, because with a null type every call below would throw.
  ASSERT_NE(board.type(), nullptr);
  const std::any five[] = {5};
  EXPECT_EQ(std::any_cast<int>(board.Invoke("Add", five)), 5);
  EXPECT_EQ(std::any_cast<int>(board.Invoke("Add", five)), 10);
  const std::any half[] = {0.5f};
  EXPECT_EQ(std::any_cast<float>(board.Invoke("Add", half)), 10.5f) << "the float overload";
  // A void function yields an empty std::any, on which std::any_cast by value would throw, hence
  // has_value.
  EXPECT_FALSE(board.Invoke("Clear").has_value()) << "no result";
  EXPECT_EQ(std::any_cast<int>(board.GetField("_total")), 0);

  const std::any text[] = {std::string("five")};
  EXPECT_THROW(board.Invoke("Add", text), ReflectError) << "no overload takes a text";
  const std::any twoInts[] = {1, 2};
  EXPECT_THROW(board.Invoke("Add", twoInts), ReflectError);
  // An empty std::any holds no type, so it can match neither int nor float.
  const std::any nothing[] = {std::any()};
  EXPECT_THROW(board.Invoke("Add", nothing), ReflectError) << "an argument without a value";
  EXPECT_THROW(board.Invoke("Title"), ReflectError) << "a C++ function that was not registered";
  const std::any zero[] = {0};
  // The exception arrives under the type Divide threw.
  EXPECT_THROW(board.Invoke("Divide", zero), std::invalid_argument) << "nothing is caught";
}

TEST_F(StaticClassReflectionTest, ReadsAndWritesStaticFieldsAndProperties) {
  const StaticClassReflection board = scores();
  EXPECT_EQ(board.GetProperty<std::string>("Title"), "scores");
  // std::string is spelled out because a bare literal is a const char*, not the field's type.
  board.SetProperty("Title", std::string("high scores"));
  // Reading back through plain C++ shows that the write reached the variable itself, not a copy.
  EXPECT_EQ(Scoreboard::Title(), "high scores");
  board.SetField("_total", 42);
  EXPECT_EQ(std::any_cast<int>(board.GetField("_total")), 42);
  board.SetProperty("Origin", engine::Vec3(1, 2, 3));
  EXPECT_EQ(board.GetProperty<engine::Vec3>("Origin"), engine::Vec3(1, 2, 3));

  EXPECT_THROW(board.GetProperty<int>("Title"), ReflectError) << "not the property's type";
  EXPECT_THROW(board.SetField("_total", 4.0), ReflectError) << "a double for an int";
  EXPECT_THROW(board.SetField("_total", std::any()), ReflectError);
  EXPECT_THROW(board.GetField("_missing"), ReflectError);
  EXPECT_THROW(board.SetProperty("Missing", 1), ReflectError);
  // Still 42: the rejected double and the empty value changed nothing.
  EXPECT_EQ(std::any_cast<int>(board.GetField("_total")), 42);
}

TEST_F(StaticClassReflectionTest, TypesThatAreNotRegisteredAreNeverLoaded) {
  // An unknown name does not make Create throw; the failure shows as a null type and then at each
  // use.
  const StaticClassReflection missing =
      StaticClassReflection::Create(registry, "Game", "Test.Unknown");
  EXPECT_EQ(missing.type(), nullptr);
  EXPECT_THROW(missing.Invoke("Add"), ReflectError);
  EXPECT_THROW(missing.GetField("_total"), ReflectError);
  EXPECT_THROW(missing.GetProperty<std::string>("Title"), ReflectError);

  const engine::TypeRegistry empty;
  EXPECT_EQ(StaticClassReflection::Create(empty, "Game", "Test.Scoreboard").type(), nullptr)
      << "a type compiled into the program is reachable only once registered";
}

}  // namespace
}  // namespace Zarn::Reflection
