/*
 * Encodes a picture as PNG in memory, then hands the finished bytes to WriteFileAtomically, so a
 * failed encoding never touches the path.
 */
#include "engine/io/files.h"
#include "engine/render/render_device.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <string>

namespace engine {
namespace {

bool Fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

}  // namespace

bool WritePng(const std::string& path, const Image& image, std::string* why) {
    // Four bytes per pixel are required, so a WhiteAlpha8 picture is refused here.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        return Fail(why, "the frame is empty");
    std::string bytes;
    // The lambda captures nothing so that it converts to stb's C callback; the string travels as
    // the context pointer.
    auto sink = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(sink, &bytes, image.width, image.height, 4, image.rgba.data(), image.width * 4))
        return Fail(why, "the picture could not be encoded");
    return WriteFileAtomically(path, bytes, why);
}

}  // namespace engine
