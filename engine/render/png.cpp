/*
 * Encodes a picture as a PNG in memory, then hands the finished bytes to WriteFileAtomically, so a
 * failed encode never reaches the path.
 */
#include "engine/io/files.h"
#include "engine/render/render_device.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <string>

namespace engine {

bool WritePng(const std::string& path, const Image& image) {
    // The encoder reads height rows of width * 4 bytes, so the buffer must hold exactly that many.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        return false;
    std::string bytes;
    auto sink = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(sink, &bytes, image.width, image.height, 4, image.rgba.data(), image.width * 4))
        return false;
    return WriteFileAtomically(path, bytes);
}

}  // namespace engine
