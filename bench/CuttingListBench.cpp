// The whole Cutting List over bars placed in the stand-in host: fresh bars
// without IDs, of 200 kinds, with a cutting-list object among them, read,
// optimised and written back; then a second run over the same bars, which
// now carry their IDs. For reading, the passes and the writing apart, and
// for the whole run, prints the add-on's own time (the host's time inside
// its calls taken out), the host calls per object and the peak memory per
// object.
//
//   cutting_list_bench [sizes...]     default 10000 100000
#include "addon/host/HostBinding.hpp"
#include "addon/schedule/ReadReinforcement.hpp"
#include "addon/schedule/WriteResults.hpp"
#include "simhost/core/SimHost.hpp"
#include "bench/BenchBars.hpp"
#include "bench/BenchSupport.hpp"
#include "bench/HostLogs.hpp"
#include "tests/support/TestParams.hpp"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>


namespace {


// A host with `count` placed bars of 200 kinds in a random order and one
// cutting list.
std::unique_ptr<SimHost::Host> HostWithBars(int count)
{
    auto host = Bench::HostWithBars(count);
    host->PlaceObject("rf_list", {});
    return host;
}

// More host calls than the Cutting List makes per object (20 at most).
constexpr size_t LogEntriesPerObject = 32;

// One stage of a run: its own time, the host's and the calls, the peak.
class Stage {
public:
    Stage(SimHost::Host& h, int objects)
        : host(h), logs(h, LogEntriesPerObject * static_cast<size_t>(objects)), base(Bench::CurrentBytes())
    {
        Bench::StartPeak();
        host.recorder.hostCallNanoseconds = 0;
        host.recorder.hostCallCount = 0;
        start = std::chrono::steady_clock::now();
    }
    void End(double& own, double& calls, double& peak, int objects)
    {
        const double total = Bench::Seconds(start);
        const double hostSeconds = static_cast<double>(host.recorder.hostCallNanoseconds) * 1e-9;
        own += total - hostSeconds;
        calls += static_cast<double>(host.recorder.hostCallCount) / objects;
        peak = std::max(peak, static_cast<double>(Bench::PeakBytes() - base) / objects);
    }

private:
    SimHost::Host& host;
    Bench::ReservedHostLogs logs;  // made before the base is taken
    size_t base;
    std::chrono::steady_clock::time_point start;
};

struct Figures {
    double own[3] = {};  // reading, passes, writing
    double calls[3] = {};
    double peak[3] = {};
    int groups = 0;
    bool done = false;
    bool written = false;
};

Figures Run(SimHost::Host& host, int objects)
{
    Figures f;
    RunGroups run;
    ProgressWindowOwner window("Optimization", 10);
    PlacementManager manager;
    manager.progress = &window;
    API_Guid list = APINULLGuid;
    ReadOptions reading;  // as the Cutting List reads
    reading.readComplex = true;
    {
        Stage s(host, objects);
        f.done = ReadReinforcementObjects(manager, run, reading, nullptr, &list);
        s.End(f.own[0], f.calls[0], f.peak[0], objects);
    }
    {
        Stage s(host, objects);
        f.done = f.done && RunCuttingListPasses(manager, run);
        s.End(f.own[1], f.calls[1], f.peak[1], objects);
    }
    manager.listGuid = list;
    if (f.done) {
        // The body of the undoable step, as the host runs it: inside the
        // host's scope for changes (outside it every change is refused and
        // nothing is written), without the host's copy of the model for
        // undo, which is no part of the add-on's work.
        SimHost::NotificationScope changes(host.undo);
        Stage s(host, objects);
        f.written = WriteResults(manager, run.groups, &run.complexGroups, nullptr) == NoError;
        s.End(f.own[2], f.calls[2], f.peak[2], objects);
    }
    f.groups = run.groups.GetItemCount();
    return f;
}

void Print(const char* title, int size, const Figures& f)
{
    const char* stages[] = {"reading", "passes", "writing"};
    double own = 0;
    double calls = 0;
    double peak = 0;
    for (int i = 0; i < 3; ++i) {
        std::printf("%10d %-7s %-8s %12.4f %14.2f %14.1f\n", size, title, stages[i], f.own[i], f.calls[i], f.peak[i]);
        own += f.own[i];
        calls += f.calls[i];
        peak = std::max(peak, f.peak[i]);
    }
    std::printf("%10d %-7s %-8s %12.4f %14.2f %14.1f   (%d groups%s)\n", size, title, "whole", own, calls, peak, f.groups,
                !f.done ? ", the chain stopped" : !f.written ? ", the writing failed" : "");
}

// A host with `count` bars, each of a length of its own (so each is a group
// of its own), carrying the IDs that `id` makes, placed in a random order,
// and one cutting list.
template <typename MakeId> std::unique_ptr<SimHost::Host> HostWithOwnIdBars(int count, MakeId id)
{
    auto host = Bench::HostWithBars(0);
    std::vector<int> kinds(static_cast<size_t>(count));
    for (int n = 0; n < count; ++n)
        kinds[static_cast<size_t>(n)] = n;
    std::shuffle(kinds.begin(), kinds.end(), std::mt19937(54321));
    for (int n : kinds)
        host->PlaceObject("rf_rebar", {TestParams::Numbers("ironType", 1, 4, {0, 1, 2, 0}),
                                       TestParams::Numbers("ironData", 1, 2, {1.0 + 0.001 * n, 0.5}),
                                       TestParams::Numbers("ironExtraData", 1, 3, {0, 12, 1}),
                                       TestParams::Text("strIronID", id(n))});
    host->PlaceObject("rf_list", {});
    return host;
}

std::u16string Digits(int n)
{
    const std::string text = std::to_string(n);
    return std::u16string(text.begin(), text.end());
}

// Plain IDs: one capital and a number.
std::u16string PlainId(int n) { return u"P" + Digits(n + 1); }

// IDs that mix capitals and small letters, with marks and without, some of
// them outside the host's code page (Č, č): Č12 beside č7, Ž beside ž, ...
std::u16string MixedId(int n)
{
    static const char16_t letters[] = u"\u010C\u010D\u017D\u017E\u0160\u0161\u00D8\u00F8AaBb";
    return std::u16string(1, letters[n % 12]) + Digits(n / 12 + 1);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<int> sizes = Bench::Sizes(argc, argv, {10000, 100000});

    std::printf("%10s %-7s %-8s %12s %14s %14s\n", "bars", "run", "stage", "add-on s", "calls/object", "peak B/object");
    for (int size : sizes) {
        const Bench::Clock::time_point setup = Bench::Clock::now();
        std::unique_ptr<SimHost::Host> host = HostWithBars(size);
        std::printf("%10d model of the bars made by the host in %.4f s\n", size, Bench::Seconds(setup));
        HostBinding::ReceiveTable(host->Table());
        HostBinding::SetToken(host->session.AttachLinkedAddOn());
        Print("first", size, Run(*host, size + 1));
        Print("second", size, Run(*host, size + 1));
        HostBinding::Reset();
        host->session.DetachLinkedAddOn();
    }

    // A first run over bars that carry IDs, a group each: the ID sort works
    // on as many groups as there are bars. Letters in both cases and with
    // marks cost the same as plain IDs.
    std::printf("\n%10s %-7s %-8s %12s %14s %14s\n", "bars", "IDs", "stage", "add-on s", "calls/object", "peak B/object");
    for (int size : sizes) {
        double whole[2] = {};
        double passes[2] = {};
        const char* names[] = {"plain", "mixed"};
        for (int kind = 0; kind < 2; ++kind) {
            std::unique_ptr<SimHost::Host> host = kind == 0 ? HostWithOwnIdBars(size, PlainId) : HostWithOwnIdBars(size, MixedId);
            HostBinding::ReceiveTable(host->Table());
            HostBinding::SetToken(host->session.AttachLinkedAddOn());
            const Figures f = Run(*host, size + 1);
            Print(names[kind], size, f);
            whole[kind] = f.own[0] + f.own[1] + f.own[2];
            passes[kind] = f.own[1];
            HostBinding::Reset();
            host->session.DetachLinkedAddOn();
        }
        std::printf("%10d mixed IDs against plain: whole x%.2f, passes x%.2f\n", size, whole[1] / whole[0],
                    passes[1] / passes[0]);
    }
    return 0;
}
