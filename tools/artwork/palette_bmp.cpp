/*
 * Turns an RGB image into a 256-entry indexed image and then into the bytes of an 8-bit BMP file.
 * reduce_to_palette gives black and the exact colours their own entries and counts every other
 * colour into a histogram. Those other colours are either kept as they are or passed to
 * median_cut, which shrinks them to the free entries. Each pixel is then mapped through a key
 * lookup that caches the nearest-colour search for each distinct colour. encode_bmp writes the
 * headers, the colour table and the rows bottom-up, each padded to four bytes, and write_bmp
 * chains the two and writes the file.
 */
#include "palette_bmp.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>

namespace {

// Packs a colour into 24 bits as red, green, blue from high to low so it can be a map key; (1, 2,
// 3) gives 0x010203, and reduce_to_palette unpacks it with the same shifts.
std::uint32_t key(Colour c) { return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b; }

struct Shade {
    Colour colour;
    // Number of pixels with this colour; it weights both the split point and the group means.
    std::uint64_t count;
};

// One box of median cut: a run [begin, end) of the shade list.
struct Box {
    std::size_t begin;
    std::size_t end;
};

// Axis 0 is red, 1 is green, and any other value is blue.
int channel(Colour c, int axis) { return axis == 0 ? c.r : axis == 1 ? c.g : c.b; }

// Widest channel range of a box and the channel it lies on.
std::pair<int, int> widest_axis(const std::vector<Shade>& shades, Box box) {
    int best_axis = 0;
    // Starting below every possible range lets the first axis always win once, and the strict
    // comparison makes ties keep the earlier axis, so red beats green beats blue.
    int best_range = -1;
    for (int axis = 0; axis < 3; ++axis) {
        int lo = 255, hi = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            lo = std::min(lo, channel(shades[i].colour, axis));
            hi = std::max(hi, channel(shades[i].colour, axis));
        }
        if (hi - lo > best_range) {
            best_range = hi - lo;
            best_axis = axis;
        }
    }
    return {best_axis, best_range};
}

// Splits the shades into at most `boxes` groups by median cut (weighted by
// pixel count) and returns each group's weighted mean colour.
std::vector<Colour> median_cut(std::vector<Shade>& shades, std::size_t boxes) {
    // One box holds every shade at first, and each pass splits one box in two, so the list grows
    // by one until it reaches `boxes` or no box can be split.
    std::vector<Box> list{{0, shades.size()}};
    while (list.size() < boxes) {
        // Split the box whose widest channel range, weighted by its pixel
        // count, is largest: big, spread-out groups get more entries.
        std::size_t pick = list.size();
        double pick_score = 0;
        int pick_axis = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            // A box of a single shade cannot be split.
            if (list[i].end - list[i].begin < 2) continue;
            auto [axis, range] = widest_axis(shades, list[i]);
            std::uint64_t weight = 0;
            for (std::size_t s = list[i].begin; s < list[i].end; ++s) weight += shades[s].count;
            double score = static_cast<double>(range) * static_cast<double>(weight);
            if (range > 0 && score > pick_score) {
                pick = i;
                pick_score = score;
                pick_axis = axis;
            }
        }
        // No box had two shades differing on any channel, so fewer than `boxes` groups are
        // returned.
        if (pick == list.size()) break;
        Box box = list[pick];
        // Boxes are disjoint index runs of the same vector, so sorting only the picked run leaves
        // every other box intact.
        std::stable_sort(shades.begin() + box.begin, shades.begin() + box.end,
                         [&](const Shade& a, const Shade& b) {
                             return channel(a.colour, pick_axis) < channel(b.colour, pick_axis);
                         });
        std::uint64_t total = 0;
        for (std::size_t s = box.begin; s < box.end; ++s) total += shades[s].count;
        std::uint64_t running = 0;
        // The loop stops at the first prefix holding at least half the pixels, and it never goes
        // past end - 1, so both halves stay non-empty. With counts 1, 1, 5 (total 7) the cut lands
        // at index 2, but with counts 5, 1, 1 it lands at index 1.
        std::size_t cut = box.begin + 1;
        for (std::size_t s = box.begin; s < box.end - 1; ++s) {
            running += shades[s].count;
            cut = s + 1;
            if (2 * running >= total) break;
        }
        list[pick] = {box.begin, cut};
        list.push_back({cut, box.end});
    }
    std::vector<Colour> means;
    for (Box box : list) {
        double r = 0, g = 0, b = 0, n = 0;
        for (std::size_t s = box.begin; s < box.end; ++s) {
            double w = static_cast<double>(shades[s].count);
            r += shades[s].colour.r * w;
            g += shades[s].colour.g * w;
            b += shades[s].colour.b * w;
            n += w;
        }
        // Adding 0.5 before the cast rounds to nearest. n is never zero, because each box holds at
        // least one shade and each histogram count is at least 1.
        means.push_back(Colour{static_cast<std::uint8_t>(r / n + 0.5), static_cast<std::uint8_t>(g / n + 0.5),
                            static_cast<std::uint8_t>(b / n + 0.5)});
    }
    return means;
}

