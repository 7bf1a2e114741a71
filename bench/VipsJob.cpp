// vips's side of bench/compare's resize and effect jobs, each as one vips
// pipeline in one process through its library, as a vips user would write it,
// so that vips is timed as its library runs rather than one command and one
// intermediate file a step.
//
//   build/bench/vips_job resize|thumbnail INPUT OUTPUT LEFT TOP WIDTH HEIGHT TO_WIDTH TO_HEIGHT
//   build/bench/vips_job blur|sharpen|colour|chain INPUT OUTPUT
//
//   resize     the crop (LEFT, TOP, WIDTH, HEIGHT of the upright picture) made
//              TO_WIDTH x TO_HEIGHT by vips_resize with its default kernel
//              (a box shrink, then Lanczos-3)
//   thumbnail  the whole picture made as small as the crop is, shrinking on
//              load, then cut to the crop: the fastest way vips has there,
//              which differs only at the border (the filter takes in what
//              lies around the crop)
//
// The effects work in linear light (scRGB), and each of the chain's steps ends
// in the 8-bit picture, as the project's procedures do. Inputs are read
// sequentially; a JPEG output is written at quality 75, anything else as its
// extension says.

#include <vips/vips8>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

using vips::VImage;

namespace {

// The project's effect parameters.
constexpr double kBrightness = 0.1, kContrast = 1.75;
constexpr double kBlurSigma = 10;
constexpr double kUnsharpRadius = 2.5, kUnsharpIntensity = 5;
constexpr double kVignetteStart = 0.3, kVignetteWidth = 0.5; // of the diagonal

VImage colour(const VImage& in) { return in.linear(kContrast, 0.5 - 0.5 * kContrast + kBrightness); }

// vips would cut its Gaussian at a fifth of its peak and round its weights;
// the project's reaches three sigma, sampled in floats up to sigma 8 and
// approximated by box passes beyond.
constexpr double kWidestSampled = 8;

VImage blur(const VImage& in, double sigma = kBlurSigma)
{
    const VipsPrecision precision = sigma > kWidestSampled ? VIPS_PRECISION_APPROXIMATE : VIPS_PRECISION_FLOAT;
    return in.gaussblur(sigma, VImage::option()->set("min_ampl", std::exp(-4.5))->set("precision", precision));
}

VImage unsharp(const VImage& in) { return in + (in - blur(in, kUnsharpRadius)) * kUnsharpIntensity; }

VImage inLinearLight(const VImage& in, const std::function<VImage(const VImage&)>& step)
{
    return step(in.colourspace(VIPS_INTERPRETATION_scRGB)).colourspace(VIPS_INTERPRETATION_sRGB);
}

// The picture times a ramp from white at the start's distance from the centre
// to black at start + width, in levels.
VImage vignette(const VImage& in)
{
    const double width = in.width(), height = in.height();
    const double diagonal = std::hypot(width, height);
    const double start = diagonal * kVignetteStart, ramp = diagonal * kVignetteWidth;
    VImage d = VImage::xyz(in.width(), in.height()).linear({1, 1}, {0.5 - width / 2, 0.5 - height / 2});
    // The mean of dx² and dy² is half the squared distance.
    VImage distance = (d * d).bandmean().pow(0.5);
    VImage levels =
        distance.linear(-std::sqrt(2.0) / ramp, 1 + start / ramp).linear(255, 0, VImage::option()->set("uchar", true));
    return (in * levels).linear(1 / 255.0, 0, VImage::option()->set("uchar", true));
}

bool runEffect(const std::string& job, const VImage& upright, VImage& out)
{
    if (job == "blur")
        out = inLinearLight(upright, [](const VImage& a) { return blur(a); });
    else if (job == "sharpen")
        out = inLinearLight(upright, unsharp);
    else if (job == "colour")
        out = inLinearLight(upright, colour);
    else if (job == "chain")
        out = vignette(inLinearLight(
            inLinearLight(inLinearLight(upright, colour), [](const VImage& a) { return blur(a); }), unsharp));
    else
        return false;
    return true;
}

vips::VOption* sequential() { return VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL); }

// The crop, made to.width x to.height; by thumbnail, the whole picture at the
// same scale, cut to the crop.
VImage resized(const std::string& job, const char* input, const VipsRect& crop, const VipsRect& to)
{
    const double sx = double(to.width) / crop.width, sy = double(to.height) / crop.height;
    if (job == "resize") {
        const VImage upright = VImage::new_from_file(input, sequential()->set("autorotate", true));
        return upright.crop(crop.left, crop.top, crop.width, crop.height)
            .resize(sx, VImage::option()->set("vscale", sy));
    }
    const VImage header = VImage::new_from_file(input, VImage::option()->set("autorotate", true));
    const int width = int(std::lround(header.width() * sx)), height = int(std::lround(header.height() * sy));
    const VImage whole =
        VImage::thumbnail(input, width, VImage::option()->set("height", height)->set("size", VIPS_SIZE_FORCE));
    const int left = std::min(int(std::lround(crop.left * sx)), whole.width() - to.width);
    const int top = std::min(int(std::lround(crop.top * sy)), whole.height() - to.height);
    return whole.crop(left, top, to.width, to.height);
}

bool endsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

int usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s resize|thumbnail INPUT OUTPUT LEFT TOP WIDTH HEIGHT TO_WIDTH TO_HEIGHT\n"
                 "       %s blur|sharpen|colour|chain INPUT OUTPUT\n",
                 program, program);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (VIPS_INIT(argv[0]))
        vips_error_exit(nullptr);
    if (argc < 4)
        return usage(argv[0]);
    const std::string job = argv[1], output = argv[3];
    const bool sizing = job == "resize" || job == "thumbnail";
    if (argc != (sizing ? 10 : 4))
        return usage(argv[0]);
    try {
        VImage out;
        if (sizing) {
            const VipsRect crop{std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7])};
            out = resized(job, argv[2], crop, VipsRect{0, 0, std::atoi(argv[8]), std::atoi(argv[9])});
        } else if (!runEffect(job, VImage::new_from_file(argv[2], sequential()->set("autorotate", true)), out)) {
            return usage(argv[0]);
        }
        out.write_to_file((endsWith(output, ".jpg") ? output + "[Q=75]" : output).c_str());
    } catch (const vips::VError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    vips_shutdown();
    return 0;
}
