// The glTF document's buffer, accessors and its two written forms.
#include "document.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace gltf_tool {

namespace {

// Gathers all binary data in one growing byte buffer, while JSON entries that point into it by
// index and offset are built beside it. Vertex data, indices and images pass through view, which
// appends the bytes, and then add, which records the accessor or image and returns the index that
// other entries refer to. The code here only appends, so indices and offsets already handed out
// stay valid as the asset grows. The buffer's own JSON entry is made at writing time, on a copy,
// once the final length is known.
constexpr int kFloat = 5126;
constexpr int kUnsignedByte = 5121, kUnsignedShort = 5123, kUnsignedInt = 5125;

int components(const std::string& type) {
    if (type == "SCALAR") return 1;
    if (type == "VEC2") return 2;
    if (type == "VEC3") return 3;
    if (type == "VEC4") return 4;
    if (type == "MAT4") return 16;
    throw std::logic_error("unknown accessor type " + type);
}

// Three bytes become four digits of six bits each, and = stands in for digits with no input behind
// them. The single byte 77 gives n = 77 << 16, so the digits are 19 and 16 and the result is TQ==.
std::string base64(const std::vector<std::uint8_t>& in) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < in.size(); i += 3) {
        const std::uint32_t n = in[i] << 16 | (i + 1 < in.size() ? in[i + 1] << 8 : 0) |
                                (i + 2 < in.size() ? in[i + 2] : 0);
        out += digits[n >> 18 & 63];
        out += digits[n >> 12 & 63];
        out += i + 1 < in.size() ? digits[n >> 6 & 63] : '=';
        out += i + 2 < in.size() ? digits[n & 63] : '=';
    }
    return out;
}

// Least significant byte first, as GLB requires, whatever the host's own byte order.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

} // namespace

Document::Document(const std::string& generator) {
    json_["asset"] = {{"version", "2.0"}, {"generator", generator}};
}

// A key not yet in the JSON starts as null, and push_back turns it into an array, so the first
// item needs no set-up.
int Document::add(const char* array, Json item) {
    Json& a = json_[array];
    a.push_back(std::move(item));
    return static_cast<int>(a.size()) - 1;
}

void Document::useExtension(const char* name) {
    Json& used = json_["extensionsUsed"];
    if (std::find(used.begin(), used.end(), name) == used.end()) used.push_back(name);
}

int Document::view(const void* bytes, std::size_t size, int target) {
    const std::size_t offset = bin_.size();
    const auto* b = static_cast<const std::uint8_t*>(bytes);
    bin_.insert(bin_.end(), b, b + size);
    // Pads with zeros so that the next view starts on a multiple of 4. Five bytes at offset 0 fill
    // the buffer to 8, while byteLength below stays 5.
    bin_.resize((bin_.size() + 3) / 4 * 4, 0);
    Json v = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}};
    if (target) v["target"] = target;
    return add("bufferViews", v);
}

int Document::floats(const std::vector<float>& values, const char* type, bool bounds, int target) {
    const int n = components(type);
    if (values.empty() || values.size() % n != 0) throw std::logic_error("ragged accessor");
    Json a = {{"bufferView", view(values.data(), values.size() * sizeof(float), target)},
              {"componentType", kFloat},
              {"count", values.size() / n},
              {"type", type}};
    if (bounds) {
        std::vector<float> lo(values.begin(), values.begin() + n), hi = lo;
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Bounds are kept per component: in a VEC3 accessor, value 4 is the second vector's y
            // and is compared in slot 1.
            lo[i % n] = std::min(lo[i % n], values[i]);
            hi[i % n] = std::max(hi[i % n], values[i]);
        }
        a["min"] = lo;
        a["max"] = hi;
    }
    return add("accessors", a);
}

