// Every action of the engine, for code that uses several.
#pragma once

#include "Action.h"
#include "ActionFade.h"
#include "ActionManager.h"
#include "ActionMove.h"
#include "ActionRotate.h"
#include "ActionScale.h"
#include "ActionTint.h"
#include "CallFunc.h"
#include "DelayTime.h"
#include "RepeatForever.h"
#include "Sequence.h"
#include "Spawn.h"
