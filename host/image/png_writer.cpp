#include "png_writer.h"

// The library's own source is compiled here, once, without our warnings.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "host_error.h"

namespace host {

void write_png(const Canvas& canvas, const std::string& path) {
    if (canvas.empty()) throw HostError(path + ": nothing has been drawn to write");
    if (!stbi_write_png(path.c_str(), canvas.width(), canvas.height(), 3, canvas.data(), canvas.width() * 3))
        throw HostError(path + ": cannot write the PNG file");
}

}  // namespace host
