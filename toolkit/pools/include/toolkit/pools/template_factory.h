#pragma once

// Factories that make one copy of a template per call, through the injection container, with the
// template's own active flag; nothing is pooled. TemplateFactory<TResult> hands the copy out as
// it is, TemplateFactory<TArgs, TResult> gives it its arguments first. Game factories are
// subclasses described with one of these as their base (see template_pool_factory.h).

#include <concepts>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/di/container.h"
#include "engine/reflect/type_builder.h"
#include "framework/services/core/factory_init.h"
#include "toolkit/pools/template_copy.h"

namespace Zarn::ZCore::Patterns::Factory {

namespace detail {

// What both factories share: the fields and the copy.
template <class TResult>
class TemplateFactoryBase : public engine::Behaviour {
  static_assert(std::derived_from<TResult, engine::Component>, "a factory makes components");

 public:
  static constexpr std::string_view kFactoryName = "TemplateFactory";

  static void Describe(engine::TypeBuilder<TemplateFactoryBase>& b) {
    b.field("_prototype", &TemplateFactoryBase::_prototype)
        .field("_childRoot", &TemplateFactoryBase::_childRoot)
        .inject("Inject", &TemplateFactoryBase::Inject);
  }

  void Inject(engine::Container& container) { _container = container.Handle(); }

  engine::Ref<TResult> _prototype;
  engine::Ref<engine::Transform> _childRoot;

 protected:
  TemplateFactoryBase() = default;
  // Copies the settings; the copy is injected on its own.
  TemplateFactoryBase(const TemplateFactoryBase& other)
      : engine::Behaviour(other), _prototype(other._prototype), _childRoot(other._childRoot) {}

  // A copy of the prototype under `_childRoot`; null, with an error logged, without a prototype
  // or once the injected container is gone.
  TResult* MakeCopy() const {
    const TResult* prototype = _prototype.get();
    if (prototype == nullptr) {
      Patterns::detail::LogNoPrototype(kFactoryName, *this);
      return nullptr;
    }
    if (!_container.wasSet()) Patterns::detail::LogNoContainer(kFactoryName, *this);
    return static_cast<TResult*>(
        Patterns::detail::CopyAsIs(*prototype, _childRoot.get(), _container, kFactoryName, *this));
  }

 private:
  engine::ContainerHandle _container;  // injected; a scene's goes with the scene
};

}  // namespace detail

template <class... Types>
class TemplateFactory;

template <class TResult>
class TemplateFactory<TResult> : public detail::TemplateFactoryBase<TResult> {
  ENGINE_COMPONENT(TemplateFactory, "Zarn.ZCore.Patterns.Factory.TemplateFactory");

 public:
  using Base = detail::TemplateFactoryBase<TResult>;
  static void Describe(engine::TypeBuilder<TemplateFactory>& b) { b.template base<Base>(); }

  TResult* Instantiate() { return this->MakeCopy(); }
};

template <class TArgs, class TResult>
class TemplateFactory<TArgs, TResult> : public detail::TemplateFactoryBase<TResult> {
  ENGINE_COMPONENT(TemplateFactory, "Zarn.ZCore.Patterns.Factory.TemplateFactory");
  static_assert(std::derived_from<TResult, IFactoryInit<TArgs>>,
                "the made type implements IFactoryInit<TArgs>");

 public:
  using Base = detail::TemplateFactoryBase<TResult>;
  static void Describe(engine::TypeBuilder<TemplateFactory>& b) { b.template base<Base>(); }

  // The copy, given `args`; null without a prototype or once the injected container is gone.
  TResult* Instantiate(TArgs args) {
    TResult* instance = this->MakeCopy();
    if (instance != nullptr) static_cast<IFactoryInit<TArgs>&>(*instance).Init(std::move(args));
    return instance;
  }
};

}  // namespace Zarn::ZCore::Patterns::Factory