int Document::bytes(const std::vector<std::uint8_t>& values, const char* type, int target) {
    const int n = components(type);
    if (values.empty() || values.size() % n != 0) throw std::logic_error("ragged accessor");
    return add("accessors", {{"bufferView", view(values.data(), values.size(), target)},
                             {"componentType", kUnsignedByte},
                             {"count", values.size() / n},
                             {"type", type}});
}

int Document::indices(const std::vector<std::uint32_t>& values) {
    // The width depends on the largest index, not on how many there are: 70000 indices into 500
    // vertices still fit in shorts.
    if (*std::max_element(values.begin(), values.end()) <= 0xffff) {
        const std::vector<std::uint16_t> shorts(values.begin(), values.end());
        return add("accessors", {{"bufferView", view(shorts.data(), shorts.size() * 2, kIndexData)},
                                 {"componentType", kUnsignedShort},
                                 {"count", values.size()},
                                 {"type", "SCALAR"}});
    }
    return add("accessors", {{"bufferView", view(values.data(), values.size() * 4, kIndexData)},
                             {"componentType", kUnsignedInt},
                             {"count", values.size()},
                             {"type", "SCALAR"}});
}

int Document::zeros(std::size_t count) {
    // One view large enough for every such accessor: they are made once the largest is known.
    if (zeroView_ < 0 || count > zeroCount_) {
        zeroCount_ = std::max(count, zeroCount_);
        const std::vector<float> none(3 * zeroCount_, 0);
        zeroView_ = view(none.data(), none.size() * sizeof(float), kVertexData);
        // Vertex data that several accessors read needs its stride said.
        json_["bufferViews"][zeroView_]["byteStride"] = 3 * sizeof(float);
    }
    return add("accessors", {{"bufferView", zeroView_},
                             {"componentType", kFloat},
                             {"count", count},
                             {"type", "VEC3"},
                             {"min", {0, 0, 0}},
                             {"max", {0, 0, 0}}});
}

int Document::image(const std::vector<std::uint8_t>& png, const std::string& name) {
    return add("images", {{"name", name},
                          {"bufferView", view(png.data(), png.size(), kNoTarget)},
                          {"mimeType", "image/png"}});
}

Json Document::finished(bool inlineBuffer) const {
    Json out = json_;
    // With no data the buffers key is left out, since glTF does not allow a buffer of length 0.
    if (bin_.empty()) return out;
    Json buffer = {{"byteLength", bin_.size()}};
    // Without a uri, the first buffer of a .glb refers to the file's binary chunk.
    if (inlineBuffer) buffer["uri"] = "data:application/octet-stream;base64," + base64(bin_);
    out["buffers"] = Json::array({buffer});
    return out;
}

std::vector<std::uint8_t> Document::glb() const {
    std::string text = finished(false).dump();
    // GLB chunks must end on a multiple of 4, and the JSON chunk is padded with spaces so it still
    // parses. The binary data was already padded by view.
    text.resize((text.size() + 3) / 4 * 4, ' ');
    std::vector<std::uint8_t> out;
    // The file header takes 12 bytes and each chunk header 8: with 100 bytes of text and 40 of
    // data, 12 + 8 + 100 + 8 + 40 = 168.
    const std::size_t length = 12 + 8 + text.size() + (bin_.empty() ? 0 : 8 + bin_.size());
    put32(out, 0x46546C67); // "glTF"
    put32(out, 2);
    put32(out, static_cast<std::uint32_t>(length));
    put32(out, static_cast<std::uint32_t>(text.size()));
    put32(out, 0x4E4F534A); // "JSON"
    out.insert(out.end(), text.begin(), text.end());
    if (!bin_.empty()) {
        put32(out, static_cast<std::uint32_t>(bin_.size()));
        put32(out, 0x004E4942); // "BIN"
        out.insert(out.end(), bin_.begin(), bin_.end());
    }
    return out;
}

std::string Document::gltf() const {
    return finished(true).dump(1) + "\n";
}

} // namespace gltf_tool
