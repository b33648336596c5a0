// Lengths at a scale counted in 120ths, as Wayland's fractional scaling counts it: 150 is 1.25,
// 240 is a whole 2. A window's size is in logical units; its buffer holds the output's pixels.
#pragma once

namespace wayland {

// The buffer's length for a logical length: rounded half away from zero, as fractional scaling
// asks of a toplevel (at a whole scale, exactly the product).
int BufferLength(int logical, int scale120);

// The smallest logical length whose buffer holds that many pixels.
int LogicalLength(int pixels, int scale120);

// An output's scale from its mode's pixels across and its logical width, to the nearest 120th;
// 0 when either is unknown.
int OutputScale120(int pixels, int logical);

// The logical units that cover the buffer's pixels [from, to), the buffer being `pixels` long
// and shown `logical` long: damage for a compositor that takes it in surface units only.
struct Span {
    int from, to;
    bool operator==(const Span&) const = default;
};
Span CoveringSpan(int from, int to, int pixels, int logical);

}  // namespace wayland
