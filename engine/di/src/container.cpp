#include "engine/di/container.h"

#include <exception>
#include <stdexcept>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/type_registry.h"

namespace engine {

void Container::Bind(std::type_index contract, const std::string& name, Binding binding) {
  if (!bindings_.emplace(contract, std::move(binding)).second) {
    Log::Error("Container: '" + NameOf(contract, name) +
               "' is bound already; the second binding is ignored");
  }
}

bool Container::Find(std::type_index type, InjectArgument& out) const {
  if (type == std::type_index(typeid(Container))) {
    out.pointer = const_cast<Container*>(this);  // filling never changes the container itself
    return true;
  }
  for (const Container* container = this; container != nullptr; container = container->parent_) {
    const auto found = container->bindings_.find(type);
    if (found == container->bindings_.end()) continue;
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
  // Base types first, each with the part of the object it describes.
  std::vector<std::pair<const TypeInfo*, void*>> chain;
  for (const TypeInfo* info = &type; info != nullptr; info = info->base()) {
    chain.emplace_back(info, object);
    if (info->base() != nullptr) object = info->ToBase(object);
  }
  std::vector<InjectArgument> arguments;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const auto [info, part] = *it;
    for (const InjectMethod& method : info->injectMethods()) {
      arguments.assign(method.parameters.size(), {});
      const InjectParameter* missing = nullptr;
      for (std::size_t i = 0; i < method.parameters.size(); ++i) {
        if (!Find(method.parameters[i].type, arguments[i])) {
          missing = &method.parameters[i];
          break;
        }
      }
      if (missing != nullptr) {
        Log::Error("Unable to resolve '" + NameOf(missing->type, missing->typeName()) + "' for '" +
                   info->name() + "." + method.name + "'");
        continue;
      }
      try {
        method.invoke(part, arguments);
      } catch (...) {
        Log::Exception(std::current_exception());
      }
    }
  }
}

void Container::InjectComponent(Component& component) const {
  const TypeRegistry* registry = ProgramTypes::Find();
  if (registry == nullptr) return;
  const TypeInfo* info = registry->Find(std::type_index(typeid(component)));
  if (info == nullptr) return;  // an unregistered type has nothing to fill
  if (void* typed = info->FromObject(component)) InjectObject(typed, *info);
}

void Container::Inject(SceneObject& root, bool includeInactive) const {
  // Filling may add components or objects; what exists when it starts is filled.
  std::vector<Ref<Component>> components;
  root.VisitSubtree(includeInactive, [&components](SceneObject& object) {
    for (const auto& component : object.components()) components.emplace_back(component.get());
    return true;
  });
  for (const Ref<Component>& component : components) {
    if (Component* live = component.get()) InjectComponent(*live);
  }
}

SceneObject& Container::InstantiateTemplate(const SceneObject& original, Transform* parent) const {
  SceneObject& copy = InstantiateInactive(original, parent);
  const Ref<SceneObject> made(&copy);
  Inject(copy, true);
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
