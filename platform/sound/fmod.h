// The sound layer's one header: system, sounds, channels and the (unoffered) DSP effects.
#pragma once

#include "Channel.h"
#include "Common.h"
#include "DSP.h"
#include "Sound.h"
#include "System.h"
