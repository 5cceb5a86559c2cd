/*
 * Exercises descriptions of plain records and polymorphic classes: their fields, factories,
 * message handlers and serialization hooks, and the registry that finds them. TypeInfoOf supplies
 * one record per type, compared by address, and the tests use it on live objects, often through
 * untyped pointers that must point at the described type. Each test that needs a registry makes a
 * local one, so its registrations do not reach other tests. The animal handlers append to a list
 * in the object, which lets order and arguments be compared together.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/vec3.h"
#include "engine/reflect/type_registry.h"

namespace engine {
namespace {

// The 16-bit underlying type limits what writeInteger may store, which the field test relies on.
enum class Mood : std::int16_t { Calm = 0, Excited = 7 };

struct Inner {
  int value = 0;
  static void Describe(TypeBuilder<Inner>& b) {
    b.name("Test.Inner").field("value", &Inner::value);
  }
};

// A polymorphic hierarchy, the way components are described.
class Animal {
 public:
  static constexpr std::string_view kTypeName = "Test.Animal";
  virtual ~Animal() = default;
  virtual std::string Sound() const = 0;

  std::string name;
  // Handlers of both Animal and Dog append here, so one list shows the order across base and
  // derived calls.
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

  int _speed = 3;
  Mood mood = Mood::Calm;
  Vec3 home;
  std::vector<Inner> toys;
  float weights[2] = {1.0f, 2.0f};
  // Described with the Editor flag alone, so it is visible to the editor but not serialized,
  // unlike the fields described with default flags.
  std::string editorNote;

  void Bark() { calls.push_back("Bark"); }
  void Fetch(std::string what) { calls.push_back("Fetch " + what); }
  void Jump(int height) { calls.push_back("Jump " + std::to_string(height)); }
  // std::to_string prints a float with six decimals, so 0.5 is logged as "Wag 0.500000".
  void Wag(float speed) { calls.push_back("Wag " + std::to_string(speed)); }

  // Naming Animal as the base is what lets a Dog answer Sleep and pass as an Animal in IsA and
  // CreateAs.
  static void Describe(TypeBuilder<Dog>& b) {
    b.base<Animal>()
        .field("_speed", &Dog::_speed)
        .field("mood", &Dog::mood)
        .field("home", &Dog::home)
        .field("toys", &Dog::toys)
        .field("weights", &Dog::weights)
        .field("editorNote", &Dog::editorNote, FieldFlags::Editor)
        .message("Bark", &Dog::Bark)
        .message("Fetch", &Dog::Fetch)
        .message("Jump", &Dog::Jump)
        .message("Wag", &Dog::Wag);
  }
};

// Sets no name, neither through kTypeName nor through the builder. It can be described but not
// registered.
struct Unnamed {
  int x = 0;
  static void Describe(TypeBuilder<Unnamed>& b) { b.field("x", &Unnamed::x); }
};

// Claims the name of Dog while having a record of its own, which makes the registry see a clash
// instead of a repeated registration.
struct ImpostorDog {
  static void Describe(TypeBuilder<ImpostorDog>& b) { b.name("Test.Dog"); }
};

// The two calls name different members but use the same field name, so the rejection rests on the
// name and not on the member.
struct DuplicateField {
  int a = 0;
  int b = 0;
  static void Describe(TypeBuilder<DuplicateField>& builder) {
    builder.field("a", &DuplicateField::a).field("a", &DuplicateField::b);
  }
};

TEST(TypeInfo, FieldsKeepDeclarationOrderKindsAndFlags) {
  const TypeInfo& dog = TypeInfoOf<Dog>();
  ASSERT_EQ(dog.base(), &TypeInfoOf<Animal>());

  // The rows follow the order of the field calls in Dog::Describe. The inherited "name" is absent
  // because fields() lists only what the type itself describes.
  struct Expected {
    const char* name;
    FieldKind kind;
    bool serialized;
    bool editor;
  };
  const std::vector<Expected> expected{
      {"_speed", FieldKind::Int32, true, true},  {"mood", FieldKind::Enum, true, true},
      {"home", FieldKind::Vec3, true, true},     {"toys", FieldKind::Vector, true, true},
      {"weights", FieldKind::Array, true, true}, {"editorNote", FieldKind::String, false, true},
  };
  ASSERT_EQ(dog.fields().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    const FieldInfo& field = dog.fields()[i];
    EXPECT_EQ(field.name, expected[i].name);
    EXPECT_EQ(field.kind(), expected[i].kind);
    EXPECT_EQ(field.serialized(), expected[i].serialized);
    EXPECT_EQ(field.editor(), expected[i].editor);
  }
  // Index 3 is toys: a vector type describes its element type, and for a record element that leads
  // on to the record's own TypeInfo.
  EXPECT_EQ(dog.fields()[3].type->element().kind, FieldKind::Struct);
  EXPECT_EQ(&dog.fields()[3].type->element().record(), &TypeInfoOf<Inner>());

  // Field accessors reach the member of the object they are given.
  Dog rex;
  *static_cast<int*>(dog.FindField("_speed")->address(&rex)) = 9;
  EXPECT_EQ(rex._speed, 9);
  const ValueType& mood = *dog.FindField("mood")->type;
  EXPECT_TRUE(mood.writeInteger(&rex.mood, 7));
  EXPECT_EQ(rex.mood, Mood::Excited);
  // 1 << 20 is 1048576, beyond the int16 maximum of 32767. The write must be refused whole, not
  // truncated, so mood stays Excited.
  EXPECT_FALSE(mood.writeInteger(&rex.mood, 1 << 20)) << "does not fit int16";
  EXPECT_EQ(rex.mood, Mood::Excited);
}

TEST(TypeInfo, DescribingAFieldTwiceIsRejected) {
  // The error comes out of TypeInfoOf itself, because that is where Describe runs.
  EXPECT_THROW(TypeInfoOf<DuplicateField>(), ReflectError);
}

TEST(TypeRegistry, FindsTypesByFullNameAndByTypeIncludingBases) {
  TypeRegistry registry;
  registry.Register<Dog>();
  registry.Register<Dog>();  // harmless twice
  EXPECT_EQ(registry.Find("Test.Dog"), &TypeInfoOf<Dog>());
  // Animal is never registered directly; registering Dog brought its base in.
  EXPECT_EQ(registry.Find("Test.Animal"), &TypeInfoOf<Animal>());
  EXPECT_EQ(registry.Find<Dog>(), &TypeInfoOf<Dog>());
  EXPECT_EQ(registry.Find("Test.Cat"), nullptr);
  // Animal comes first although Dog was registered first, so the names are expected in
  // alphabetical order and not in order of registration.
  EXPECT_EQ(registry.Names(), (std::vector<std::string_view>{"Test.Animal", "Test.Dog"}));
  EXPECT_TRUE(TypeInfoOf<Dog>().IsA(TypeInfoOf<Animal>()));
  EXPECT_FALSE(TypeInfoOf<Animal>().IsA(TypeInfoOf<Dog>()));
}

TEST(TypeRegistry, RejectsUnnamedTypesAndNameClashes) {
  TypeRegistry registry;
  registry.Register<Dog>();
  EXPECT_THROW(registry.Register<Unnamed>(), ReflectError);
  EXPECT_THROW(registry.Register<ImpostorDog>(), ReflectError);
  // The refused clash must leave the first owner of the name in place.
  EXPECT_EQ(registry.Find("Test.Dog"), &TypeInfoOf<Dog>());
}

TEST(TypeInfo, FactoriesMakeObjectsAsTheTypeOrAsADescribedBase) {
  EXPECT_FALSE(TypeInfoOf<Animal>().canCreate()) << "abstract";
  // Animal has a pure virtual method, so there is nothing to construct; Create throws where
  // canCreate reports false.
  EXPECT_THROW(TypeInfoOf<Animal>().Create(), ReflectError);

  // Creates a Dog but hands it over as its described base, so the virtual call still reaches Dog.
  std::unique_ptr<Animal> animal = TypeInfoOf<Dog>().CreateAs<Animal>();
  ASSERT_NE(animal, nullptr);
  EXPECT_EQ(animal->Sound(), "woof");

  ObjectBox box = TypeInfoOf<Inner>().Create();
  EXPECT_EQ(static_cast<Inner*>(box.get())->value, 0);
}

// Three outcomes are kept apart: true when a handler ran, false when no handler has that name, and
// an exception when the argument has the wrong type.
TEST(TypeInfo, MessagesCallHandlersWithTheirArgument) {
  const TypeInfo& dog = TypeInfoOf<Dog>();
  Dog rex;
  EXPECT_TRUE(dog.SendMessage(&rex, "Bark"));
  EXPECT_TRUE(dog.SendMessage(&rex, "Fetch", std::string("ball")));
  EXPECT_TRUE(dog.SendMessage(&rex, "Jump", 4));
  EXPECT_TRUE(dog.SendMessage(&rex, "Wag", 0.5f));
  // The missing int becomes 0, which is logged as "Jump 0".
  EXPECT_TRUE(dog.SendMessage(&rex, "Jump")) << "no argument gives the default";
  EXPECT_TRUE(dog.SendMessage(&rex, "Bark", 3)) << "a handler without a parameter ignores it";
  EXPECT_TRUE(dog.SendMessage(&rex, "Sleep")) << "inherited from the base";
  EXPECT_FALSE(dog.SendMessage(&rex, "Meow"));
  EXPECT_EQ(rex.calls, (std::vector<std::string>{"Bark", "Fetch ball", "Jump 4", "Wag 0.500000",
                                                 "Jump 0", "Bark", "Sleep"}));

  EXPECT_THROW(dog.SendMessage(&rex, "Jump", std::string("high")), ReflectError);
  ASSERT_NE(dog.FindMessage("Fetch"), nullptr);
  EXPECT_EQ(dog.FindMessage("Fetch")->parameter, MessageParameter::String);
}

// Animal describes no Fetch, so the first call succeeds only if the handler is looked up by the
// object's real type, Dog.
TEST(TypeRegistry, SendsMessagesThroughTheDynamicTypeOfABaseReference) {
  TypeRegistry registry;
  registry.Register<Dog>();
  std::unique_ptr<Animal> animal = std::make_unique<Dog>();
  EXPECT_TRUE(registry.SendMessage(*animal, "Fetch", std::string("stick")));
  EXPECT_TRUE(registry.SendMessage(*animal, "Sleep"));
  EXPECT_EQ(animal->calls, (std::vector<std::string>{"Fetch stick", "Sleep"}));

  // The lookup depends on what this registry holds: the same object that handled Sleep above gets
  // false here.
  TypeRegistry empty;
  EXPECT_FALSE(empty.SendMessage(*animal, "Sleep")) << "unregistered dynamic type";
}

// A second base before the described one moves the base subobject away from the object's
// start, so a wrong pointer adjustment shows up as a wrong value.
struct Padding {
  virtual ~Padding() = default;
  long long pad[3] = {11, 12, 13};
};

// Its hooks only count their calls, so a call made with a misplaced pointer leaves these counters
// wrong.
class Counter {
 public:
  static constexpr std::string_view kTypeName = "Test.Counter";
  virtual ~Counter() = default;
  int before = 0;
  int after = 0;
  void OnBeforeSerialize() { ++before; }
  void OnAfterDeserialize() { ++after; }
  static void Describe(TypeBuilder<Counter>& b) {
    b.field("before", &Counter::before)
        .onBeforeSerialize(&Counter::OnBeforeSerialize)
        .onAfterDeserialize(&Counter::OnAfterDeserialize);
  }
};

// Only Counter is named as a base in Describe; Padding takes part in the memory layout but not in
// the description.
class PaddedCounter : public Padding, public Counter {
 public:
  static constexpr std::string_view kTypeName = "Test.PaddedCounter";
  int hits = 0;
  void Hit() { ++hits; }
  static void Describe(TypeBuilder<PaddedCounter>& b) {
    b.base<Counter>().message("Hit", &PaddedCounter::Hit);
  }
};

TEST(TypeInfo, BaseHooksAndHandlersSeeTheRightSubobject) {
  const TypeInfo& info = TypeInfoOf<PaddedCounter>();
  PaddedCounter object;
  // The pointer is to the whole PaddedCounter while the hooks belong to Counter, so it has to be
  // shifted to that subobject before each call.
  info.BeforeSerialize(&object);
  info.AfterDeserialize(&object);
  EXPECT_EQ(object.before, 1);
  EXPECT_EQ(object.after, 1);
  // Still 11, so neither hook incremented the padding in front of Counter.
  EXPECT_EQ(object.pad[0], 11);

  TypeRegistry registry;
  registry.Register<PaddedCounter>();
  // This goes the other way: the reference points at the Counter part, and the registry must get
  // back to the full object before it calls Hit.
  Counter& asBase = object;
  EXPECT_TRUE(registry.SendMessage(asBase, "Hit"));
  EXPECT_EQ(object.hits, 1);

  // Field addresses are relative to the type that describes them, so the object goes through
  // ToBase before Counter's first field is read.
  const int* before = static_cast<const int*>(
      TypeInfoOf<Counter>().fields()[0].addressIn(info.ToBase(static_cast<const void*>(&object))));
  EXPECT_EQ(before, &object.before);
}

}  // namespace
}  // namespace engine
