/*
 * Gives a drawn window its role on the desktop and puts its pictures on the surface. MapRole makes
 * the role, through libdecor or straight through xdg-shell; the compositor's configure events from
 * either way store a suggested size and state and meet in Configure. Only once that has settled a
 * size does PaintIfDirty plan a picture and Present attach, damage and commit it. UnmapRole takes
 * the role and the picture away, while the surface and its buffers stay for the next MapRole.
 */
#include "vcl/ws/wayland/toplevel.h"

#include "vcl/ws/wayland/decor_library.h"
#include "vcl/ws/wayland/surface_scale.h"

namespace wayland {

// The toplevel's configure only stores a suggestion; the xdg_surface's follows it, ends the
// sequence and acts on what was stored.
const xdg_surface_listener Toplevel::kSurfaceListener = {
    .configure =
        [](void* data, xdg_surface* surface, uint32_t serial) {
            auto* self = static_cast<Toplevel*>(data);
            // The ack has to come before the commit that answers this configure, and Configure may
            // already make that commit.
            xdg_surface_ack_configure(surface, serial);
            self->Configure();
        },
};

const xdg_toplevel_listener Toplevel::kToplevelListener = {
    .configure =
        [](void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array* states) {
            auto* self = static_cast<Toplevel*>(data);
            self->suggested_ = {width, height};
            // The event lists all the states that hold now, so the flag starts afresh each time;
            // fullscreen counts as maximized here.
            self->suggestedMaximized_ = false;
            const auto* begin = static_cast<const uint32_t*>(states->data);
            for (std::size_t i = 0; i < states->size / sizeof(uint32_t); ++i)
                if (begin[i] == XDG_TOPLEVEL_STATE_MAXIMIZED || begin[i] == XDG_TOPLEVEL_STATE_FULLSCREEN)
                    self->suggestedMaximized_ = true;
        },
    .close = [](void* data, xdg_toplevel*) { static_cast<Toplevel*>(data)->events_.OnCloseRequest(); },
    .configure_bounds = [](void*, xdg_toplevel*, int32_t, int32_t) {},
    .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
};

// The frame's configure carries the suggested content size and states; committing a state for
// it acks the configure.
void Toplevel::OnFrameConfigure(libdecor_frame* frame, libdecor_configuration* configuration, void* data) {
    auto* self = static_cast<Toplevel*>(data);
    int width = 0, height = 0;
    // No suggestion becomes 0 by 0, the value by which xdg-shell too leaves the size to the
    // client, so ChooseSize sees one form of it from both ways.
    if (!libdecor_configuration_get_content_size(configuration, frame, &width, &height)) width = height = 0;
    self->suggested_ = {width, height};
    libdecor_window_state states = LIBDECOR_WINDOW_STATE_NONE;
    self->suggestedMaximized_ =
        libdecor_configuration_get_window_state(configuration, &states) &&
        (states & (LIBDECOR_WINDOW_STATE_MAXIMIZED | LIBDECOR_WINDOW_STATE_FULLSCREEN)) != 0;
    self->Configure(configuration);
}

libdecor_frame_interface Toplevel::frameInterface = [] {
    // Zeroed first, so the members not set below are null.
    libdecor_frame_interface interface {};
    interface.configure = OnFrameConfigure;
    interface.close = [](libdecor_frame*, void* data) {
        static_cast<Toplevel*>(data)->events_.OnCloseRequest();
    };
    // The frame's parts are synchronized subsurfaces: they are seen when the surface commits.
    interface.commit = [](libdecor_frame*, void* data) {
        wl_surface_commit(static_cast<Toplevel*>(data)->surface());
    };
    interface.dismiss_popup = [](libdecor_frame*, const char*, void*) {};
    return interface;
}();

void Toplevel::Configure(libdecor_configuration* frameConfiguration) {
    // The flag is set before the call, so the hook is asked once for each mapping. When it returns
    // true, configured_ stays false and PaintIfDirty holds back until the next configure.
    if (!answered_) {
        answered_ = true;
        // A window that asked for more acks the configure that answers it.
        if (OnFirstConfigure(suggestedMaximized_)) return;
    }
    const ws::Size size = ChooseSize(suggested_, suggestedMaximized_);
    if (frameConfiguration != nullptr) {
        // libdecor is told the size chosen, not the one suggested, so that its frame fits the
        // content; the state is only needed for the commit.
        libdecor_state* state = libdecor_state_new(size.width, size.height);
        libdecor_frame_commit(frame_, state, frameConfiguration);
        libdecor_state_free(state);
    }
    // Compared before size_ is overwritten below; the other way round a new size would go
    // unnoticed and the old picture would stay.
    if (!configured_ || size != size_) MarkDirty();
    configured_ = true;
    size_ = size;
    // Every configure wants a commit; a clean window commits its last picture again.
    if (!dirty()) wl_surface_commit(surface());
}

Toplevel::Toplevel(Kind kind, const SharedByWindows& shared, ws::WindowEvents& events)
    : DrawnWindow(kind, shared.windows, events), shared_(shared) {
    surface_.reset(wl_compositor_create_surface(shared.connection.compositor()));
    // At a whole scale the buffer's scale is exact, and mutter 48 at times put a dialog that had a
    // viewport in the output's corner (6 runs of 18, none of 8 without): a viewport only where
    // the scale is fractional.
    if (wp_viewporter* viewporter = shared.connection.viewporter(); viewporter && scale120() % 120 != 0)
        viewport_.reset(wp_viewporter_get_viewport(viewporter, surface()));
}

Toplevel::~Toplevel() {
    // Called by hand, since frame_ is a bare pointer that no member's destructor would release,
    // and while the surface it commits to still exists.
    UnmapRole();
    viewport_.reset();  // before its surface
}

// Opacity is worked into the pixels as they are painted, so a change needs a new picture.
void Toplevel::SetOpacity(std::uint8_t alpha) {
    opacity_ = alpha;
    MarkDirty();
}

// Only gathers: several calls before the next paint end up in one picture. The rectangle is in
// buffer pixels, like the plan's regions.
void Toplevel::Invalidate(const ws::Rect& rect) { damage_.Add(rect); }

// The toplevel of whichever way made the role, or null when there is none; PutIcon and SetModal
// check for that.
xdg_toplevel* Toplevel::role() const {
    return frame_ != nullptr ? libdecor_frame_get_xdg_toplevel(frame_) : toplevel_.get();
}

void Toplevel::SetIcon(const ws::Image& icon) {
    icon_ = icon;
    PutIcon();
}

// Called both when an icon is set and when a role is made, so the two may come in either order:
// the earlier call finds one of them missing and does nothing.
void Toplevel::PutIcon() {
    if (role() != nullptr && icon_.width > 0)
        roleIcon_ = std::make_unique<ToplevelIcon>(shared_.connection, role(), icon_);
}

// Without a role nothing is sent; MapRole sends the caption itself when it makes one.
void Toplevel::PutCaption(const std::string& shown) {
    if (frame_ != nullptr)
        libdecor_frame_set_title(frame_, shown.c_str());
    else if (toplevel_)
        xdg_toplevel_set_title(toplevel_.get(), shown.c_str());
}

void Toplevel::MapRole(bool clientSideDecorations) {
    if (shown()) return;
    // What the last role was told does not hold for the new one: until its own first configure no
    // buffer may be attached, and the first-configure hook is asked again.
    configured_ = false;
    answered_ = false;
    MarkDirty();
    if (clientSideDecorations) {
        // Without libdecor the window falls through to a plain toplevel.
        if (libdecor* decorations = shared_.connection.clientDecorations()) {
            frame_ = libdecor_decorate(decorations, surface(), &frameInterface, this);
            libdecor_frame_set_title(frame_, shownCaption().c_str());
            libdecor_frame_set_app_id(frame_, shared_.appId.c_str());
            PutIcon();
            // Of the actions libdecor allows by default, moving and closing remain. Combining the
            // flags gives an integer, hence the cast.
            libdecor_frame_unset_capabilities(
                frame_, static_cast<libdecor_capabilities>(LIBDECOR_ACTION_RESIZE | LIBDECOR_ACTION_MINIMIZE |
                                                           LIBDECOR_ACTION_FULLSCREEN));
            // Before the frame is mapped, so that what the window asks for its role is in place
            // when the first configure is worked out.
            SetUpRole();
            libdecor_frame_map(frame_);
            return;
        }
    }
    xdgSurface_.reset(xdg_wm_base_get_xdg_surface(shared_.connection.shell(), surface()));
    xdg_surface_add_listener(xdgSurface_.get(), &kSurfaceListener, this);
    toplevel_.reset(xdg_surface_get_toplevel(xdgSurface_.get()));
    xdg_toplevel_add_listener(toplevel_.get(), &kToplevelListener, this);
    xdg_toplevel_set_title(toplevel_.get(), shownCaption().c_str());
    xdg_toplevel_set_app_id(toplevel_.get(), shared_.appId.c_str());
    PutIcon();
    SetUpRole();
    // This first commit carries no buffer: it asks for the first configure, with the title, icon
    // and set-up above already sent.
    wl_surface_commit(surface());
}

void Toplevel::UnmapRole() {
    if (!shown()) return;
    if (frame_ != nullptr) libdecor_frame_unref(frame_);
    frame_ = nullptr;
    // From the outermost object inwards: xdg-shell wants the decoration gone before its toplevel,
    // and the toplevel before its xdg_surface.
    decoration_.reset();
    toplevel_.reset();
    xdgSurface_.reset();
    // Once the toplevel is gone: the dialog's would take its modality away while it is still seen.
    dialog_.reset();
    roleIcon_.reset();
    // An empty attach takes the picture off the surface, which must hold no buffer when MapRole
    // makes the next xdg_surface on it.
    wl_surface_attach(surface(), nullptr, 0, 0);
    wl_surface_commit(surface());
    configured_ = false;
    AwaitPaint();
    // The compositor has no picture any more, so the next plan damages the whole window even at an
    // unchanged size.
    presentedSize_ = {};
}

// Works only on a plain toplevel: with a libdecor frame toplevel_ is null, and the frame is
// libdecor's matter.
void Toplevel::SetDecoration(zxdg_toplevel_decoration_v1_mode mode) {
    zxdg_decoration_manager_v1* manager = shared_.connection.decorationManager();
    if (manager == nullptr || !toplevel_) return;
    decoration_.reset(zxdg_decoration_manager_v1_get_toplevel_decoration(manager, toplevel_.get()));
    zxdg_toplevel_decoration_v1_set_mode(decoration_.get(), mode);
}

// Needs a role, so a call before MapRole has made one returns false, as does a compositor without
// the dialog protocol; the caller can then try another way.
bool Toplevel::SetModal() {
    xdg_wm_dialog_v1* dialogs = shared_.connection.BindDialogs();
    if (dialogs == nullptr || role() == nullptr) return false;
    dialog_.reset(xdg_wm_dialog_v1_get_xdg_dialog(dialogs, role()));
    xdg_dialog_v1_set_modal(dialog_.get());
    return true;
}

// An equal minimum and maximum leave a single size, in logical units. The limits belong to the
// role, so they have to be set again for each new one.
void Toplevel::FixSize(ws::Size size) {
    if (frame_ != nullptr) {
        libdecor_frame_set_min_content_size(frame_, size.width, size.height);
        libdecor_frame_set_max_content_size(frame_, size.width, size.height);
    } else if (toplevel_) {
        xdg_toplevel_set_min_size(toplevel_.get(), size.width, size.height);
        xdg_toplevel_set_max_size(toplevel_.get(), size.width, size.height);
    }
}

// The event counts in logical units, the picture in pixels: at scale 150, 100 becomes 125. The
// place is kept because a button event brings none.
void Toplevel::OnPointerMotion(double x, double y) {
    pointerX_ = x * scale120() / 120;
    pointerY_ = y * scale120() / 120;
}

void Toplevel::PaintIfDirty() {
    // Before the first configure, or with nothing changed, this does nothing; what was invalidated
    // stays gathered for a later call.
    if (!shown() || !configured_ || !dirty() || size_.width <= 0 || size_.height <= 0) return;
    const int scale = scale120();
    PresentInput input{.size = {BufferLength(size_.width, scale), BufferLength(size_.height, scale)},
                       .presentedSize = presentedSize_,
                       .whole = wholeDirty_,
                       .changed = damage_,
                       .buffers = {}};
    // A slot still empty keeps the default state, not made and not held, so the plan may choose
    // it.
    for (std::size_t i = 0; i < buffers_.size(); ++i)
        if (const ShmBuffer* buffer = buffers_[i].get())
            input.buffers[i] = {
                .made = true, .held = buffer->busy(), .size = buffer->size(), .stale = buffer->stale()};
    const PresentPlan plan = PlanPresent(input);
    if (plan.buffer < 0) return;  // painted when the compositor lets one go
    // Cleared only after the return above, or changes made while both buffers are held would be
    // lost. The input has its own copy of the region.
    wholeDirty_ = false;
    damage_.Clear();
    if (plan.damage.empty()) return;
    auto& chosen = buffers_[static_cast<std::size_t>(plan.buffer)];
    // The plan chooses no held buffer, so the one replaced here is not in the compositor's hands.
    if (plan.make) chosen = std::make_unique<ShmBuffer>(shared_.connection.shm(), input.size);
    // After the making, since a new buffer starts out all stale and the plan's region has to
    // replace that.
    for (std::size_t i = 0; i < buffers_.size(); ++i)
        if (buffers_[i]) buffers_[i]->stale() = plan.staleAfter[i];
    Present(*chosen, plan);
}

// Paints, then sets the scale, the buffer and the damage as pending state, which the one commit
// makes current together. A commit in between would show a half-described picture.
void Toplevel::Present(ShmBuffer& buffer, const PresentPlan& plan) {
    PaintClipped(buffer.picture(), plan.repaint, opacity_, shared_.glyphs,
                 [this](PixelCanvas& canvas) { Paint(canvas); });
    // Below its version the buffer's scale is 1, which Scale120 then paints at.
    const bool scales = Has(surface(), WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION);
    // With a viewport its destination gives the size shown, and the buffer's scale stays 1: at
    // scale 150 a window of 100 by 40 has a buffer of 125 by 50, shown at 100 by 40.
    if (viewport_) {
        if (scales) wl_surface_set_buffer_scale(surface(), 1);
        // The destination lasts from commit to commit, so it is sent only when the size has
        // changed.
        if (size_ != viewportSize_) wp_viewport_set_destination(viewport_.get(), size_.width, size_.height);
        viewportSize_ = size_;
    } else if (scales) {
        // The surface takes whole scales only: 240 gives 2.
        wl_surface_set_buffer_scale(surface(), scale120() / 120);
    }
    wl_surface_attach(surface(), buffer.buffer(), 0, 0);
    // The newer request takes the plan's pixels as they are; the older one counts in surface
    // units, so the rectangles are converted.
    if (Has(surface(), WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION)) {
        for (const ws::Rect& rect : plan.damage.Rects())
            wl_surface_damage_buffer(surface(), rect.left, rect.top, rect.width, rect.height);
    } else {
        DamageSurface(plan.damage, buffer.size());
    }
    // From the commit on the compositor may read these pixels, so the next plan has to pass this
    // buffer over until its release.
    buffer.MarkBusy();
    wl_surface_commit(surface());
    NotePainted();
    // The next plan compares its size with this one and damages everything when they differ.
    presentedSize_ = buffer.size();
}

void Toplevel::DamageSurface(const Region& damage, ws::Size pixels) {
    for (const ws::Rect& rect : damage.Rects()) {
        // Rounded outwards so that no changed pixel is left out: with 125 pixels shown as 100,
        // pixels 1 to 4 give units 0 to 4, a length of 4.
        const Span x = CoveringSpan(rect.left, rect.Right(), pixels.width, size_.width),
                   y = CoveringSpan(rect.top, rect.Bottom(), pixels.height, size_.height);
        wl_surface_damage(surface(), x.from, y.from, x.to - x.from, y.to - y.from);
    }
}

}  // namespace wayland
