#pragma once

// Components that copy named object templates by address under their root and hand out the
// copy's component of the wanted type. AddressedTemplateFactory<TResult> hands it out as it is;
// AddressedTemplateFactory<TArgs, TResult> first calls Init(args) when the component implements
// IFactoryInit<TArgs>. The factories keep no record of what they made: releasing the copies
// (Assets::ReleaseInstance) is the caller's. Game factories are subclasses described with one
// of these as their base.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/load_handle.h"
#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"
#include "framework/async/promise.h"
#include "framework/services/core/factory_init.h"
#include "toolkit/assets/addressed_template_asset.h"

namespace Zarn::AssetLoading {

namespace detail {

// The fields and the copy both factories share.
class AddressedTemplateFactoryBase : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<AddressedTemplateFactoryBase>& b);

  // The names of the entries, in order.
  std::vector<std::string> GetAssetNames() const;

  // Parent of every copy.
  engine::Ref<engine::Transform> _root;
  std::vector<AddressedTemplateAsset> _assets;

 protected:
  AddressedTemplateFactoryBase() = default;
  AddressedTemplateFactoryBase(const AddressedTemplateFactoryBase&) = default;

  // Starts a copy of the first entry named exactly `assetName` (ordinal, case-sensitive) under
  // the root, with its local placement; an empty handle when no entry has that name.
  engine::LoadHandle<engine::SceneObject> StartInstance(std::string_view assetName) const;
  // The copy once its load is done; fails when the load made no object.
  static Core::Asyncs::Promise<engine::Ref<engine::SceneObject>> AwaitInstance(
      engine::LoadHandle<engine::SceneObject> handle);
};

}  // namespace detail

template <class... Types>
class AddressedTemplateFactory;

template <class TResult>
class AddressedTemplateFactory<TResult> : public detail::AddressedTemplateFactoryBase {
  ENGINE_COMPONENT(AddressedTemplateFactory, "Zarn.AssetLoading.AddressedTemplateFactory");

 public:
  using Base = detail::AddressedTemplateFactoryBase;
  static void Describe(engine::TypeBuilder<AddressedTemplateFactory>& b) {
    b.template base<Base>();
  }

  // The copy's TResult (none when its root object has none); at once with none for a name no
  // entry has.
  Core::Asyncs::Promise<engine::Ref<TResult>> InstantiateAsync(std::string_view assetName) {
    return Make(StartInstance(assetName));
  }

 private:
  static Core::Asyncs::Promise<engine::Ref<TResult>> Make(
      engine::LoadHandle<engine::SceneObject> handle) {
    if (!handle.IsValid()) co_return engine::Ref<TResult>();
    const engine::Ref<engine::SceneObject> object = co_await AwaitInstance(std::move(handle));
    co_return engine::Ref<TResult>(object->template GetComponent<TResult>());
  }
};

template <class TArgs, class TResult>
class AddressedTemplateFactory<TArgs, TResult> : public detail::AddressedTemplateFactoryBase {
  ENGINE_COMPONENT(AddressedTemplateFactory, "Zarn.AssetLoading.AddressedTemplateFactory");

 public:
  using Base = detail::AddressedTemplateFactoryBase;
  static void Describe(engine::TypeBuilder<AddressedTemplateFactory>& b) {
    b.template base<Base>();
  }

  // The same, and the component is given `args` when it implements IFactoryInit<TArgs>.
  Core::Asyncs::Promise<engine::Ref<TResult>> InstantiateAsync(std::string_view assetName,
                                                               TArgs args) {
    return Make(StartInstance(assetName), std::move(args));
  }

 private:
  static Core::Asyncs::Promise<engine::Ref<TResult>> Make(
      engine::LoadHandle<engine::SceneObject> handle, TArgs args) {
    if (!handle.IsValid()) co_return engine::Ref<TResult>();
    const engine::Ref<engine::SceneObject> object = co_await AwaitInstance(std::move(handle));
    TResult* result = object->template GetComponent<TResult>();
    if (auto* init = dynamic_cast<ZCore::Patterns::IFactoryInit<TArgs>*>(result)) {
      init->Init(std::move(args));
    }
    co_return engine::Ref<TResult>(result);
  }
};

}  // namespace Zarn::AssetLoading
