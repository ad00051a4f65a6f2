// The x87 unit as the host draws: double precision, rounding to nearest.
// (And the SSE unit's rounding, for the fast renderer's needles: to nearest,
// with no flushing of tiny numbers to zero.)
//
// This host is built for the x87 unit, whose precision is a setting of the
// thread: a gauge module sets double precision when it is loaded, while a
// program's own start-up leaves extended precision. A sum or product held in
// a register at extended precision can differ in its last bits from the same
// one at double precision, and a pixel whose colour lies on a rounding edge
// can change with it. Both renderers draw inside a DrawingPrecision, so a
// picture does not depend on what the caller left the unit at (with a module
// loaded it is the setting already in force): every addition, subtraction,
// multiplication and division is then rounded to a double as it is made,
// whichever of them the compiler keeps in registers, and the fast renderer
// can keep partial results in tables and still reach the very same doubles.
// The caller's setting is restored at the end.
#pragma once

#include <cstdint>

namespace host {

class DrawingPrecision {
public:
    DrawingPrecision() {
        __asm__ volatile("fnstcw %0" : "=m"(saved_));
        // Precision control (bits 8-9) 10: 53-bit mantissa; rounding control
        // (bits 10-11) 00: to nearest, even at halves. Exception masks stay.
        const std::uint16_t drawing = static_cast<std::uint16_t>((saved_ & ~0x0F00u) | 0x0200u);
        __asm__ volatile("fldcw %0" : : "m"(drawing));
        // SSE: rounding control (bits 13-14) 00: to nearest; flush to zero
        // (bit 15) and denormals are zero (bit 6) off.
        __asm__ volatile("stmxcsr %0" : "=m"(saved_sse_));
        const std::uint32_t sse = saved_sse_ & ~0xE040u;
        __asm__ volatile("ldmxcsr %0" : : "m"(sse));
    }
    ~DrawingPrecision() {
        __asm__ volatile("ldmxcsr %0" : : "m"(saved_sse_));
        __asm__ volatile("fldcw %0" : : "m"(saved_));
    }
    DrawingPrecision(const DrawingPrecision&) = delete;
    DrawingPrecision& operator=(const DrawingPrecision&) = delete;

private:
    std::uint16_t saved_ = 0;
    std::uint32_t saved_sse_ = 0;
};

// The whole number nearest to x (even at halves), by the x87's own rounding
// under a DrawingPrecision. x must lie well within the range of an int.
inline int nearest_int(double x) {
    int result;
    __asm__("fistpl %0" : "=m"(result) : "t"(x) : "st");
    return result;
}

// The largest whole number not above x: the same as std::floor for every x
// well within the range of an int, without switching the rounding mode.
inline int floor_int(double x) {
    const int nearest = nearest_int(x);
    return nearest > x ? nearest - 1 : nearest;
}

// The smallest whole number not below x, likewise.
inline int ceil_int(double x) { return -floor_int(-x); }

}  // namespace host
