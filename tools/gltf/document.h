// A glTF 2.0 document being built: its JSON and its one binary buffer, written out as a binary
// .glb or as a .gltf whose buffer is inline (a data URI).
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace gltf_tool {

using Json = nlohmann::ordered_json;

// Buffer view targets: vertex attributes, indices, or none (animation data, images).
constexpr int kVertexData = 34962, kIndexData = 34963, kNoTarget = 0;

class Document {
  public:
    explicit Document(const std::string& generator);

    Json& json() { return json_; }
    // Appends `item` to the top-level array `array` and returns its index.
    int add(const char* array, Json item);
    void useExtension(const char* name);

    // Buffer views over new bytes in the buffer, each starting on a multiple of 4.
    int view(const void* bytes, std::size_t size, int target);
    // Accessors over new views: floats grouped as `type` (SCALAR, VEC2, VEC3, VEC4, MAT4), with
    // their least and greatest components where `bounds`; unsigned bytes; indices as unsigned
    // shorts, or unsigned ints where a vertex lies beyond the shorts' range.
    int floats(const std::vector<float>& values, const char* type, bool bounds, int target);
    int bytes(const std::vector<std::uint8_t>& values, const char* type, int target);
    int indices(const std::vector<std::uint32_t>& values);
    // `count` zero vectors of three floats (a morph target that leaves a primitive alone), all
    // over one view of zeros.
    int zeros(std::size_t count);
    // A PNG image held in the buffer.
    int image(const std::vector<std::uint8_t>& png, const std::string& name);

    std::vector<std::uint8_t> glb() const;
    std::string gltf() const;

  private:
    Json json_;
    std::vector<std::uint8_t> bin_;
    int zeroView_ = -1;
    std::size_t zeroCount_ = 0;
    Json finished(bool inlineBuffer) const;
};

} // namespace gltf_tool
