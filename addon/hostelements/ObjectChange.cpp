/*
 * Holds one change of an object: the constructor copies the record and clears the mask, each
 * setter marks its mask field only when the value is finite, and Commit hands the record, the mask
 * and the memo's parameters to the host in a single change. ReadParams must succeed before Params
 * or Memo are written, since it is what fills the memo, and a false answer from it means nothing
 * should be committed.
 */
#include "addon/hostelements/ObjectChange.hpp"
#include "addon/host/HostCalls.hpp"
#include <cmath>
#include <cstring>

namespace {

// Fills every byte of the field with 0xFF, which is how a mask tells the host that this field is
// one the change carries.
template <typename Field> void Mark(Field& field) { std::memset(static_cast<void*>(&field), 0xFF, sizeof field); }

}  // namespace

ObjectChange::ObjectChange(const API_Element& read)
{
    std::memcpy(static_cast<void*>(&object), &read, sizeof object);
    std::memset(static_cast<void*>(&mask), 0, sizeof mask);
}

bool ObjectChange::ReadParams()
{
    return HostGetMemo(object.header.guid, &memo.Get(), APIMemoMask_AddPars) == NoError && memo->params != nullptr;
}

void ObjectChange::SetStory(Int16 story)
{
    Mark(mask.header.floorInd);
    object.header.floorInd = story;
}

void ObjectChange::SetPosition(const API_Coord& position)
{
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
        incomplete = true;
        return;
    }
    Mark(mask.object.pos);
    object.object.pos = position;
}

void ObjectChange::SetAngle(double angle)
{
    if (!std::isfinite(angle)) {
        incomplete = true;
        return;
    }
    Mark(mask.object.angle);
    object.object.angle = angle;
}

void ObjectChange::SetLevel(double level)
{
    if (!std::isfinite(level)) {
        incomplete = true;
        return;
    }
    Mark(mask.object.level);
    object.object.level = level;
}

GSErrCode ObjectChange::Commit()
{
    return HostChangeElement(&object, &mask, &memo.Get(), APIMemoMask_AddPars, true);
}