// Squared distance is enough for comparing; its largest value, 3 * 255 * 255 = 195075, fits in an
// int.
int distance2(Colour a, Colour b) {
    int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

// Little-endian, low byte first, as every BMP header field is stored.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

IndexedImage reduce_to_palette(const Image& image, const std::vector<Colour>& exact) {
    // Black goes in first so it always gets index 0, and repeats in `exact`, including black, are
    // dropped so each colour takes one entry.
    std::vector<Colour> fixed{kBlack};
    for (Colour c : exact)
        if (std::find(fixed.begin(), fixed.end(), c) == fixed.end()) fixed.push_back(c);
    if (fixed.size() > 256) throw std::runtime_error("more than 256 exact colours");

    std::map<std::uint32_t, std::uint64_t> histogram;
    // The std::map keeps keys sorted, so the shades come out in key order and the same image
    // always yields the same palette.
    for (Colour c : image.pixels()) ++histogram[key(c)];

    std::vector<Shade> shades;
    for (auto [k, count] : histogram) {
        Colour c{static_cast<std::uint8_t>(k >> 16), static_cast<std::uint8_t>(k >> 8), static_cast<std::uint8_t>(k)};
        // Fixed colours are left out here, so they never take up a shared entry.
        if (std::find(fixed.begin(), fixed.end(), c) == fixed.end()) shades.push_back({c, count});
    }

    std::size_t room = 256 - fixed.size();
    std::vector<Colour> shared;
    // When everything fits, each in-between colour gets its own entry and later finds itself at
    // distance 0.
    if (shades.size() <= room) {
        for (const Shade& s : shades) shared.push_back(s.colour);
    } else {
        shared = median_cut(shades, room);
    }

    IndexedImage out;
    out.width = image.width();
    out.height = image.height();
    std::map<std::uint32_t, std::uint8_t> lookup;
    std::size_t next = 0;
    for (Colour c : fixed) {
        lookup[key(c)] = static_cast<std::uint8_t>(next);
        out.palette[next++] = c;
    }
    // The nearest-colour search starts at this index, so it only ever picks a shared entry and
    // never black or an exact colour.
    std::size_t first_shared = next;
    for (Colour c : shared) out.palette[next++] = c;

    out.indices.reserve(image.pixels().size());
    for (Colour c : image.pixels()) {
        auto hit = lookup.find(key(c));
        if (hit == lookup.end()) {
            std::size_t best = first_shared;
            for (std::size_t i = first_shared; i < next; ++i)
                if (distance2(c, out.palette[i]) < distance2(c, out.palette[best])) best = i;
            // Caching the choice means each distinct colour is searched once. The strict
            // comparison above makes ties go to the lowest index.
            hit = lookup.emplace(key(c), static_cast<std::uint8_t>(best)).first;
        }
        out.indices.push_back(hit->second);
    }
    return out;
}

std::vector<std::uint8_t> encode_bmp(const IndexedImage& image) {
    // Rows are padded to a multiple of 4 bytes, so a width of 5 gives a stride of 8.
    const std::uint32_t stride = (static_cast<std::uint32_t>(image.width) + 3u) & ~3u;
    const std::uint32_t pixel_bytes = stride * static_cast<std::uint32_t>(image.height);
    // The pixels start after the 14-byte file header, the 40-byte info header and 256 four-byte
    // table entries, which is 1078 bytes.
    const std::uint32_t offset = 14 + 40 + 256 * 4;

    std::vector<std::uint8_t> out;
    out.reserve(offset + pixel_bytes);
    // BITMAPFILEHEADER
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + pixel_bytes);  // bfSize
    put16(out, 0);                     // bfReserved1
    put16(out, 0);                     // bfReserved2
    put32(out, offset);                // bfOffBits
    // BITMAPINFOHEADER
    put32(out, 40);                                       // biSize
    put32(out, static_cast<std::uint32_t>(image.width));  // biWidth
    put32(out, static_cast<std::uint32_t>(image.height)); // biHeight > 0: bottom-up
    put16(out, 1);                                        // biPlanes
    put16(out, 8);                                        // biBitCount
    put32(out, 0);                                        // biCompression = BI_RGB
    put32(out, pixel_bytes);                              // biSizeImage
    put32(out, 2835);                                     // biXPelsPerMeter (72 dpi)
    put32(out, 2835);                                     // biYPelsPerMeter
    put32(out, 256);                                      // biClrUsed
    put32(out, 0);                                        // biClrImportant: all
    // Colour table: RGBQUAD is blue, green, red, reserved.
    for (Colour c : image.palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    // A positive height means the file stores the bottom row first, while `indices` is top-down,
    // so rows are read from last to first.
    for (int y = image.height - 1; y >= 0; --y) {
        const std::uint8_t* row = image.indices.data() + static_cast<std::size_t>(y) * image.width;
        out.insert(out.end(), row, row + image.width);
        for (std::uint32_t pad = image.width; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

void write_bmp(const std::string& path, const Image& image, const std::vector<Colour>& exact) {
    const std::vector<std::uint8_t> bytes = encode_bmp(reduce_to_palette(image, exact));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) throw std::runtime_error("cannot open " + path + " for writing");
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}
