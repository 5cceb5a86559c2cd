// Engine objects in the registry: object references as fields, components that content can add,
// inject methods, and refs inside copied trees.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/object_refs.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

// A plain interface with no engine base. Pointer inherits it second, after Behaviour, so a
// reference to it exercises the step between an engine object and an interface it implements.
class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual std::string Say() const = 0;
};

// A component with refs of every shape: to a component, to an interface, to a scene object, in
// a list and inside a nested record.
class Pointer;
// Pointer is only forward-declared at this point, so Ref must be usable as a member while its
// target type is still incomplete.
struct Link {
  Ref<Pointer> to;
  static void Describe(TypeBuilder<Link>& b) { b.name("Test.Link").field("to", &Link::to); }
};

class Pointer : public Behaviour, public Speaker {
  ENGINE_COMPONENT(Pointer, "Test.Pointer");

 public:
  std::string Say() const override { return "pointer"; }

  static void Describe(TypeBuilder<Pointer>& b) {
    b.name("Test.Pointer")
        .field("target", &Pointer::target)
        .field("speaker", &Pointer::speaker)
        .field("object", &Pointer::object)
        .field("many", &Pointer::many)
        .field("link", &Pointer::link);
  }

  Ref<Pointer> target;
  Ref<Speaker> speaker;
  Ref<SceneObject> object;
  std::vector<Ref<Transform>> many;
  Link link;
};

// An engine object that is not a component. Its name comes from kTypeName, so Describe has only
// the field to add.
class Config : public Object {
 public:
  static constexpr std::string_view kTypeName = "Test.Config";
  static void Describe(TypeBuilder<Config>& b) { b.field("level", &Config::level); }
  int level = 1;
};

// A type outside the engine's object hierarchy, which Client can receive by pointer, by reference
// or through a shared owner.
struct Service {
  int calls = 0;
};

class Client : public Behaviour {
  ENGINE_COMPONENT(Client, "Test.Client");

 public:
  // The order of these calls fixes the positions in injectMethods(): Inject is at index 0 and
  // Construct at index 1.
  static void Describe(TypeBuilder<Client>& b) {
    b.name("Test.Client").inject("Inject", &Client::Inject).inject("Construct", &Client::Construct);
  }

  // Takes the same Service in three forms and records each address, so a test can compare all
  // three with the instance it supplied.
  void Inject(Service* raw, Service& reference, std::shared_ptr<Service> shared,
              Ref<Pointer> pointer) {
    seen = {raw, &reference, shared.get()};
    // Counted while the parameter is still alive, so this call's own copy is included in the
    // number.
    owners = shared.use_count();
    seenPointer = pointer;
  }
  void Construct() { ++constructed; }

  std::vector<Service*> seen;
  long owners = 0;
  Ref<Pointer> seenPointer;
  int constructed = 0;
};

class ObjectTypesTest : public testing::TestEngine {
 protected:
  // Runs again for each test. Repeating the registration does no harm, because the registry
  // accepts a record it already holds under the same name.
  void SetUp() override {
    TestEngine::SetUp();
    ProgramTypes::Registry().Register<Pointer>();
    ProgramTypes::Registry().Register<Client>();
  }
};

// Writes go through the untyped field address, so writeRef has to check the object's real type
// itself. It reports a refusal by returning false instead of throwing.
TEST_F(ObjectTypesTest, RefFieldsReadAndWriteObjectsOfTheirTypeOnly) {
  SceneObject& owner = SceneObject::Create("Owner");
  Pointer& pointer = owner.AddComponent<Pointer>();
  const TypeInfo& info = TypeInfoOf<Pointer>();

  const FieldInfo& target = *info.FindField("target");
  ASSERT_EQ(target.kind(), FieldKind::ObjectRef);
  EXPECT_TRUE(target.type->writeRef(target.address(&pointer), &pointer));
  EXPECT_EQ(pointer.target.get(), &pointer);
  EXPECT_EQ(target.type->readRef(target.address(&pointer)), &pointer);
  EXPECT_FALSE(target.type->writeRef(target.address(&pointer), &owner)) << "not a Pointer";
  EXPECT_EQ(pointer.target.get(), &pointer) << "a refused write changes nothing";
  // Null is accepted whatever the field's type and clears the reference.
  EXPECT_TRUE(target.type->writeRef(target.address(&pointer), nullptr));
  EXPECT_FALSE(pointer.target);

  // An interface ref takes any engine object that implements it.
  const FieldInfo& speaker = *info.FindField("speaker");
  EXPECT_TRUE(speaker.type->writeRef(speaker.address(&pointer), &pointer));
  EXPECT_EQ(pointer.speaker->Say(), "pointer");
  // The field holds a Speaker, yet reading it back must give the engine object that was written.
  EXPECT_EQ(speaker.type->readRef(speaker.address(&pointer)), &pointer);
  // A transform is an engine object too, but it does not implement Speaker, so it is refused.
  EXPECT_FALSE(speaker.type->writeRef(speaker.address(&pointer), &owner.transform()));
}

