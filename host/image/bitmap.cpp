/*
 * Decodes 8-bit palette bitmaps into Rgb pixels, either from a packed buffer or from a loaded
 * module's bitmap resource. load_resource finds, loads and locks the resource, then hands it to
 * decode_dib with a label naming the module path and id for every error.
 */
#include "bitmap.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "file_system.h"
#include "host_error.h"

namespace host {

Bitmap Bitmap::decode_dib(const std::uint8_t* data, std::size_t size, const char* what) {
    BITMAPINFOHEADER info;
    if (size < sizeof info) throw HostError(std::string(what) + ": too short for a bitmap header");
    std::memcpy(&info, data, sizeof info);
    // Only uncompressed, single-plane 8-bit images pass; a header longer than BITMAPINFOHEADER is
    // allowed, since the colour table is found after biSize bytes.
    if (info.biSize < sizeof info || info.biBitCount != 8 || info.biCompression != BI_RGB ||
        info.biPlanes != 1 || info.biWidth <= 0 || info.biHeight == 0)
        throw HostError(std::string(what) + ": not an uncompressed 8-bit palette bitmap");

    const int width = info.biWidth;
    const bool bottom_up = info.biHeight > 0;
    // A positive height means rows stored bottom-up, a negative one top-down.
    const int height = bottom_up ? info.biHeight : -info.biHeight;
    const std::size_t colours = info.biClrUsed ? info.biClrUsed : 256;
    // Rows are padded to a multiple of 4 bytes: width 5 gives a stride of 8.
    const std::size_t stride = (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
    const std::size_t palette_offset = info.biSize;
    const std::size_t pixel_offset = palette_offset + colours * 4;
    // Sizes are checked before any pixel is read, so a short buffer is never read past its end.
    if (colours > 256 || size < pixel_offset + stride * height)
        throw HostError(std::string(what) + ": bitmap data is truncated");

    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = data + pixel_offset + stride * (bottom_up ? height - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            const std::size_t index = row[x];
            // A pixel index beyond biClrUsed entries is rejected rather than read from outside the
            // table.
            if (index >= colours) throw HostError(std::string(what) + ": pixel outside the colour table");
            const std::uint8_t* quad = data + palette_offset + index * 4;  // blue, green, red, 0
            bitmap.set(x, y, {quad[2], quad[1], quad[0]});
        }
    }
    return bitmap;
}

Bitmap Bitmap::load_resource(void* module_handle, int id) {
    auto module = static_cast<HMODULE>(module_handle);
    std::wstring module_path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(module, module_path.data(), static_cast<DWORD>(module_path.size()));
    // A path that does not fit makes GetModuleFileNameW return the buffer size, and a failure
    // returns 0; both leave the path empty, labelled "module".
    module_path.resize(length < module_path.size() ? length : 0);
    const std::string what =
        (module_path.empty() ? "module" : shown_path(module_path)) + ", bitmap " + std::to_string(id);

    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    if (!resource) throw HostError(what + ": no such bitmap resource");
    HGLOBAL loaded = LoadResource(module, resource);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) throw HostError(what + ": cannot load the resource");
    return decode_dib(static_cast<const std::uint8_t*>(data), SizeofResource(module, resource),
                      what.c_str());
}

}  // namespace host
