/*
 * Draws the plan of the current story and database as an RGB picture. PlanOutlines turns each
 * shown object, wall and opening into a PlanShape of rings and points. DrawingExtent finds the box
 * that holds their finite coordinates, and DrawPlan maps that box onto a Canvas and draws the
 * shapes in their kind's colour or all in black. The Canvas centres the box in the picture and
 * flips y so that model y grows upwards. It clips lines, drops dots and discs far outside, and
 * writes every pixel through a bounds check.
 */
#include "simhost/view/PlanPicture.hpp"
#include "simhost/model/BarSections.hpp"
#include "simhost/model/WallPart.hpp"
#include "simhost/model/WholeNumbers.hpp"
#include <algorithm>
#include <cmath>
#include <limits>

namespace SimHost {

namespace {

// A Number parameter's value, or the first entry of a Numbers array; `missing` when the parameter
// is absent, is text, or is an empty array.
double NumberParam(const ObjectPart& object, const char* name, double missing)
{
    const GdlParam* p = FindParam(object.params, name);
    if (p == nullptr)
        return missing;
    if (p->kind == GdlParam::Kind::Number)
        return p->number;
    if (p->kind == GdlParam::Kind::Numbers && !p->numbers.empty())
        return p->numbers[0];
    return missing;
}

bool Finite(const API_Coord& c) { return std::isfinite(c.x) && std::isfinite(c.y); }

PlanShape ObjectShape(const Element& e)
{
    const ObjectPart& object = e.Object();
    PlanShape shape;
    shape.element = &e;
    const GdlParam* bounding = FindParam(object.params, "ironBounding");
    // The section view needs bShowSection above 0.1 and at least four bounding numbers. Its
    // rectangle has corners (b[0],b[1]) and (b[2],b[3]) taken as they stand, without the object's
    // position or angle. Each bar adds its centre, with its diameter at the same index.
    if (NumberParam(object, "bShowSection", 0.0) > 0.1 && bounding != nullptr &&
        bounding->kind == GdlParam::Kind::Numbers && bounding->numbers.size() >= 4) {
        const std::vector<double>& b = bounding->numbers;
        shape.kind = PlanShape::Kind::Section;
        shape.rings.push_back({{b[0], b[1]}, {b[2], b[1]}, {b[2], b[3]}, {b[0], b[3]}});
        for (const BarSection& bar : ComplexBarSections(object)) {
            shape.points.push_back(bar.centre);
            shape.diameters.push_back(bar.diameter);
        }
        return shape;
    }
    // Otherwise the A by B footprint is turned by the object's angle about its position: with
    // angle 0, A 2, B 1 and position (0,0) the corners are (0,0), (2,0), (2,1), (0,1). A missing,
    // zero, negative or infinite size leaves a single point at the position.
    const double a = NumberParam(object, "A", 0.0), b = NumberParam(object, "B", 0.0);
    const double c = std::cos(object.angle), s = std::sin(object.angle);
    const API_Coord o = object.pos;
    if (a > 0.0 && b > 0.0 && std::isfinite(a) && std::isfinite(b)) {
        shape.rings.push_back({o, {o.x + a * c, o.y + a * s}, {o.x + a * c - b * s, o.y + a * s + b * c},
                               {o.x - b * s, o.y + b * c}});
    } else {
        shape.points.push_back(o);
    }
    return shape;
}

// Pixels of one picture, with the box's mapping.
class Canvas {
public:
    // The picture starts white, every byte 255.
    Canvas(UInt32 width, UInt32 height, const API_Box& box) : width(width), height(height)
    {
        pixels.width = width;
        pixels.height = height;
        pixels.rgb.assign(USize(width) * height * 3, 255);
        double w = box.xMax - box.xMin, h = box.yMax - box.yMin;
        // A box of no extent still shows its place.
        const double least = 1e-3;
        cx = (box.xMin + box.xMax) / 2;
        cy = (box.yMin + box.yMax) / 2;
        w = std::max(w, least);
        h = std::max(h, least);
        // A small margin, so that outlines on the box's edge show.
        scale = 0.92 * std::min(width / w, height / h);
    }

