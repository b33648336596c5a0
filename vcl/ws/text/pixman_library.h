// pixman, the Wayland backend's painter, opened the first time a picture or glyph cache is
// made: a program on X11 never loads it. Include this in place of <pixman.h>; the pixman_*
// calls after it go through the library opened here.
#pragma once

#include <pixman.h>

namespace text {

// Entries leave out the pixman_ prefix, so that F can build both the field (image_unref_) and the
// symbol (pixman_image_unref) from one name. A new function needs an entry here and a matching
// define at the end of the file; without the define its calls would name the library's symbol
// directly and need it at link time.
#define WS_PIXMAN_FUNCTIONS(F)  \
    F(composite_glyphs_no_mask) \
    F(glyph_cache_create)       \
    F(glyph_cache_destroy)      \
    F(glyph_cache_freeze)       \
    F(glyph_cache_insert)       \
    F(glyph_cache_lookup)       \
    F(glyph_cache_thaw)         \
    F(image_composite32)        \
    F(image_create_bits)        \
    F(image_create_solid_fill)  \
    F(image_fill_boxes)         \
    F(image_get_height)         \
    F(image_get_width)          \
    F(image_set_clip_region32)  \
    F(image_unref)              \
    F(region32_clear)           \
    F(region32_extents)         \
    F(region32_fini)            \
    F(region32_init)            \
    F(region32_init_rect)       \
    F(region32_intersect)       \
    F(region32_not_empty)       \
    F(region32_rectangles)      \
    F(region32_union)           \
    F(region32_union_rect)

// One pointer per entry, typed from pixman's own declaration, so the signatures follow <pixman.h>.
// decltype does not evaluate its operand, so naming the functions leaves the linker no reference
// to them.
struct PixmanLibrary {
#define WS_PIXMAN_FIELD(name) decltype(&::pixman_##name) name##_;
    WS_PIXMAN_FUNCTIONS(WS_PIXMAN_FIELD)
#undef WS_PIXMAN_FIELD
};

// The library, opened on the first call; throws std::runtime_error when it cannot be.
const PixmanLibrary& Pixman();

}  // namespace text

// The defines must stay below the struct: ::pixman_##name is scanned for macros again once pasted,
// and would no longer name pixman's declaration. pixman_image_unref(image) becomes
// text::Pixman().image_unref_(image), so whichever call comes first opens the library, and throws
// if that fails.
#define pixman_composite_glyphs_no_mask text::Pixman().composite_glyphs_no_mask_
#define pixman_glyph_cache_create text::Pixman().glyph_cache_create_
#define pixman_glyph_cache_destroy text::Pixman().glyph_cache_destroy_
#define pixman_glyph_cache_freeze text::Pixman().glyph_cache_freeze_
#define pixman_glyph_cache_insert text::Pixman().glyph_cache_insert_
#define pixman_glyph_cache_lookup text::Pixman().glyph_cache_lookup_
#define pixman_glyph_cache_thaw text::Pixman().glyph_cache_thaw_
#define pixman_image_composite32 text::Pixman().image_composite32_
#define pixman_image_create_bits text::Pixman().image_create_bits_
#define pixman_image_create_solid_fill text::Pixman().image_create_solid_fill_
#define pixman_image_fill_boxes text::Pixman().image_fill_boxes_
#define pixman_image_get_height text::Pixman().image_get_height_
#define pixman_image_get_width text::Pixman().image_get_width_
#define pixman_image_set_clip_region32 text::Pixman().image_set_clip_region32_
#define pixman_image_unref text::Pixman().image_unref_
// Region functions are redirected too, so setting up a region can open the library before there is
// a picture.
#define pixman_region32_clear text::Pixman().region32_clear_
#define pixman_region32_extents text::Pixman().region32_extents_
#define pixman_region32_fini text::Pixman().region32_fini_
#define pixman_region32_init text::Pixman().region32_init_
#define pixman_region32_init_rect text::Pixman().region32_init_rect_
#define pixman_region32_intersect text::Pixman().region32_intersect_
#define pixman_region32_not_empty text::Pixman().region32_not_empty_
#define pixman_region32_rectangles text::Pixman().region32_rectangles_
#define pixman_region32_union text::Pixman().region32_union_
#define pixman_region32_union_rect text::Pixman().region32_union_rect_
