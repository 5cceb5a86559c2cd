/*
 * Checks how static variables and functions of a class are described, found and used through
 * TypeInfo. Describe hands them to a TypeBuilder; values then travel as std::any, both through Get
 * and Set of a field and as arguments and result of invoke. Fields are found by exact name,
 * methods by name and exact parameter types, which lets overloads stand side by side. Tally's
 * variables are shared by the whole process, so the tests set them first or compare with their
 * current value.
 */
#include <any>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"

namespace engine {
namespace {

// A class of static members only, as tools and settings keep them.
class Tally {
 public:
  static constexpr std::string_view kTypeName = "Test.Tally";

  static int count;
  static std::string label;
  static Vec3 origin;

  static int Add(int a, int b) { return a + b; }
  // The added half shows which overload ran: 2 and 3 give 5 from the int version and 5.5 from this
  // one.
  static float Add(float a, float b) { return a + b + 0.5f; }  // told apart by its types
  static std::string Greet(const std::string& name) { return "hello " + name; }
  static void Reset() { count = 0; }
  static int Fail(int) { throw std::runtime_error("refused"); }

  // The casts pick one Add each, since the address of an overloaded function alone gives the
  // template no single type to deduce.
  static void Describe(TypeBuilder<Tally>& b) {
    b.staticField("count", &count)
        .staticField("Label", &label)  // a static property, described as its variable
        .staticField("origin", &origin)
        .staticMethod("Add", static_cast<int (*)(int, int)>(&Add))
        .staticMethod("Add", static_cast<float (*)(float, float)>(&Add))
        .staticMethod("Greet", &Greet)
        .staticMethod("Reset", &Reset)
        .staticMethod("Fail", &Fail);
  }
};

int Tally::count = 3;
std::string Tally::label = "tally";
Vec3 Tally::origin;

TEST(StaticMembersTest, StaticFieldsAreReachedTypedOrAsAny) {
  const TypeInfo& info = TypeInfoOf<Tally>();
  ASSERT_EQ(info.staticFields().size(), 3u);
  EXPECT_TRUE(info.fields().empty()) << "static fields are not instance fields";
  const StaticFieldInfo* count = info.FindStaticField("count");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->kind(), FieldKind::Int32);
  EXPECT_EQ(count->type, &ValueTypeOf<int>());
  // Compared with the variable and not with 3, because another test in the same process may have
  // changed it.
  EXPECT_EQ(std::any_cast<int>(count->Get()), Tally::count);

  Tally::count = 3;
  EXPECT_TRUE(count->Set(std::any(11)));
  EXPECT_EQ(Tally::count, 11);
  // No numeric conversion takes place: a float is refused for an int field even though 11.0 would
  // fit, and the value stays 11.
  EXPECT_FALSE(count->Set(std::any(11.0f))) << "exactly the field's type";
  EXPECT_FALSE(count->Set(std::any()));
  EXPECT_EQ(Tally::count, 11);

