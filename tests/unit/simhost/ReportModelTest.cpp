// The report's model section shows every value a command or the user can
// change: two models that differ in any one of them give two reports that
// differ, in the line that names the value.
#include "tests/unit/simhost/HostTestSupport.hpp"
#include <functional>

namespace {

using namespace HostTest;
using SimHost::Element;
using SimHost::Model;

// Builds one model with a wall, a square slab, a single-plane roof, a roof with one triangular
// plane, an opening, a placed rebar object and a second layer; every case starts from it.
class ReportModelTest : public HostFixture {
public:
    void SetUp() override
    {
        HostFixture::SetUp();
        Model& m = host->model;
        wall = m.Add(API_WallID).guid;
        Element& s = m.Add(API_SlabID);
        // Thickness 0.2, level 1 and offset 0, which the report shows as "level 1 offset 0
        // thickness 0.2".
        s.part = SimHost::SlabPart{0.2, 1.0, 0.0, {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {}}};
        slab = s.guid;
        Element& r = m.Add(API_RoofID);
        SimHost::RoofPart plane;
        plane.outline.contour = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
        // The pivot line reads begin to end, so with the begin left at its default it shows "to 4
        // 0".
        plane.pivotEnd = {4, 0};
        plane.angle = 0.5;
        r.part = plane;
        roof = r.guid;
        // A roof of class 1 with a list of planes, shown as "class 1 1 plane," followed by one
        // indented line for each plane.
        Element& several = m.Add(API_RoofID);
        SimHost::RoofPart planes;
        planes.roofClass = 1;
        SimHost::RoofPlaneDef one;
        one.partId = {0, 0, 1};
        one.outline.contour = {{0, 0}, {4, 0}, {4, 3}};
        one.pivotEnd = {4, 0};
        planes.planes = {one};
        several.part = planes;
        multi = several.guid;
        Element& o = m.Add(API_OpeningID);
        o.Opening().shape = {{1, 1}, {2, 1}, {2, 2}};
        opening = o.guid;
        // The object's parameters come from the "rf_rebar" part as placed, including any value the
        // part's script computes.
        bar = host->PlaceObject("rf_rebar").guid;
        // Layer 2 starts with both flags false, so setting its locked flag must change the report.
        m.layers[2] = SimHost::Layer{"Second", false, false};
    }
    // These accessors dereference Find and As directly, so each relies on SetUp having made the
    // element with that kind of part.
    SimHost::Host& H() { return *host; }
    Element& E(const API_Guid& g) { return *host->model.Find(g); }
    API_WallType& Wall() { return E(wall).As<SimHost::WallPart>()->record; }
    SimHost::SlabPart& Slab() { return *E(slab).As<SimHost::SlabPart>(); }
    SimHost::RoofPart& Roof(const API_Guid& g) { return *E(g).As<SimHost::RoofPart>(); }
    SimHost::ObjectPart& Bar() { return E(bar).Object(); }

