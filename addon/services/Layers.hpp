// The layers' flags as the commands read and set them, by attribute index.
// The commands of the cutting list and of the complex elements both ask
// them, so they live below both.
#pragma once
#include "platform/api/APIdefs.hpp"

// A layer the host cannot give counts as unlocked and as unusable; locking
// or unlocking it changes nothing.
bool IsLayerLocked(Int32 layer);
bool IsLayerUsable(Int32 layer);
void LockLayer(Int32 layer);
void UnlockLayer(Int32 layer);