  const StaticFieldInfo* origin = info.FindStaticField("origin");
  ASSERT_NE(origin, nullptr);
  EXPECT_TRUE(origin->Set(std::any(Vec3(1, 2, 3))));
  EXPECT_EQ(Tally::origin, Vec3(1, 2, 3));
  // The member was described as "Label", so a lookup differing only in case finds nothing.
  EXPECT_EQ(info.FindStaticField("label"), nullptr) << "names are exact";
}

TEST(StaticMembersTest, StaticMethodsAreFoundByNameAndExactParameterTypes) {
  const TypeInfo& info = TypeInfoOf<Tally>();
  const std::vector<std::type_index> ints = {typeid(int), typeid(int)};
  const std::vector<std::type_index> floats = {typeid(float), typeid(float)};
  const std::vector<std::type_index> mixed = {typeid(int), typeid(float)};
  const StaticMethodInfo* addInts = info.FindStaticMethod("Add", ints);
  const StaticMethodInfo* addFloats = info.FindStaticMethod("Add", floats);
  ASSERT_NE(addInts, nullptr);
  ASSERT_NE(addFloats, nullptr);
  // One int and one float match neither overload; the lookup does not fall back on the conversions
  // a C++ call would allow.
  EXPECT_EQ(info.FindStaticMethod("Add", mixed), nullptr);
  EXPECT_EQ(info.FindStaticMethod("Add", {}), nullptr);
  EXPECT_EQ(addInts->result, std::type_index(typeid(int)));

  // The literals decide what each std::any holds: 2 is stored as int and 2.0f as float, and invoke
  // depends on that stored type.
  const std::any twoInts[] = {2, 3};
  EXPECT_EQ(std::any_cast<int>(addInts->invoke(twoInts)), 5);
  const std::any twoFloats[] = {2.0f, 3.0f};
  EXPECT_EQ(std::any_cast<float>(addFloats->invoke(twoFloats)), 5.5f);

  const std::vector<std::type_index> text = {typeid(std::string)};
  const StaticMethodInfo* greet = info.FindStaticMethod("Greet", text);
  ASSERT_NE(greet, nullptr) << "a const reference parameter is matched by its value type";
  // The explicit std::string matters, since a bare literal would be stored in the std::any as
  // const char*.
  const std::any name[] = {std::string("Tuffin")};
  EXPECT_EQ(std::any_cast<std::string>(greet->invoke(name)), "hello Tuffin");

  Tally::count = 9;
  const StaticMethodInfo* reset = info.FindStaticMethod("Reset", {});
  ASSERT_NE(reset, nullptr);
  // A void method still returns a std::any, but an empty one.
  EXPECT_FALSE(reset->invoke({}).has_value()) << "no result";
  EXPECT_EQ(Tally::count, 0);

  // The count is right here and the types are wrong. The next call passes one argument where two
  // are needed.
  EXPECT_THROW(addInts->invoke(twoFloats), ReflectError) << "arguments of other types";
  EXPECT_THROW(addInts->invoke(name), ReflectError) << "too few arguments";
  const std::vector<std::type_index> one = {typeid(int)};
  const std::any seven[] = {7};
  EXPECT_THROW(info.FindStaticMethod("Fail", one)->invoke(seven), std::runtime_error)
      << "what the method throws propagates";
}

// Has no Describe, because the test below drives the builder by hand.
struct Twice {
  static constexpr std::string_view kTypeName = "Test.Twice";
  static int value;
  static int Get() { return value; }
  int instance = 0;
};
int Twice::value = 0;

TEST(StaticMembersTest, DuplicateStaticMembersAreRefused) {
  // A local TypeInfo filled directly by its builder keeps the refused calls away from the shared
  // record that TypeInfoOf would return.
  TypeInfo field{typeid(Twice)};
  TypeBuilder<Twice> fields(field);
  fields.staticField("value", &Twice::value);
  EXPECT_THROW(fields.staticField("value", &Twice::value), ReflectError);
  fields.field("instance", &Twice::instance);
  EXPECT_THROW(fields.staticField("instance", &Twice::value), ReflectError)
      << "a static field cannot share an instance field's name";

  TypeInfo method{typeid(Twice)};
  TypeBuilder<Twice> methods(method);
  methods.staticMethod("Get", &Twice::Get);
  EXPECT_THROW(methods.staticMethod("Get", &Twice::Get), ReflectError);
}

TEST(StaticMembersTest, RegisteredTypesKeepTheirStaticMembers) {
  TypeRegistry registry;
  registry.Register<Tally>();
  const TypeInfo* found = registry.Find("Test.Tally");
  ASSERT_NE(found, nullptr);
  // Both Add overloads count: two of Add, then Greet, Reset and Fail.
  EXPECT_EQ(found->staticMethods().size(), 5u);
}

}  // namespace
}  // namespace engine