    API_Guid wall{}, slab{}, roof{}, multi{}, opening{}, bar{};
};

TEST_F(ReportModelTest, EveryChangeableValueShows)
{
    struct Case {
        const char* what;
        std::function<void(ReportModelTest&)> change;
        std::string shown;  // in the model section after the change
    };
    // The wide and run cases show how tables print: rows are split by " / ", and a repeated value
    // is written once with its count, so five zeros become "0 (5 times)".
    const Case cases[] = {
        {"slab level", [](ReportModelTest& t) { t.Slab().level = 1.25; }, "level 1.25 offset 0 thickness 0.2"},
        {"slab thickness", [](ReportModelTest& t) { t.Slab().thickness = 0.35; }, "offset 0 thickness 0.35"},
        {"slab offset", [](ReportModelTest& t) { t.Slab().offset = -0.1; }, "offset -0.1"},
        {"slab hole", [](ReportModelTest& t) { t.Slab().outline.holes = {{{1, 1}, {2, 1}, {2, 2}}}; },
         "    hole 1 1, 2 1, 2 2\n"},
        {"roof slope", [](ReportModelTest& t) { t.Roof(t.roof).angle = 0.75; }, "slope 0.75 pivot"},
        {"roof pivot", [](ReportModelTest& t) { t.Roof(t.roof).pivotBegin = {0, 0.5}; }, "pivot 0 0.5 to 4 0"},
        {"roof level", [](ReportModelTest& t) { t.Roof(t.roof).level = 3.5; }, "layer 1 level 3.5 thickness 0.2 slope 0.5"},
        {"roof side", [](ReportModelTest& t) { t.Roof(t.roof).posSign = false; }, "rises right"},
        {"roof outline", [](ReportModelTest& t) { t.Roof(t.roof).outline.contour[2] = {5, 4}; },
         "outline 0 0, 4 0, 5 4, 0 4"},
        {"plane slope", [](ReportModelTest& t) { t.Roof(t.multi).planes[0].angle = 0.25; },
         "    plane [0, 0, 1] level 0 thickness 0.2 slope 0.25"},
        {"plane outline", [](ReportModelTest& t) { t.Roof(t.multi).planes[0].outline.contour[2] = {4, 3.5}; },
         "      outline 0 0, 4 0, 4 3.5"},
        {"roof class", [](ReportModelTest& t) { t.Roof(t.multi).roofClass = 7; }, "class 7 1 plane,"},
        {"wall slant", [](ReportModelTest& t) { t.Wall().slantAlpha = 1.4; }, "slant 0 1.4 1.5707963267948966"},
        {"wall offset", [](ReportModelTest& t) { t.Wall().offsetFromOutside = 0.05; }, "reference 0 0.05"},
        {"wall bottom", [](ReportModelTest& t) { t.Wall().bottomOffset = -0.2; }, "bottom -0.2"},
        {"wall reference", [](ReportModelTest& t) { t.Wall().referenceLineLocation = 2; }, "reference 2 0"},
        {"wall composite", [](ReportModelTest& t) { t.Wall().compositeIndex = 4; }, "(composite 4)"},
        {"wall end", [](ReportModelTest& t) { t.Wall().endC.x = 1.00000000001; }, "to 1.00000000001 0"},
        {"object place", [](ReportModelTest& t) { t.Bar().pos = {2, 3}; }, "at 2 3 level 0 angle 0"},
        {"object level", [](ReportModelTest& t) { t.Bar().level = 0.4; }, "level 0.4 angle 0"},
        {"object angle", [](ReportModelTest& t) { t.Bar().angle = 1.5; }, "angle 1.5"},
        {"object mirrored", [](ReportModelTest& t) { t.Bar().mirrored = true; }, "angle 0 mirrored\n"},
        {"object parameter", [](ReportModelTest& t) { SimHost::FindParam(t.Bar().params, "ironData")->numbers[0] = 2.5; },
         "    ironData 1x1: 2.5\n"},
        {"wide table", [](ReportModelTest& t) {
             *SimHost::FindParam(t.Bar().params, "ironData") = Numbers("ironData", 2, 6, {2.5, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 9});
         }, "    ironData 2x6: 2.5 0 (5 times) / 1 0 (4 times) 9\n"},
        {"in a run", [](ReportModelTest& t) {
             *SimHost::FindParam(t.Bar().params, "ironData") = Numbers("ironData", 1, 9, {0, 0, 0, 0, 1e-12, 0, 0, 0, 0});
         }, "    ironData 1x9: 0 (4 times) 1e-12 0 (4 times)\n"},
        {"object key parameter", [](ReportModelTest& t) { SimHost::FindParam(t.Bar().params, "iPosition")->number = 3; },
         " iPosition=3 "},
        {"object parameter gone", [](ReportModelTest& t) { t.Bar().params.erase(t.Bar().params.begin()); }, " missing\n"},
        {"story", [](ReportModelTest& t) { t.E(t.wall).story = 2; }, "layer 1 story 2 from"},
        {"layer", [](ReportModelTest& t) { t.E(t.slab).layer = 2; }, "layer 2 level 1"},
        {"info string", [](ReportModelTest& t) { t.E(t.bar).infoString = u"B12"; }, "    info \"B12\"\n"},
        {"user data", [](ReportModelTest& t) { t.E(t.roof).userData = SimHost::ElementUserData{1, 0x5757, {1, 2, 10}}; },
         "    user data version 1 sign 0x00005757 3 bytes: 01020a\n"},
        {"link", [](ReportModelTest& t) { t.H().model.links.Link(t.wall, t.bar); },
         "    linked " + SimHost::GuidText(bar) + "\n"},
        {"observer", [](ReportModelTest& t) { ++t.H().model.links.observers[t.slab]; }, "    observers 1\n"},
        {"connected", [](ReportModelTest& t) { t.E(t.roof).connected = {t.opening}; },
         "    connected " + SimHost::GuidText(opening) + "\n"},
        {"opening", [](ReportModelTest& t) { t.E(t.opening).Opening().shape[1] = {3, 1}; }, "outline 1 1, 3 1, 2 2\n"},
        {"layer locked", [](ReportModelTest& t) { t.H().model.layers[2].locked = true; }, "layer 2 \"Second\" locked\n"},
        {"layer hidden", [](ReportModelTest& t) { t.H().model.layers[1].hidden = true; }, "layer 1 \"Default\" hidden\n"},
        {"selection", [](ReportModelTest& t) { t.H().model.Select({t.bar}); }, "selected " + SimHost::GuidText(bar)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new host is built for each case, so no change carries over into the next one; the
        // framework still runs the last TearDown after the test body.
        HostFixture::TearDown();
        SetUp();
        const std::string before = ModelSection();
        c.change(*this);
        const std::string after = ModelSection();
        EXPECT_NE(after, before);
        // The section must both differ and hold the expected text, so a change that alters some
        // other line does not pass.
        EXPECT_NE(after.find(c.shown), std::string::npos) << c.shown << "\n" << after;
    }
}

// The element's line that holds `head`, and the lines below it.
std::string ElementLines(const std::string& section, const std::string& head)
{
    // Searches back from head for the line start with a two-space indent and skips past its
    // newline; in "…\n  wall a\n    info x\n  slab…" this gives "  wall a\n    info x".
    const size_t at = section.rfind("\n  ", section.find(head)) + 1;
    size_t end = section.find('\n', at);
    // The loop extends end over every following line indented by four spaces; if that reaches the
    // end of the section, end is npos and substr takes the rest.
    while (end != std::string::npos && section.compare(end + 1, 4, "    ") == 0)
        end = section.find('\n', end + 1);
    return section.substr(at, end - at);
}

// Values at their defaults stay off the lines: an upright, straight, basic
// wall, an object's parameters as its part gives them.
TEST_F(ReportModelTest, DefaultsStayOffTheLines)
{
    const std::string section = ModelSection();
    const std::string wallLines = ElementLines(section, "wall ");
    // Searching for "\n" checks that the wall has no indented lines below its own line.
    for (const char* absent : {"slant", "arc", "composite", "flipped", "story", "\n"})
        EXPECT_EQ(wallLines.find(absent), std::string::npos) << absent << ": " << wallLines;
    // Only what the bar's script computed differs from the part's defaults.
    const std::string barLines = ElementLines(section, "part rf_rebar");
    // Only the value computed by the bar's script appears as an indented line below it; parameters
    // left at the part's values stay off the lines.
    EXPECT_NE(barLines.find("\n    ironExtraData "), std::string::npos) << barLines;
    for (const char* absent : {"ironType", "ironData ", "missing", "info", "mirrored"})
        EXPECT_EQ(barLines.find(absent), std::string::npos) << absent << ": " << barLines;
}

}  // namespace
