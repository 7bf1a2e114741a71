// vips's side of bench/compare's effect jobs: the project's operation, with its
// parameters, as one vips pipeline in one process, so that vips is timed as
// its library runs rather than one command and one intermediate file a step.
//
//   build/bench/vips_effect_job blur|sharpen|colour|chain INPUT OUTPUT
//
// The effects work in linear light (scRGB), and each of the chain's steps ends
// in the 8-bit picture, as the project's procedures do. A JPEG output is
// written at quality 75, anything else as its extension says.

#include <vips/vips8>

#include <cmath>
#include <cstdio>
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
// the project's reaches three sigma in floats.
VImage blur(const VImage& in, double sigma = kBlurSigma)
{
    return in.gaussblur(sigma,
                        VImage::option()->set("min_ampl", std::exp(-4.5))->set("precision", VIPS_PRECISION_FLOAT));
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

bool run(const std::string& job, const VImage& upright, VImage& out)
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

bool endsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (VIPS_INIT(argv[0]))
        vips_error_exit(nullptr);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s blur|sharpen|colour|chain INPUT OUTPUT\n", argv[0]);
        return 2;
    }
    const std::string job = argv[1], output = argv[3];
    try {
        const VImage upright = VImage::new_from_file(argv[2], VImage::option()->set("autorotate", true));
        VImage out;
        if (!run(job, upright, out)) {
            std::fprintf(stderr, "unknown job %s\n", job.c_str());
            return 2;
        }
        out.write_to_file((endsWith(output, ".jpg") ? output + "[Q=75]" : output).c_str());
    } catch (const vips::VError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    vips_shutdown();
    return 0;
}
