/*
 * Looks up bindings by type and hands the pointers it finds to the inject methods of components.
 * Lookups go through Find, which searches this container and then its parents; InjectParts uses it
 * to gather the arguments of each inject method, base class first, and Inject applies that to the
 * components of a subtree. The two instantiating methods copy a template asleep, fill the copy and
 * only then give it the template's own active state, so Awake meets filled fields. An unresolved
 * or throwing inject method is logged and the filling goes on.
 */
#include "engine/di/container.h"

#include <exception>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/type_registry.h"

namespace engine {

// The first binding of a contract stays, as emplace leaves an existing entry alone. Only this
// container is checked, so a child may bind a type that its parent binds too.
void Container::Bind(std::type_index contract, const std::string& name, Binding binding) {
  if (!_bindings.emplace(contract, std::move(binding)).second) {
    Log::Error("Container: '" + NameOf(contract, name) +
               "' is bound already; the second binding is ignored");
  }
}

bool Container::Find(std::type_index type, InjectArgument& out) const {
  if (type == std::type_index(typeid(Container))) {
    out.pointer = const_cast<Container*>(this);  // filling never changes the container itself
    return true;
  }
  // The nearest binding decides even when its object is gone: the search then ends with false and
  // does not go on to a parent that binds the same type.
  for (const Container* container = this; container != nullptr; container = container->_parent) {
    const auto found = container->_bindings.find(type);
    if (found == container->_bindings.end()) continue;
    void* pointer = found->second.pointer();
    if (pointer == nullptr) return false;  // the bound object is gone
    out.pointer = pointer;
    out.owner = found->second.owner;
    return true;
  }
  return false;
}

std::string Container::NameOf(std::type_index type, const std::string& fallback) {
  if (const TypeRegistry* registry = ProgramTypes::Find()) {
    if (const TypeInfo* info = registry->Find(type)) return info->name();
  }
  return fallback;
}

void Container::ThrowUnresolved(const std::string& name) {
  throw std::runtime_error("Unable to resolve '" + name + "'");
}

void Container::InjectObject(void* object, const TypeInfo& type) const {
  InjectParts(object, type);
}

void Container::InjectParts(void* object, const TypeInfo& type) const {
  if (const TypeInfo* base = type.base(); base != nullptr) InjectParts(type.ToBase(object), *base);
  constexpr std::size_t kInline = 8;  // inject methods take a handful of collaborators
  for (const InjectMethod& method : type.injectMethods()) {
    const std::size_t count = method.parameters.size();
    // Made anew for each method, so no pointer or owner of the previous one is left over. Eight
    // parameters still fit here; nine go to the vector.
    InjectArgument few[kInline];
    std::vector<InjectArgument> many;
    if (count > kInline) many.resize(count);
    const std::span<InjectArgument> arguments =
        count > kInline ? std::span<InjectArgument>(many) : std::span<InjectArgument>(few, count);
    const InjectParameter* missing = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
      if (!Find(method.parameters[i].type, arguments[i])) {
        missing = &method.parameters[i];
        break;
      }
    }
    if (missing != nullptr) {
      Log::Error("Unable to resolve '" + NameOf(missing->type, missing->typeName()) + "' for '" +
                 type.name() + "." + method.name + "'");
      // Only this method is left out, and it gets none of its arguments; the type's other inject
      // methods still run.
      continue;
    }
    try {
      method.invoke(object, arguments);
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
}

void Container::InjectComponent(Component& component) const {
  const TypeRegistry* registry = ProgramTypes::Find();
  if (registry == nullptr) return;
  TypeLookup types(*registry);
  InjectComponent(component, types);
}

void Container::InjectComponent(Component& component, TypeLookup& types) const {
  const TypeInfo* info = types.Find(typeid(component));
  if (info == nullptr) return;  // an unregistered type has nothing to fill
  if (void* typed = info->FromObject(component)) InjectParts(typed, *info);
}

void Container::Inject(SceneObject& root, bool includeInactive) const {
  const TypeRegistry* registry = ProgramTypes::Find();
  if (registry == nullptr) return;
  TypeLookup types(*registry);
  // Filling may add components or objects; what exists when it starts is filled.
  std::vector<Ref<Component>> components;
  root.VisitSubtree(includeInactive, [&components](SceneObject& object) {
    for (const auto& component : object.components()) components.emplace_back(component.get());
    return true;
  });
  // The references are checked one by one because an inject method may destroy a component that is
  // still waiting its turn.
  for (const Ref<Component>& component : components) {
    if (Component* live = component.get()) InjectComponent(*live, types);
  }
}

SceneObject& Container::InstantiateTemplate(const SceneObject& original, Transform* parent) const {
  SceneObject& copy = InstantiateInactive(original, parent);
  const Ref<SceneObject> made(&copy);
  Inject(copy, true);
  // An inject method may have destroyed the copy. An inactive original gives a copy that is filled
  // but stays asleep.
  if (made) made->SetActive(original.activeSelf());
  return *made;
}

Component& Container::InstantiateCounterpart(const Component& component, Transform* parent) const {
  const SceneObject& original = component.sceneObject();
  const detail::InstantiateResult result =
      detail::InstantiateTree(original, parent, false, &component, true);
  const Ref<SceneObject> made(result.copy);
  Inject(*result.copy, true);
  if (made) made->SetActive(original.activeSelf());
  return *result.counterpart;  // MissingReferenceError if its own wake destroyed it
}

}  // namespace engine
