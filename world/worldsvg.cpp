#include "world/worldsvg.h"

#include <cmath>
#include <cstdio>

#include "world/worldpicture.h"

namespace {

// The labels' font: the system font's bold sans-serif at the line height it fills.
constexpr double kLabelEm = 0.875;        // of the line height
constexpr double kLabelAscent = 0.8;      // baseline below the line's top, of the line height
constexpr double kNarrowAdvance = 0.278;  // ',' and ' ', in em
constexpr double kLetterAdvance = 0.58;   // the letters a to f, on average

void Append(std::string* out, const char* format, double a, double b = 0, double c = 0,
            double d = 0)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    *out += buffer;
}

std::string Hex(const FaceColour& colour)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return buffer;
}

void AppendPoints(std::string* out, const double (*points)[2], int count)
{
    for (int v = 0; v < count; ++v)
        Append(out, v == 0 ? "%g,%g" : " %g,%g", points[v][0], points[v][1]);
}

// The polygon moved half a pixel inwards on every side, so that a one-pixel stroke along it
// lies just inside the polygon, as the window frames a region. The 2-D outlines are convex.
int InsetByHalfPixel(const PixelPolygon& polygon, double (*out)[2])
{
    const int n = polygon.count;
    double area = 0;
    for (int v = 0; v < n; ++v) {
        const ViewPoint& a = polygon.corners[v];
        const ViewPoint& b = polygon.corners[(v + 1) % n];
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    const double inward = area > 0 ? 1.0 : -1.0;
    // Each edge's line moved inwards: a point on it and its direction.
    double px[kFaceMaxCorners], py[kFaceMaxCorners], dx[kFaceMaxCorners], dy[kFaceMaxCorners];
    for (int v = 0; v < n; ++v) {
        const ViewPoint& a = polygon.corners[v];
        const ViewPoint& b = polygon.corners[(v + 1) % n];
        dx[v] = b.x - a.x;
        dy[v] = b.y - a.y;
        const double length = std::hypot(dx[v], dy[v]);
        const double nx = length > 0 ? -dy[v] / length * inward : 0;
        const double ny = length > 0 ? dx[v] / length * inward : 0;
        px[v] = a.x + 0.5 * nx;
        py[v] = a.y + 0.5 * ny;
    }
    for (int v = 0; v < n; ++v) {
        const int e = (v + n - 1) % n;  // the edge arriving at corner v, then edge v leaving it
        const double det = dx[e] * dy[v] - dy[e] * dx[v];
        if (std::fabs(det) < 1e-9) {
            out[v][0] = px[v];
            out[v][1] = py[v];
            continue;
        }
        const double t = ((px[v] - px[e]) * dy[v] - (py[v] - py[e]) * dx[v]) / det;
        out[v][0] = px[e] + t * dx[e];
        out[v][1] = py[e] + t * dy[e];
    }
    return n;
}

void AppendFace(std::string* out, const PictureShape& shape)
{
    double points[kFaceMaxCorners][2];
    for (int v = 0; v < shape.polygon.count; ++v) {
        points[v][0] = shape.polygon.corners[v].x;
        points[v][1] = shape.polygon.corners[v].y;
    }
    const std::string colour = Hex(FaceColourOf(shape.colour));
    *out += "<polygon points=\"";
    AppendPoints(out, points, shape.polygon.count);
    // A thin stroke of the face's own colour closes the seams that smoothing would leave
    // between neighbouring faces.
    *out += "\" fill=\"" + colour + "\" stroke=\"" + colour + "\" stroke-width=\"0.5\"/>\n";
}

void AppendOutline2D(std::string* out, const PictureShape& shape)
{
    double points[kFaceMaxCorners][2];
    const int count = InsetByHalfPixel(shape.polygon, points);
    *out += "<polygon points=\"";
    AppendPoints(out, points, count);
    *out += "\" fill=\"" + Hex(FaceColourOf(shape.colour)) +
            "\" stroke=\"#ffffff\" stroke-width=\"1\"/>\n";
}

// Written as the window writes it: one line, centred and at the bottom of the label's
// rectangle, black on a white ground as wide as the text.
void AppendLabel(std::string* out, const PictureShape& shape, int textHeight)
{
    std::string text = shape.text;
    double width = 0;
    for (char c : text)
        width += (c == ',' || c == ' ') ? kNarrowAdvance : kLetterAdvance;
    width *= kLabelEm * textHeight;
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    const double centre = (shape.labelRect.left + shape.labelRect.right) / 2.0;
    const double top = shape.labelRect.bottom - textHeight;
    const double left = std::floor(centre - width / 2);
    Append(out, "<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"#ffffff\"/>\n", left,
           top, std::ceil(width), textHeight);
    Append(out,
           "<text x=\"%g\" y=\"%g\" font-family=\"sans-serif\" font-weight=\"bold\" "
           "font-size=\"%g\" fill=\"#000000\">",
           left, top + kLabelAscent * textHeight, kLabelEm * textHeight);
    // The letters a to f and commas only; nothing here needs escaping.
    *out += text + "</text>\n";
}

}  // namespace

std::string WorldPictureSvg(const WorldPicture& picture)
{
    const ViewRect& area = picture.area;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    std::string out;
    Append(&out,
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" "
           "viewBox=\"%g %g ",
           width, height, area.left, area.top);
    Append(&out, "%g %g\">\n", width, height);
    Append(&out, "<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"#000000\"/>\n",
           area.left, area.top, width, height);
    // One-pixel lines through the middle of their pixels; a line along a row or a column
    // covers its pixels from the first up to the last one before its end, as LineTo does.
    out += "<path fill=\"none\" stroke=\"#ffffff\" stroke-width=\"1\" d=\"";
    for (const PictureLine& line : picture.grid) {
        double x0 = line.from.x + 0.5, y0 = line.from.y + 0.5;
        double x1 = line.to.x + 0.5, y1 = line.to.y + 0.5;
        if (line.from.y == line.to.y) {
            x0 -= 0.5;
            x1 -= 0.5;
        } else if (line.from.x == line.to.x) {
            y0 -= 0.5;
            y1 -= 0.5;
        }
        Append(&out, &line == &picture.grid[0] ? "M%g %g L%g %g" : " M%g %g L%g %g", x0, y0, x1,
               y1);
    }
    out += "\"/>\n";
    for (const PictureShape& shape : picture.shapes) {
        switch (shape.kind) {
        case PictureShape::Face: AppendFace(&out, shape); break;
        case PictureShape::Outline2D: AppendOutline2D(&out, shape); break;
        case PictureShape::Label: AppendLabel(&out, shape, picture.textHeight); break;
        }
    }
    out += "</svg>\n";
    return out;
}

DocSaveResult WorldPictureSaveSvg(const WorldPicture& picture, const char* path)
{
    return DocFileSaveText(path, WorldPictureSvg(picture));
}
