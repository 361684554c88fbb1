/*
 * Keeps the layers the user defines as three parallel arrays (template, sectors and an owned
 * parameter handle) and places them all on the elements. Add takes a handle over only after all
 * three arrays have grown. Place makes one object per layer and element, disposing each layer's
 * handle after its last element. The destructor disposes whatever handles are left.
 */
#include "addon/hostelements/ReinforcementLayers.hpp"
#include "addon/host/HostCalls.hpp"
#include "addon/services/Boundary.hpp"
#include "addon/services/GdlParams.hpp"
#include "addon/hostelements/HostReinforcement.hpp"
#include <cmath>

Int32 PositionTypeOf(API_ElemTypeID elemType)
{
    switch (elemType) {
        case API_SlabID: return 1;
        case API_WallID: return 2;
        default: return 0;
    }
}

// The indices come in the order rebar, mesh, complex object; a library index that matches none of
// them is Other.
LayerPart LayerPartOf(Int32 libInd, const LayerPartIndices& indices)
{
    if (libInd == indices[0])
        return LayerPart::Rebar;
    if (libInd == indices[1])
        return LayerPart::Mesh;
    if (libInd == indices[2])
        return LayerPart::Complex;
    return LayerPart::Other;
}

bool AcceptLayerPosition(Int32 positionType, LayerPart part, API_AddParType** params)
{
    API_AddParType* first = nullptr;
    GdlParams::ForEachNamed(params, "iPosition", [&](API_AddParType& r) {
        if (first == nullptr)
            first = &r;
    });
    // A part without an iPosition parameter is accepted as it is.
    if (first == nullptr)
        return true;
    // With position type 0, a rebar or a complex object is accepted and its first scalar numeric
    // iPosition is set to 4. Only a mesh goes on to be checked.
    if (positionType == 0 && part != LayerPart::Mesh) {
        if (GdlParams::HoldsNumbers(*first) && !GdlParams::IsArray(*first))
            first->value.real = 4.0;
        return true;
    }
    // An iPosition that is not numeric reads as NaN, which equals no case, so it is rejected. A
    // value of 2.4, for example, rounds to 2 and passes for position type 2.
    const double position = std::round(GdlParams::Number(*first, std::nan("")));
    switch (positionType) {
        case 1: return position == 1.0;
        case 2: return position == 2.0 || position == 3.0;
        default: return position == 0.0;
    }
}

ReinforcementLayers::~ReinforcementLayers() { DisposeFrom(0); }

void ReinforcementLayers::Add(const API_Element& objectTemplate, ParamHandleOwner& handle,
                              GS::Array<API_Sector> layerSectors)
{
    templates.Push(objectTemplate);
    // Each Push is undone if a later one throws, so the three arrays keep the same length. The
    // handle is released only once all three succeed, so after a throw it still belongs to the
    // caller's owner.
    try {
        sectors.Push(std::move(layerSectors));
        try {
            params.Push(handle.Get());
        } catch (...) {
            sectors.Pop();
            throw;
        }
    } catch (...) {
        templates.Pop();
        throw;
    }
    handle.Release();
}

GSErrCode ReinforcementLayers::Place(const GS::Array<API_Guid>& elements)
{
    withoutOutline.Clear();
    for (UInt32 i = 0; i < params.GetSize(); ++i) {
        for (UInt32 j = 0; j < elements.GetSize(); ++j) {
            API_Sector sector{};
            // A layer with fewer sectors than elements gives the remaining elements a zeroed
            // sector.
            if (j < sectors[i].GetSize())
                sector = sectors[i][j];
            const PlacingResult result = CallGuarded("GenerateHostReinforcement", PlacingResult::Failed, [&] {
                return GenerateHostReinforcement(elements[j], templates[i], params[i], sector);
            });
            // One object that cannot be made whole takes the whole step
            // back: a layer left out, an object unlinked or one with
            // another element's outline would be worse than none.
            if (result == PlacingResult::Failed)
                return APIERR_GENERAL;
            if (result == PlacingResult::NoOutline && !withoutOutline.Contains(elements[j]))
                withoutOutline.Push(elements[j]);
        }
        // The handle is disposed after the layer's last element and nulled, so that the destructor
        // does not dispose it again. After an early return, the destructor disposes the handles of
        // this layer and the ones after it.
        if (params[i] != nullptr)
            HostDisposeParamHandle(&params[i]);
        params[i] = nullptr;
    }
    return NoError;
}

void ReinforcementLayers::DisposeFrom(UInt32 first)
{
    for (UInt32 i = first; i < params.GetSize(); ++i)
        if (params[i] != nullptr) {
            HostDisposeParamHandle(&params[i]);
            params[i] = nullptr;
        }
}
