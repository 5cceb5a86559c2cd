#pragma once

// The per-item user data of a runtime pool and the factories that make it.

#include <memory>

namespace Zarn::CoreUtils::Sources::Core::Collections::TemplatesPool {

template <class T>
class IUserDataFactory {
 public:
  virtual ~IUserDataFactory() = default;
  virtual std::unique_ptr<T> Create() = 0;
};

// A new T made by its default constructor.
template <class T>
class UserDataFactoryDefault final : public IUserDataFactory<T> {
 public:
  std::unique_ptr<T> Create() override { return std::make_unique<T>(); }
};

template <class T>
class IUserDataFactoryPropertyInjection {
 public:
  virtual ~IUserDataFactoryPropertyInjection() = default;
  virtual const std::shared_ptr<IUserDataFactory<T>>& userDataFactory() const = 0;
  virtual void SetUserDataFactory(std::shared_ptr<IUserDataFactory<T>> factory) = 0;
};

}  // namespace Zarn::CoreUtils::Sources::Core::Collections::TemplatesPool
