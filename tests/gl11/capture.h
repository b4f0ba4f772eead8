// A Backend that keeps what the GL 1.1 layer hands over, in order, for the layer's unit tests.
#pragma once
#include "backend.h"

#include <string>
#include <vector>

namespace gl11_test {

struct Event {
    std::string what; // "clear", "draw", "image", "sampling", "flush"
    std::vector<gl11::DrawVertex> vertices;
    std::vector<gl11::Batch> batches;
    unsigned name = 0;
    std::vector<unsigned> values; // clear: colour, depth; image: width, height; sampling: 4 enums
    std::vector<unsigned char> rgba;
};

class Capture : public gl11::Backend {
  public:
    std::vector<Event> events;
    int maxSize = 64;

    void clear(bool colour, bool depth) override {
        events.push_back({"clear", {}, {}, 0, {colour, depth}, {}});
    }
    void draw(const std::vector<gl11::DrawVertex>& v, const std::vector<gl11::Batch>& b) override {
        events.push_back({"draw", v, b, 0, {}, {}});
    }
    void image(unsigned name, int w, int h, const unsigned char* rgba) override {
        events.push_back({"image",
                          {},
                          {},
                          name,
                          {unsigned(w), unsigned(h)},
                          std::vector<unsigned char>(rgba, rgba + 4 * w * h)});
    }
    void sampling(unsigned name, unsigned minF, unsigned magF, unsigned s, unsigned t) override {
        events.push_back({"sampling", {}, {}, name, {minF, magF, s, t}, {}});
    }
    void flush() override { events.push_back({"flush", {}, {}, 0, {}, {}}); }
    int maxTextureSize() override { return maxSize; }

    std::string sequence() const {
        std::string s;
        for (const Event& e : events)
            s += (s.empty() ? "" : " ") + e.what;
        return s;
    }
};

} // namespace gl11_test
