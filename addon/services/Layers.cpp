/*
 * Reads and sets one layer's flags by attribute index, each call a fresh read from the host;
 * setting a lock is a read, a flag change and a write back.
 */
#include "addon/services/Layers.hpp"
#include "addon/host/HostCalls.hpp"
#include <cstring>

namespace {
bool ReadLayer(Int32 layer, API_Attribute& attribute)
{
    std::memset(static_cast<void*>(&attribute), 0, sizeof attribute);
    attribute.header.typeID = API_LayerID;
    attribute.header.index = layer;
    return HostGetAttribute(&attribute) == NoError;
}

void SetLock(Int32 layer, bool locked)
{
    API_Attribute attribute;
    if (!ReadLayer(layer, attribute))
        return;
    if (locked)
        attribute.header.flags |= APILay_Locked;
    else
        attribute.header.flags &= ~APILay_Locked;
    // The whole record read above goes back, so flags other than the lock keep their values; the
    // host's result is not passed on.
    HostModifyAttribute(&attribute);
}
}  // namespace

bool IsLayerLocked(Int32 layer)
{
    API_Attribute attribute;
    return ReadLayer(layer, attribute) && (attribute.header.flags & APILay_Locked) != 0;
}

bool IsLayerUsable(Int32 layer)
{
    API_Attribute attribute;
    return ReadLayer(layer, attribute) && (attribute.header.flags & APILay_Hidden) == 0;
}

void LockLayer(Int32 layer) { SetLock(layer, true); }
void UnlockLayer(Int32 layer) { SetLock(layer, false); }
