/*
 * Takes the first buffer the compositor does not hold, works out the damage, and derives from both
 * what to repaint and how far each buffer lags afterwards. It changes nothing outside the returned
 * plan, so the caller has to carry it out.
 */
#include "vcl/ws/wayland/present_plan.h"

namespace wayland {

PresentPlan PlanPresent(const PresentInput& input) {
    PresentPlan plan;
    for (std::size_t i = 0; i < input.buffers.size(); ++i) plan.staleAfter[i] = input.buffers[i].stale;
    for (std::size_t i = 0; i < input.buffers.size() && plan.buffer < 0; ++i)
        if (!input.buffers[i].held) plan.buffer = static_cast<int>(i);
    if (plan.buffer < 0) return plan;
    const BufferState& chosen = input.buffers[static_cast<std::size_t>(plan.buffer)];
    plan.make = !chosen.made || chosen.size != input.size;
    const Region all = Region::All(input.size);
    // The compositor keeps nothing of a picture of another size.
    if (input.whole || input.size != input.presentedSize) {
        plan.damage = all;
    } else {
        plan.damage = input.changed;
        plan.damage.Intersect(all);
    }
    // Nothing to show: the stale regions go back as they came.
    if (plan.damage.empty()) return plan;
    // If the chosen buffer lags by A and B changes now, A and B are painted into it, only B is
    // damage, and the other buffer's stale region grows by B.
    plan.repaint = plan.make ? all : chosen.stale;
    plan.repaint.Add(plan.damage);
    plan.repaint.Intersect(all);
    for (std::size_t i = 0; i < input.buffers.size(); ++i) {
        if (static_cast<int>(i) == plan.buffer)
            plan.staleAfter[i].Clear();
        else
            plan.staleAfter[i].Add(plan.damage);
    }
    return plan;
}

}  // namespace wayland
