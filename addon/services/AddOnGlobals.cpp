#include "addon/services/AddOnGlobals.hpp"
#include "addon/host/HostBinding.hpp"
#include "platform/dg/DG.hpp"
#include "addon/host/HostCalls.hpp"
#include "platform/gs/DBPrintf.hpp"
#include <dlfcn.h>

extern const RSImage AddOnResourceImage;

namespace {

// Constructed when the library is attached, destroyed when it is detached.
// The destructor runs outside every entry point, where an exception would
// end the host process: it takes no memory and lets nothing escape. What
// the add-on must give back while it runs (the palette object) goes in the
// free-data entry; only a host that never called that entry leaves it here.
struct AddOnLifetime {
    GS::Guid paletteGuid{PaletteGuidText};
    std::unique_ptr<DG::Panel> palette;
    GSResModule resources = RSOpenModule(&AddOnResourceImage);

    ~AddOnLifetime()
    {
        try {
            // A palette the host never closed goes with the library: its
            // code is unloaded, so DG must not keep it.
            palette.reset();
            // The token is cleared when the free-data entry returns; still
            // set here means the host dropped the add-on without that call.
            // The line is formatted on the stack from the loader's own
            // text of the path.
            if (HostBinding::Token() != nullptr) {
                Dl_info info{};
                const bool named =
                    dladdr(reinterpret_cast<const void*>(&Lifetime), &info) != 0 && info.dli_fname != nullptr;
                DBPrintf("Abnormal add-on termination (\"%s\")\n", named ? info.dli_fname : "");
                HostBinding::SetToken(nullptr);
            }
            RSCloseModule(resources);
        } catch (...) {
        }
        HostBinding::Reset();
    }

    static AddOnLifetime& Lifetime();
};

AddOnLifetime& AddOnLifetime::Lifetime()
{
    static AddOnLifetime lifetime;
    return lifetime;
}

AddOnLifetime& Lifetime() { return AddOnLifetime::Lifetime(); }

// Build the globals at load rather than on first use.
[[maybe_unused]] const AddOnLifetime& constructedAtLoad = Lifetime();

}  // namespace

const GS::Guid& PaletteGuid() { return Lifetime().paletteGuid; }
DG::Panel* PaletteOwner::Get() { return Lifetime().palette.get(); }
void PaletteOwner::Adopt(std::unique_ptr<DG::Panel> palette) { Lifetime().palette = std::move(palette); }
void PaletteOwner::Delete() { Lifetime().palette.reset(); }
GSResModule OwnResourceModule() { return Lifetime().resources; }
