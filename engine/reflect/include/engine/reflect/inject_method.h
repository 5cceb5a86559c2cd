#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

// How an inject method takes one of its collaborators.
enum class InjectForm : unsigned char {
  Pointer,    // T*
  Reference,  // T&
  Ref,        // Ref<T>
  Shared,     // std::shared_ptr<T>
};

// One parameter of an inject method: the type it is resolved by and the form it is passed in.
struct InjectParameter {
  std::type_index type;
  InjectForm form;
  const std::string& (*typeName)();  // the readable C++ name, for messages
};

// A resolved collaborator: a pointer to an object of exactly the parameter's type, and the owner
// that keeps it alive when the binding holds it by std::shared_ptr (empty otherwise).
struct InjectArgument {
  void* pointer = nullptr;
  std::shared_ptr<void> owner;
};

// A method the dependency-injection container calls with collaborators it resolves by type
// ("Inject", "InjectControllers", "InjectConfigs", "Construct").
struct InjectMethod {
  std::string name;
  std::vector<InjectParameter> parameters;
  // Calls the method on `object` (a pointer to the type that declared it), one argument per
  // parameter in order.
  std::function<void(void* object, std::span<const InjectArgument> arguments)> invoke;
};

}  // namespace engine
