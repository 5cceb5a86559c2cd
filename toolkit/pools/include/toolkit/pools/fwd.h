/*
 * Names the module's spawner, factory and pool types without defining them, so a header that only
 * refers to them avoids the full includes; creating one or calling its members needs its own
 * header.
 */
#pragma once

// Declarations of this module's types, for headers that only name them.

namespace Zarn::ZCore::Patterns {
class IProtoSpawner;
class RuntimeSpawner;
}  // namespace Zarn::ZCore::Patterns

namespace Zarn::ZCore::Patterns::PoolFactory {
template <class T>
class IReturnToPoolCallback;
template <class TArgs, class TResult>
class TemplatePoolFactory;
}  // namespace Zarn::ZCore::Patterns::PoolFactory

namespace Zarn::ZCore::Patterns::Factory {
// Takes any number of types because template_factory.h specializes it for both <TResult> and
// <TArgs, TResult>; the parameter list must match there.
template <class... Types>
class TemplateFactory;
}  // namespace Zarn::ZCore::Patterns::Factory

namespace Zarn::CoreUtils::Sources::Core::Collections::TemplatesPool {
struct TemplatesPoolEventArgs;
class ITemplatesPoolCreateListener;
class ITemplatesPoolSpawnListener;
class ITemplatesPoolDieListener;
class TemplatesPoolListener;
template <class T>
class IUserDataFactory;
template <class T>
class UserDataFactoryDefault;
template <class T>
class IUserDataFactoryPropertyInjection;
template <class T>
class TemplatesPoolItem;
template <class T>
class ITemplatePool;
template <class T>
class ITemplatePoolFactory;
template <class T>
class TemplatePoolRuntime;
template <class T>
class TemplatePoolRuntimeFactory;
}  // namespace Zarn::CoreUtils::Sources::Core::Collections::TemplatesPool
