/*
 * Renders a text field's box with Windows GDI onto a DIB surface and copies its pixels into a
 * Canvas, with a font whose height is searched so the field's longest text fits. draw_text_box
 * makes a fresh surface and font on each call. text_field_box keeps finished boxes by their
 * text_box_key, and one BoxPainter per style (the key without its text), so a new text reuses a
 * surface and font already made and selected. Both caches are function-static and live for the
 * process.
 */
#include "text_drawing.h"

#include <windows.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "dib_surface.h"
#include "host_error.h"
#include "meanings.h"

namespace host {

namespace {

class Font {
public:
    Font(const gauge::TextField& field, int em_height) {
        char face[LF_FACESIZE] = {};
        // At most LF_FACESIZE - 1 bytes are copied, so the face stays terminated even when the
        // record's array holds no NUL.
        std::memcpy(face, field.font_face, std::min(sizeof face - 1, sizeof field.font_face));
        // A negative height asks GDI for that em (character) height rather than a cell height.
        font_ = CreateFontA(-em_height, 0, 0, 0, static_cast<int>(field.font_weight), FALSE, FALSE, FALSE,
                            static_cast<DWORD>(field.font_charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
        if (!font_) throw HostError(std::string("text drawing: cannot create font \"") + face + "\"");
    }
    ~Font() { DeleteObject(font_); }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    HFONT handle() const { return font_; }

private:
    HFONT font_ = nullptr;
};

// Measures max_length zeros at this em height with a font made and freed for this one call,
// restoring the DC's previous font afterwards.
int text_width(HDC dc, const gauge::TextField& field, int em_height, int characters) {
    Font font(field, em_height);
    HGDIOBJ previous = SelectObject(dc, font.handle());
    const std::string sample(characters, '0');
    SIZE size{};
    GetTextExtentPoint32A(dc, sample.c_str(), characters, &size);
    SelectObject(dc, previous);
    return size.cx;
}

int font_height(HDC dc, const gauge::TextField& field, int zoom) {
    // Starts one pixel in from top and bottom and shrinks a pixel at a time until the sample fits
    // the width less a pixel each side. E.g. a 40 x 12 box at zoom 2 starts at 20 with 76 pixels
    // of room.
    int height = (field.box_height - 2) * zoom;
    const int room = (field.box_width - 2) * zoom;
    const int characters = static_cast<int>(field.max_length);
    if (characters > 0)
        while (height > zoom * 4 && text_width(dc, field, height, characters) > room) --height;
    return std::max(height, 1);
}

}  // namespace

int text_field_font_height(const gauge::TextField& field, int zoom) {
    // Only the surface's device context is needed for measuring, so 1 x 1 is enough.
    DibSurface surface(1, 1, "text drawing");
    return font_height(surface.dc(), field, zoom);
}

void text_box_key(const gauge::TextField& field, const char* text, int zoom, std::string& key) {
    // box_width and box_height are copied as one run of bytes, as are font_weight through
    // max_length below, so those fields must lie next to each other in the record.
    key.assign(reinterpret_cast<const char*>(&field.box_width), sizeof field.box_width + sizeof field.box_height);
    key.append(reinterpret_cast<const char*>(field.colors), sizeof field.colors);
    key.append(field.font_face, sizeof field.font_face);
    key.append(reinterpret_cast<const char*>(&field.font_weight),
               sizeof field.font_weight + sizeof field.font_charset + sizeof field.text_format + sizeof field.max_length);
    key.append(reinterpret_cast<const char*>(&zoom), sizeof zoom);
    // The text goes last, so the key without its final strlen(text) bytes is the style alone, as
    // text_field_box uses it.
    key.append(text);
}

namespace {

// The surface's pixels as a canvas.
Canvas canvas_of(const DibSurface& surface, int width, int height) {
    Canvas drawn(width, height);
    for (int y = 0; y < height; ++y) {
        Rgb* row = drawn.row(y);
        for (int x = 0; x < width; ++x) row[x] = surface.at(x, y);
    }
    return drawn;
}

// Draws `text` in a box on `surface`, whose font is selected.
void draw_on(DibSurface& surface, const gauge::TextField& field, const char* text, int width, int height) {
    // The box colour fills the surface, and transparent background mode keeps DrawTextA from
    // painting a background behind the glyphs.
    surface.fill(field.colors[1]);
    SetBkMode(surface.dc(), TRANSPARENT);
    SetTextColor(surface.dc(), field.colors[0]);
    RECT box{0, 0, width, height};
    DrawTextA(surface.dc(), text, -1, &box, field.text_format);
    // GDI must finish drawing before the surface's pixels are read directly.
    GdiFlush();
}

// Draws the boxes of one style of field: its drawing surface and its font,
// worked out and made once, kept selected for every text drawn after.
class BoxPainter {
public:
    // Members are built in declaration order, so surface_ exists before the font height is
    // measured on its DC.
    BoxPainter(const gauge::TextField& field, int zoom)
        : width_(field.box_width * zoom),
          height_(field.box_height * zoom),
          surface_(width_, height_, "text drawing"),
          font_(field, font_height(surface_.dc(), field, zoom)) {
        previous_font_ = SelectObject(surface_.dc(), font_.handle());
    }
    // Runs before the members are destroyed, so font_ is no longer selected when it is deleted.
    ~BoxPainter() { SelectObject(surface_.dc(), previous_font_); }
    BoxPainter(const BoxPainter&) = delete;
    BoxPainter& operator=(const BoxPainter&) = delete;

