// Halftone screens: each pixel's tone is compared with a periodic spot value
// laid out from the centre, giving grey ink on white paper (CMYK inks for the
// colour halftone). Alpha stays the input's.

#include "platform/coreimage/CIFilterKit.h"
#include "platform/coreimage/CIFilterRegistry.h"

#include <algorithm>
#include <array>

namespace {

using std::numbers::pi;

struct Screen {
    CGPoint centre;
    double width, angle, sharpness;
};

Screen screenOf(const CIFilterInputs& in)
{
    return {CICentre(in), std::max(1.0, in.number("inputWidth")), in.number("inputAngle"), in.number("inputSharpness")};
}

// 1 is paper, 0 full ink; a sharper screen has a narrower soft band round the
// spot value. The spot is drawn into [band / 2, 1 − band / 2] so that white
// stays paper and black stays ink even at the cell centres and corners; with
// no sharpness at all the tone comes through unscreened.
double shade(double tone, double spot, double sharpness)
{
    const double band = std::max(1 - sharpness, 0.001);
    return std::clamp((tone - spot * (1 - band)) / band, 0.0, 1.0);
}

// Turned back by a screen's angle.
struct Turn : CITurn {
    explicit Turn(double angle) : CITurn(-angle) {}
};

// The pixel centre in screen coordinates: moved to the centre, turned back by the angle.
CGPoint screenPoint(const Screen& s, int x, int y, const Turn& turn)
{
    return turn({x + 0.5 - s.centre.x, y + 0.5 - s.centre.y});
}

// cos(2π · turns) from a table over one period, linearly between its steps
// (within 3e-7, far below a level): the screens take several per pixel.
double cosOfTurns(double turns)
{
    constexpr int kSteps = 4096;
    static const std::array<double, kSteps + 1> table = [] {
        std::array<double, kSteps + 1> t{};
        for (int i = 0; i <= kSteps; ++i)
            t[std::size_t(i)] = std::cos(2 * pi * i / kSteps);
        return t;
    }();
    const double at = (turns - std::floor(turns)) * kSteps;
    const int i = std::min(int(at), kSteps - 1);
    const double f = at - i;
    return table[std::size_t(i)] + (table[std::size_t(i) + 1] - table[std::size_t(i)]) * f;
}

double lineSpot(double v, double width) { return 0.5 + 0.5 * cosOfTurns(v / width); }

// 1 at the cell centres, 0 at their corners.
double dotSpot(CGPoint v, double width) { return 0.5 + 0.25 * (cosOfTurns(v.x / width) + cosOfTurns(v.y / width)); }

// Grey of paperness(pixel, x, y) under the pixel's own alpha.
template <typename Paper>
CIImageRef greyScreen(const CIFilterInputs& in, Paper paper)
{
    return CIPointImage(in.image("inputImage"), [paper](CIPixel& p, int x, int y) {
        const float g = float(paper(double(CILuminance(p)), x, y)) * p.a;
        p = CIPixel{g, g, g, p.a};
    });
}

CIImageRef dotScreen(const CIFilterInputs& in)
{
    const Screen s = screenOf(in);
    return greyScreen(in, [s, turn = Turn(s.angle)](double tone, int x, int y) {
        return shade(tone, dotSpot(screenPoint(s, x, y, turn), s.width), s.sharpness);
    });
}

CIImageRef lineScreen(const CIFilterInputs& in)
{
    const Screen s = screenOf(in);
    return greyScreen(in, [s, turn = Turn(s.angle)](double tone, int x, int y) {
        return shade(tone, lineSpot(screenPoint(s, x, y, turn).y, s.width), s.sharpness);
    });
}

// Lines across the turned y axis, crossed by lines across x in the darker half of the tones.
CIImageRef hatchedScreen(const CIFilterInputs& in)
{
    const Screen s = screenOf(in);
    return greyScreen(in, [s, turn = Turn(s.angle)](double tone, int x, int y) {
        const CGPoint v = screenPoint(s, x, y, turn);
        return std::min(shade(tone, lineSpot(v.y, s.width), s.sharpness),
                        shade(2 * tone, lineSpot(v.x, s.width), s.sharpness));
    });
}

// Rings round the centre.
CIImageRef circularScreen(const CIFilterInputs& in)
{
    const Screen s = screenOf(in);
    return greyScreen(in, [s](double tone, int x, int y) {
        const CGPoint v = screenPoint(s, x, y, Turn(0));
        return shade(tone, lineSpot(std::hypot(v.x, v.y), s.width), s.sharpness);
    });
}

// Cyan, magenta, yellow and black separated with grey component replacement and
// under colour removal, each screened with dots at its printing angle, printed on white.
CIImageRef cmykHalftone(const CIFilterInputs& in)
{
    const Screen s = screenOf(in);
    const double gcr = in.number("inputGCR"), ucr = in.number("inputUCR");
    constexpr double degree = pi / 180;
    // Each ink's dots at their turn from the angle: cyan, magenta, yellow, black.
    const std::array<Turn, 4> turns{Turn(s.angle + 15 * degree), Turn(s.angle + 75 * degree), Turn(s.angle),
                                    Turn(s.angle + 45 * degree)};
    // The paper left uncovered by one ink's dots.
    const auto paper = [s](double ink, int x, int y, const Turn& turn) {
        return shade(1 - ink, dotSpot(screenPoint(s, x, y, turn), s.width), s.sharpness);
    };
    return CIPointImage(in.image("inputImage"), [gcr, ucr, paper, turns](CIPixel& p, int x, int y) {
        const CIPixel u = CIUnpremultiply(p);
        const double c = 1 - u.r, m = 1 - u.g, ye = 1 - u.b;
        const double k = gcr * std::min({c, m, ye});
        const double paperK = paper(k, x, y, turns[3]);
        const auto channel = [&](double ink, const Turn& turn) {
            return float(paper(std::max(0.0, ink - ucr * k), x, y, turn) * paperK) * p.a;
        };
        p = CIPixel{channel(c, turns[0]), channel(m, turns[1]), channel(ye, turns[2]), p.a};
    });
}

} // namespace

void CIRegisterHalftoneFilters(CIFilterTable& table)
{
    const CIValueMap screen{
        {"inputCenter", CIVectorValue(150, 150)}, {"inputAngle", 0.0}, {"inputWidth", 6.0}, {"inputSharpness", 0.7}};
    table["CIDotScreen"] = {screen, dotScreen};
    table["CILineScreen"] = {screen, lineScreen};
    table["CIHatchedScreen"] = {screen, hatchedScreen};
    CIValueMap rings = screen;
    rings.erase("inputAngle");
    table["CICircularScreen"] = {rings, circularScreen};
    CIValueMap cmyk = screen;
    cmyk["inputGCR"] = 1.0;
    cmyk["inputUCR"] = 0.5;
    table["CICMYKHalftone"] = {cmyk, cmykHalftone};
}
