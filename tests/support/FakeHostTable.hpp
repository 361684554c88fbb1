// A host function table built by hand for a unit test of the add-on's own
// objects: every slot empty (so that it answers as an empty slot does) but
// the ones the test fills with its fakes. Install hands the table to the
// add-on's binding, which copies it; the binding forgets it when the table
// goes, so that no test leaves its fakes to the next.
#pragma once
#include "addon/host/HostBinding.hpp"
#include <vector>

class FakeHostTable {
public:
    FakeHostTable() : slots(HostFunctionCount, nullptr) {}
    ~FakeHostTable()
    {
        if (installed)
            HostBinding::Reset();
    }
    FakeHostTable(const FakeHostTable&) = delete;
    FakeHostTable& operator=(const FakeHostTable&) = delete;

    // The fake for slot S; its type is checked against the slot's.
    template <HostSlot S> FakeHostTable& Set(HostSlotFn<S> fn)
    {
        slots[static_cast<UInt32>(S)] = reinterpret_cast<void*>(fn);
        return *this;
    }
    // Hands the table, as it is now, to the add-on; again after a change.
    void Install()
    {
        HostBinding::ReceiveTable(slots.data());
        installed = true;
    }
    // The binding forgets the table before this goes.
    void Uninstall()
    {
        if (installed)
            HostBinding::Reset();
        installed = false;
    }

private:
    std::vector<void*> slots;
    bool installed = false;
};
