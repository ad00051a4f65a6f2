#include "png_writer.h"

// The library's own source is compiled here, once, without our warnings.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "file_writer.h"
#include "host_error.h"

namespace host {

std::string png_bytes(const Canvas& canvas) {
    if (canvas.empty()) throw HostError("nothing has been drawn to write");
    std::string bytes;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &bytes, canvas.width(), canvas.height(), 3, canvas.data(), canvas.width() * 3))
        throw HostError("the picture could not be encoded as PNG");
    return bytes;
}

void write_png(const Canvas& canvas, const std::string& path) {
    if (canvas.empty()) throw HostError(path + ": nothing has been drawn to write");
    write_file(path, png_bytes(canvas));
}

std::string zlib_bytes(const void* data, std::size_t size) {
    // For no bytes the library writes a stream without a single block, which
    // no reader takes (a browser's DecompressionStream fails on it): no bytes
    // are one empty stored block and the checksum of nothing.
    if (size == 0) return std::string("\x78\x01\x01\x00\x00\xff\xff\x00\x00\x00\x01", 11);
    if (size > 0x7fffffff) throw HostError("too much to compress at once");
    int length = 0;
    unsigned char* compressed = stbi_zlib_compress(static_cast<unsigned char*>(const_cast<void*>(data)),
                                                   static_cast<int>(size), &length, stbi_write_png_compression_level);
    if (!compressed) throw HostError("the bytes could not be compressed");
    std::string bytes(reinterpret_cast<const char*>(compressed), static_cast<std::size_t>(length));
    STBIW_FREE(compressed);
    return bytes;
}

}  // namespace host