    Canvas draw(const gauge::TextField& field, const char* text) {
        draw_on(surface_, field, text, width_, height_);
        return canvas_of(surface_, width_, height_);
    }

private:
    int width_;
    int height_;
    DibSurface surface_;
    Font font_;
    HGDIOBJ previous_font_ = nullptr;
};

}  // namespace

Canvas draw_text_box(const gauge::TextField& field, const char* text, int zoom) {
    const int width = field.box_width * zoom;
    const int height = field.box_height * zoom;
    DibSurface surface(width, height, "text drawing");
    Font font(field, font_height(surface.dc(), field, zoom));
    HGDIOBJ previous = SelectObject(surface.dc(), font.handle());
    draw_on(surface, field, text, width, height);
    SelectObject(surface.dc(), previous);
    return canvas_of(surface, width, height);
}

// Readouts keep their text for many frames: boxes already drawn are kept,
// keyed by everything that goes into drawing them. A box handed out stays
// valid for as long as its holder keeps it, even once the cache lets it go.
// A box not drawn before is drawn by its style's painter.
std::shared_ptr<const Canvas> text_field_box(const gauge::TextField& field, const char* text, int zoom) {
    // A box without width or height gets null, and no painter is made.
    if (field.box_width <= 0 || field.box_height <= 0) return nullptr;
    static std::map<std::string, std::shared_ptr<const Canvas>> drawn_boxes;
    static std::map<std::string, std::unique_ptr<BoxPainter>> painters;
    std::string key;
    text_box_key(field, text, zoom, key);
    const std::size_t style_length = key.size() - std::strlen(text);
    auto found = drawn_boxes.find(key);
    // Hits hand out the shared box; a caller keeps it even after the cache is cleared.
    if (found != drawn_boxes.end()) return found->second;
    // Full caches are emptied wholesale rather than trimmed; the painters are then rebuilt as
    // styles recur.
    if (drawn_boxes.size() >= 1024) drawn_boxes.clear();
    if (painters.size() >= 64) painters.clear();
    auto& painter = painters[key.substr(0, style_length)];
    // A painter is made from the first field of its style; later fields with the same style share
    // it.
    if (!painter) painter = std::make_unique<BoxPainter>(field, zoom);
    auto box = std::make_shared<const Canvas>(painter->draw(field, text));
    return drawn_boxes.emplace(std::move(key), std::move(box)).first->second;
}

}  // namespace host