    // The box's centre lands on the picture's centre, and y is flipped since rows count downwards;
    // with the box above, model (0,0) lands at (10.24, 186.88).
    void Point(double px, double py, double& x, double& y) const
    {
        x = width / 2.0 + (px - cx) * scale;
        y = height / 2.0 - (py - cy) * scale;
    }

    // Drops any pixel outside the picture; rows are stored top first, three bytes per pixel in RGB
    // order.
    void Set(long x, long y, const std::uint8_t colour[3])
    {
        if (x < 0 || y < 0 || x >= long(width) || y >= long(height))
            return;
        std::uint8_t* p = &pixels.rgb[(USize(y) * width + USize(x)) * 3];
        p[0] = colour[0];
        p[1] = colour[1];
        p[2] = colour[2];
    }

    void Line(const API_Coord& a, const API_Coord& b, const std::uint8_t colour[3])
    {
        double x0, y0, x1, y1;
        Point(a.x, a.y, x0, y0);
        Point(b.x, b.y, x1, y1);
        // Far outside the picture a segment is clipped to a generous frame,
        // so that the number of steps stays bounded.
        const double limit = 4.0 * std::max(width, height);
        if (!Clip(x0, y0, x1, y1, -limit, limit))
            return;
        // One sample per pixel of the longer axis plus one, and the loop takes steps + 1 samples,
        // so a 10-pixel horizontal segment gets steps 11 and no gaps; steps is at least 1, so t
        // never divides by zero.
        const long steps = long(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)))) + 1;
        // Two pixels wide, so that a line keeps its colour in a JPEG picture.
        for (long i = 0; i <= steps; ++i) {
            const double t = double(i) / steps;
            const long x = std::lround(x0 + (x1 - x0) * t), y = std::lround(y0 + (y1 - y0) * t);
            Set(x, y, colour);
            Set(x + 1, y, colour);
            Set(x, y + 1, colour);
        }
    }

    void Dot(const API_Coord& c, const std::uint8_t colour[3])
    {
        double x, y;
        Point(c.x, c.y, x, y);
        // The 1e6 limit keeps lround within a long before the 3 by 3 square is set.
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6)
            return;
        for (long dy = -1; dy <= 1; ++dy)
            for (long dx = -1; dx <= 1; ++dx)
                Set(std::lround(x) + dx, std::lround(y) + dy, colour);
    }

    // A bar's cut: a filled disc of the diameter (in model units), at least
    // the size of a dot.
    void Disc(const API_Coord& c, double diameter, const std::uint8_t colour[3])
    {
        double x, y;
        Point(c.x, c.y, x, y);
        // The radius is at least 1.5 pixels; a disc whose radius exceeds four times the picture's
        // larger side is dropped whole.
        const double r = std::max(1.5, diameter / 2 * scale);
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(r) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6 ||
            r > 4.0 * std::max(width, height))
            return;
        for (long dy = long(std::floor(-r)); dy <= long(std::ceil(r)); ++dy)
            for (long dx = long(std::floor(-r)); dx <= long(std::ceil(r)); ++dx)
                if (dx * dx + dy * dy <= r * r)
                    Set(std::lround(x) + dx, std::lround(y) + dy, colour);
    }

    // Hatches the ring's box in the picture (a section's cut face).
    void Hatch(const std::vector<API_Coord>& ring, const std::uint8_t colour[3])
    {
        double xMin = std::numeric_limits<double>::max(), yMin = xMin, xMax = -xMin, yMax = -xMin;
        for (const API_Coord& c : ring) {
            double x, y;
            Point(c.x, c.y, x, y);
            xMin = std::min(xMin, x);
            xMax = std::max(xMax, x);
            yMin = std::min(yMin, y);
            yMax = std::max(yMax, y);
        }
        // Beyond the picture only what lies inside it is hatched.
        if (!std::isfinite(xMin) || !std::isfinite(xMax) || !std::isfinite(yMin) || !std::isfinite(yMax))
            return;
        // Clamping to one pixel beyond each edge before rounding keeps the loops below within the
        // picture's rows and columns.
        xMin = std::max(xMin, -1.0);
        yMin = std::max(yMin, -1.0);
        xMax = std::min(xMax, double(width));
        yMax = std::min(yMax, double(height));
        // A box wholly beside the picture leaves an end far outside it.
        const long x0 = WholeNumberHeldTo(std::ceil(xMin), 0, Int32(width));
        const long x1 = WholeNumberHeldTo(std::floor(xMax), -1, Int32(width) - 1);
        const long y0 = WholeNumberHeldTo(std::ceil(yMin), 0, Int32(height));
        const long y1 = WholeNumberHeldTo(std::floor(yMax), -1, Int32(height) - 1);
        // Diagonal stripes: a pixel is set when x + y leaves 0 or 1 after division by 6, two of
        // every six along a row.
        for (long y = y0; y <= y1; ++y)
            for (long x = x0; x <= x1; ++x)
                if ((x + y) % 6 < 2)
                    Set(x, y, colour);
    }

    GX::Jpeg::Pixels pixels;

