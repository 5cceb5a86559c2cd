#pragma once

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "framework/services/analytics/events_adapter.h"

namespace Zarn::Analytics {

// A configuration asset that makes one analytics adapter, listed in the pipeline's
// configuration.
class AnalyticEventsAdapterConfig : public engine::Object {
 public:
  virtual std::string Name() const = 0;
  // A new adapter; the pipeline shares it between event delivery and user identifiers.
  virtual std::shared_ptr<IEventsAdapter> CreateInstance() = 0;
  // Makes the adapter's template objects (a back end's own components) under `parent`.
  virtual void InstantiateTemplates(engine::Transform& parent) = 0;

 protected:
  explicit AnalyticEventsAdapterConfig(std::string name) : engine::Object(std::move(name)) {}
};

}  // namespace Zarn::Analytics
