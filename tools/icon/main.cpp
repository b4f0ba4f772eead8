// kendo_icon: cuts a square out of a program's picture and writes it at each icon size, as the
// freedesktop icon theme lays its files out: OUTDIR/NxN/apps/NAME.png.
#include "whole_file.h"
#include "xdrive.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads one PNG, turns the fractions given into a square of pixels and resamples that square to
// each size by averaging areas. Arguments are checked before the picture is read, so wrong usage
// ends with status 2 and nothing touched, while a failure to read or write ends with 1. covers
// works out the weights along one axis, and cut uses the same ones for rows and columns, since
// both the source and the output are square.
const char* usage =
    "usage: kendo_icon IN.png X Y SIDE OUTDIR NAME SIZE...\n"
    "  cuts a square out of IN.png and writes it as OUTDIR/SIZExSIZE/apps/NAME.png for each\n"
    "  SIZE; X, Y and SIDE are fractions of the picture (from 0 to 1): X the left edge's of its\n"
    "  width, Y the top edge's and SIDE the square's of its height, each to the nearest pixel\n";

// The source pixels, with their weights, that one output cell covers along one axis: each cell
// is the mean of the area it covers.
struct Cover {
    int first = 0;
    std::vector<double> weights;
};

// Dividing by step makes a cell's weights sum to 1. With side 5 and size 2 the step is 2.5: cell 0
// starts at pixel 0 with weights 0.4, 0.4, 0.2 and cell 1 at pixel 2 with 0.2, 0.4, 0.4, so pixel
// 2 is shared. Where size exceeds side, a cell lies within one pixel or straddles two.
std::vector<Cover> covers(int side, int size) {
    const double step = double(side) / size;
    std::vector<Cover> out(size);
    for (int i = 0; i < size; ++i) {
        const double lo = i * step, hi = (i + 1) * step;
        out[i].first = int(std::floor(lo));
        // The test against side matters for the last cell, whose hi may round to just above side
        // and would otherwise take in a pixel outside the square.
        for (int k = out[i].first; k < hi && k < side; ++k)
            out[i].weights.push_back((std::min(hi, k + 1.0) - std::max(lo, double(k))) / step);
    }
    return out;
}

// The square must lie inside the picture, which main checks before calling. Rows form the outer
// loop because pixels are appended from the top row down, three bytes each.
xdrive::Image cut(const xdrive::Image& in, int x0, int y0, int side, int size) {
    const std::vector<Cover> across = covers(side, size);
    xdrive::Image out;
    out.width = out.height = size;
    out.pixels.reserve(3ul * size * size);
    for (const Cover& row : across)
        for (const Cover& col : across) {
            double sum[3] = {0, 0, 0};
            for (std::size_t j = 0; j < row.weights.size(); ++j)
                for (std::size_t i = 0; i < col.weights.size(); ++i) {
                    const xdrive::Rgb p = in.at(x0 + col.first + int(i), y0 + row.first + int(j));
                    const double w = row.weights[j] * col.weights[i];
                    sum[0] += w * p.r;
                    sum[1] += w * p.g;
                    sum[2] += w * p.b;
                }
            // The weights sum to 1 only up to rounding, so the mean is capped before it becomes a
            // byte.
            for (double v : sum)
                out.pixels.push_back(static_cast<unsigned char>(std::lround(std::min(v, 255.0))));
        }
    return out;
}

// std::stoi stops at the first character it can't use, so the count it read is compared with the
// length: "64px" reads 2 of 4 and is refused. Empty or overflowing text throws and is refused too.
bool whole(const std::string& text, int& value) {
    std::size_t used = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == text.size() && value >= 0;
}

// Works as whole does; "nan" parses but fails both comparisons.
bool fraction(const std::string& text, double& value) {
    std::size_t used = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == text.size() && value >= 0 && value <= 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::fputs(usage, stdout);
        if (files::flushStdout()) return 0;
        std::fprintf(stderr, "kendo_icon: %s\n", files::cannotWrite("the usage", errno).c_str());
        return 1;
    }
    double fx = 0, fy = 0, fside = 0;
    std::vector<int> sizes;
    // The count is tested first so that no missing argument is read; 8 means at least one SIZE.
    bool ok = argc >= 8 && fraction(argv[2], fx) && fraction(argv[3], fy) &&
              fraction(argv[4], fside) && fside > 0;
    for (int i = 7; ok && i < argc; ++i) {
        int size = 0;
        ok = whole(argv[i], size) && size > 0;
        sizes.push_back(size);
    }
    if (!ok) {
        std::fputs(usage, stderr);
        return 2;
    }
    xdrive::Image in;
    int x = 0, y = 0, side = 0;
    try {
        in = xdrive::Image::loadPng(argv[1]);
        // Only x scales with the width. In an 800x600 picture, 0.25 0.1 0.5 gives x 200, y 60 and
        // side 300.
        x = static_cast<int>(std::lround(fx * in.width));
        y = static_cast<int>(std::lround(fy * in.height));
        side = static_cast<int>(std::lround(fside * in.height));
        // A tiny SIDE can round to 0, which leaves nothing to average. Rounding can also push the
        // square over the edge: at height 5, Y and SIDE of 0.5 both become 3, and 6 is too many.
        if (side == 0 || x + side > in.width || y + side > in.height)
            throw xdrive::Error("the square does not fit in the " + std::to_string(in.width) + "x" +
                                std::to_string(in.height) + " picture");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kendo_icon: %s: %s\n", argv[1], e.what());
        return 1;
    }
    // Each file whole or not at all (savePng), its folders made first; the folders it made are
    // taken away again where a file could not be written.
    std::vector<fs::path> made;
    try {
        for (int size : sizes) {
            const std::string n = std::to_string(size);
            const fs::path dir = fs::path(argv[5]) / (n + "x" + n) / "apps";
            const fs::path file = dir / (std::string(argv[6]) + ".png");
            std::error_code error;
            // Notes the missing folders from the deepest up, before they are made, so that a
            // half-finished creation is covered too. A relative path ends in an empty parent,
            // which stops the walk.
            for (fs::path d = dir; !d.empty() && !fs::exists(d, error); d = d.parent_path())
                made.push_back(d);
            fs::create_directories(dir, error);
            if (error) throw xdrive::Error(files::cannotWrite(file.string(), error.value()));
            cut(in, x, y, side, size).savePng(file.string());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kendo_icon: %s\n", e.what());
        std::error_code ignored;
        // fs::remove refuses a folder with something in it, so those holding icons of earlier
        // sizes stay. Within one size the deepest comes first, leaving its parent empty in turn.
        for (const fs::path& d : made)
            fs::remove(d, ignored);
        return 1;
    }
    return 0;
}