private:
    // Liang-Barsky against the square [lo, hi]²; false when nothing is left
    // or a value is not finite.
    static bool Clip(double& x0, double& y0, double& x1, double& y1, double lo, double hi)
    {
        if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
            return false;
        // t0 and t1 are the kept part of the segment as fractions from its start. p and q hold, in
        // order, the left, right, lower and upper bound. An edge with p below 0 is where the
        // segment enters and can only raise t0; one above 0 is where it leaves and can only lower
        // t1.
        double t0 = 0.0, t1 = 1.0;
        const double dx = x1 - x0, dy = y1 - y0;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {x0 - lo, hi - x0, y0 - lo, hi - y0};
        for (int i = 0; i < 4; ++i) {
            // Parallel to this edge: wholly outside when q is negative, otherwise this edge cuts
            // nothing.
            if (p[i] == 0.0) {
                if (q[i] < 0.0)
                    return false;
                continue;
            }
            const double r = q[i] / p[i];
            if (p[i] < 0.0)
                t0 = std::max(t0, r);
            else
                t1 = std::min(t1, r);
            if (t0 > t1)
                return false;
        }
        // x1 and y1 are worked out from the old x0 and y0, so those are overwritten last. From
        // (-20,0) to (20,0) against [-10,10], t0 is 0.25 and t1 0.75, giving (-10,0) to (10,0).
        const double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy;
        x1 = x0 + t1 * dx;
        y1 = y0 + t1 * dy;
        x0 = nx0;
        y0 = ny0;
        // Ends at either end of the doubles' range make the segment's
        // extent infinite, and the clipped ends no numbers.
        return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1);
    }

    UInt32 width, height;
    double cx = 0.0, cy = 0.0, scale = 1.0;
};

}  // namespace

std::vector<PlanShape> PlanOutlines(const Model& model)
{
    std::vector<PlanShape> shapes;
    for (const Element& e : model.Elements()) {
        // An element whose layer is not in the layer table is drawn.
        const auto layer = model.layers.find(e.layer);
        // The window shows its own database: the detail drawing's copies are
        // not in the floor plan, nor the floor plan's elements in a drawing.
        if ((layer != model.layers.end() && layer->second.hidden) || e.story != model.currentStory ||
            e.database != model.currentDatabase)
            continue;
        if (e.As<ObjectPart>() != nullptr) {
            shapes.push_back(ObjectShape(e));
        } else if (const WallPart* wall = e.As<WallPart>()) {
            const WallPlanPolygon plan = BuildWallPlanPolygon(*wall);
            PlanShape shape;
            shape.kind = PlanShape::Kind::Wall;
            shape.element = &e;
            // plan.ends holds the last coordinate index of each ring, with its first entry ahead
            // of ring 1: ends {0, 5, 9} give rings from coordinates 1 to 5 and 6 to 9. A ring with
            // fewer than three points, or reaching past coords, is skipped; a wall with no ring
            // left adds no shape.
            for (USize k = 1; k < plan.ends.size(); ++k) {
                const Int32 first = plan.ends[k - 1] + 1, last = plan.ends[k];
                if (first < 1 || last >= Int32(plan.coords.size()) || last - first < 2)
                    continue;
                shape.rings.emplace_back(plan.coords.begin() + first, plan.coords.begin() + last + 1);
            }
            if (!shape.rings.empty())
                shapes.push_back(std::move(shape));
        } else if (const OpeningPart* opening = e.As<OpeningPart>()) {
            // An opening needs at least two points; its outline is drawn closed, back to its first
            // point.
            if (opening->shape.size() >= 2) {
                PlanShape shape;
                shape.kind = PlanShape::Kind::Opening;
                shape.element = &e;
                shape.rings.push_back(opening->shape);
                shapes.push_back(std::move(shape));
            }
        }
    }
    return shapes;
}

