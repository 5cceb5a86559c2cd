#pragma once

// Everything a component author needs.
#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/core/destroy.h"
#include "engine/core/instantiate.h"
#include "engine/core/object_store.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