TEST_F(ObjectTypesTest, ObjectTypesAreMadeAsObjectsAndComponentsAreAddedToObjects) {
  const TypeInfo& config = TypeInfoOf<Config>();
  ASSERT_TRUE(config.isObject());
  EXPECT_FALSE(config.canAddComponent());
  std::unique_ptr<Object> made = config.CreateObject();
  ASSERT_NE(dynamic_cast<Config*>(made.get()), nullptr);
  // FromObject gives the object as the described type, or null when it is something else, as the
  // scene object shows further down.
  EXPECT_EQ(config.FromObject(*made), made.get());

  SceneObject& owner = SceneObject::Create("Owner");
  const TypeInfo& pointer = TypeInfoOf<Pointer>();
  ASSERT_TRUE(pointer.canAddComponent());
  Component& added = pointer.AddComponentTo(owner);
  EXPECT_EQ(owner.GetComponent<Pointer>(), &added);
  EXPECT_EQ(pointer.FromObject(owner), nullptr) << "a scene object is no Pointer";
  // Config can be created on its own, but it cannot be attached to a scene object because it is no
  // component.
  EXPECT_THROW(config.AddComponentTo(owner), ReflectError);
  EXPECT_FALSE(TypeInfoOf<Link>().isObject());
}

TEST_F(ObjectTypesTest, InjectMethodsKnowTheirParametersAndPassEachForm) {
  const TypeInfo& info = TypeInfoOf<Client>();
  ASSERT_EQ(info.injectMethods().size(), 2u);
  const InjectMethod& inject = info.injectMethods()[0];
  EXPECT_EQ(inject.name, "Inject");
  ASSERT_EQ(inject.parameters.size(), 4u);
  // Listed in the parameter order of Client::Inject. The loop covers the three Service parameters;
  // the fourth is checked separately because its type is Pointer.
  const std::vector<InjectForm> forms{InjectForm::Pointer, InjectForm::Reference,
                                      InjectForm::Shared, InjectForm::Ref};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(inject.parameters[i].type, std::type_index(typeid(Service)));
    EXPECT_EQ(inject.parameters[i].form, forms[i]);
  }
  EXPECT_EQ(inject.parameters[3].type, std::type_index(typeid(Pointer)));
  EXPECT_EQ(inject.parameters[3].form, InjectForm::Ref);
  EXPECT_NE(inject.parameters[0].typeName().find("Service"), std::string::npos);

  SceneObject& owner = SceneObject::Create("Owner");
  Client& client = owner.AddComponent<Client>();
  Pointer& pointer = owner.AddComponent<Pointer>();
  auto service = std::make_shared<Service>();
  // Each argument pairs an address with an optional shared owner. Only the third carries the
  // owner, because the shared_ptr parameter must share ownership and not merely point at the
  // service.
  const std::vector<InjectArgument> arguments{
      {service.get(), {}}, {service.get(), {}}, {service.get(), service}, {&pointer, {}}};
  inject.invoke(&client, arguments);
  EXPECT_EQ(client.seen, (std::vector<Service*>{service.get(), service.get(), service.get()}));
  // The three owners are the local service, the copy held in arguments, and the shared_ptr
  // parameter of Inject during the call.
  EXPECT_EQ(client.owners, 3) << "the shared form shares the binding's owner";
  EXPECT_EQ(client.seenPointer.get(), &pointer);

  // Construct takes no parameters, so an empty argument list is the matching call.
  info.injectMethods()[1].invoke(&client, {});
  EXPECT_EQ(client.constructed, 1);
}

// The links run both down the tree (top to below) and up it (below to top), so a copy is correct
// only if references are redirected whichever end is copied first.
TEST_F(ObjectTypesTest, InstantiatePointsRefsInsideTheCopiedTreeAtTheCopies) {
  SceneObject& outside = SceneObject::Create("Outside");
  Pointer& far = outside.AddComponent<Pointer>();

  SceneObject& root = SceneObject::Create("Root");
  SceneObject& child = SceneObject::Create("Child", root.transform());
  Pointer& top = root.AddComponent<Pointer>();
  Pointer& below = child.AddComponent<Pointer>();
  top.target = &below;
  top.speaker = &below;
  top.object = &child;
  // One element inside the tree, one outside and one null: the copied list must keep its length
  // and order while only the first element changes its target.
  top.many = {&child.transform(), &outside.transform(), nullptr};
  // Refers out of the tree from within a nested record, so the copy must keep this target.
  top.link.to = &far;
  below.target = &top;

  SceneObject& copy = Instantiate(root);
  Pointer& copyTop = *copy.GetComponent<Pointer>();
  // Root has a single child, so index 0 of the copy is the counterpart of child.
  SceneObject& copyChild = copy.transform().GetChild(0).sceneObject();
  Pointer& copyBelow = *copyChild.GetComponent<Pointer>();

  EXPECT_EQ(copyTop.target.get(), &copyBelow);
  EXPECT_EQ(copyTop.speaker.get(), &copyBelow);
  EXPECT_EQ(copyTop.object.get(), &copyChild);
  ASSERT_EQ(copyTop.many.size(), 3u);
  EXPECT_EQ(copyTop.many[0].get(), &copyChild.transform());
  EXPECT_EQ(copyTop.many[1].get(), &outside.transform()) << "refs out of the tree are kept";
  EXPECT_FALSE(copyTop.many[2]);
  EXPECT_EQ(copyTop.link.to.get(), &far);
  EXPECT_EQ(copyBelow.target.get(), &copyTop);
  // Redirecting must write to the copy's fields only; a write through the source would show up
  // here.
  EXPECT_EQ(top.target.get(), &below) << "the original is untouched";
}

}  // namespace
}  // namespace engine