API_Box DrawingExtent(const std::vector<PlanShape>& shapes)
{
    // Starts empty, with each minimum at +inf and each maximum at -inf, and takes only finite
    // coordinates.
    const double inf = std::numeric_limits<double>::infinity();
    API_Box box{inf, inf, -inf, -inf};
    auto add = [&](const API_Coord& c) {
        if (!Finite(c))
            return;
        box.xMin = std::min(box.xMin, c.x);
        box.yMin = std::min(box.yMin, c.y);
        box.xMax = std::max(box.xMax, c.x);
        box.yMax = std::max(box.yMax, c.y);
    };
    for (const PlanShape& s : shapes) {
        for (const auto& ring : s.rings)
            for (const API_Coord& c : ring)
                add(c);
        for (const API_Coord& c : s.points)
            add(c);
    }
    // With no finite point, xMin stays +inf above xMax; the picture then shows the box from
    // (-1,-1) to (1,1).
    if (!(box.xMin <= box.xMax))
        return API_Box{-1.0, -1.0, 1.0, 1.0};
    return box;
}

GX::Jpeg::Pixels DrawPlan(const std::vector<PlanShape>& shapes, const API_Box& box, UInt32 width, UInt32 height,
                          bool blackAndWhite)
{
    static const std::uint8_t black[3] = {0, 0, 0};
    static const std::uint8_t objectColour[3] = {20, 60, 200};
    static const std::uint8_t sectionColour[3] = {200, 30, 30};
    static const std::uint8_t hatchColour[3] = {240, 150, 150};
    static const std::uint8_t openingColour[3] = {30, 150, 60};
    static const std::uint8_t wallColour[3] = {70, 70, 70};
    static const std::uint8_t barColour[3] = {20, 20, 20};
    Canvas canvas(width, height, box);
    for (const PlanShape& s : shapes) {
        // Black for every shape when blackAndWhite; otherwise a colour by kind, with objects
        // taking the last one.
        const std::uint8_t* colour = blackAndWhite                          ? black
                                     : s.kind == PlanShape::Kind::Section ? sectionColour
                                     : s.kind == PlanShape::Kind::Opening ? openingColour
                                     : s.kind == PlanShape::Kind::Wall    ? wallColour
                                                                          : objectColour;
        for (const auto& ring : s.rings) {
            // A section's hatch goes down before its outline, so the outline is drawn over it.
            if (s.kind == PlanShape::Kind::Section)
                canvas.Hatch(ring, blackAndWhite ? black : hatchColour);
            // The modulo joins the last corner back to the first.
            for (USize i = 0; i < ring.size(); ++i)
                canvas.Line(ring[i], ring[(i + 1) % ring.size()], colour);
        }
        // A point with a diameter at its index is drawn as a bar's disc; points past the diameters
        // are 3 by 3 dots in the shape's colour.
        for (USize i = 0; i < s.points.size(); ++i)
            if (i < s.diameters.size())
                canvas.Disc(s.points[i], s.diameters[i], blackAndWhite ? black : barColour);
            else
                canvas.Dot(s.points[i], colour);
    }
    // The pixels are moved out of the canvas, which ends here.
    return std::move(canvas.pixels);
}

}  // namespace SimHost
