#include "toolkit/pools/templates_pool/template_pool_runtime.h"

#include <stdexcept>

#include "engine/log/log.h"

namespace Zarn::CoreUtils::Sources::Core::Collections::TemplatesPool::detail {

void LogBastardInstance() { engine::Log::Error("TemplatePoolRuntime: bastard instance"); }

void LogRepeatedlyReturnedInstance() {
  engine::Log::Error("TemplatePoolRuntime: repeatedly return instance");
}

void ThrowNoUserDataFactory() {
  throw std::logic_error(
      "TemplatePoolRuntime: no user-data factory is set; set userDataFactory before Spawn");
}

}  // namespace Zarn::CoreUtils::Sources::Core::Collections::TemplatesPool::detail
