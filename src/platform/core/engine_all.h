// Everything a behaviour usually needs from the engine core.
#pragma once

#include "platform/core/camera.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/core/sequence.h"
#include "platform/core/template.h"
#include "platform/core/transform.h"
