/*
 * Fills the tables of function pointers through which the accessibility code calls GLib, GObject,
 * ATK and the bridge. The header's accessors pass each function here to Opened, together with the
 * file name of the library it belongs to.
 */
#include "vcl/ws/linux/atk_library.h"

namespace linux_ws {

// The compiler cannot compare a symbol's name with its pointer's type, so a new entry needs the
// exact C signature in the header.
void BindGLib(const SystemLibrary& library, GLibFunctions& f) {
    library.Bind(f.main_context_default, "g_main_context_default");
    library.Bind(f.main_context_acquire, "g_main_context_acquire");
    library.Bind(f.main_context_prepare, "g_main_context_prepare");
    library.Bind(f.main_context_query, "g_main_context_query");
    library.Bind(f.main_context_check, "g_main_context_check");
    library.Bind(f.main_context_dispatch, "g_main_context_dispatch");
    library.Bind(f.idle_add, "g_idle_add");
    library.Bind(f.strndup, "g_strndup");
}

// A table of its own, because the g_type, g_object and g_signal functions are in libgobject, not
// libglib.
void BindGObject(const SystemLibrary& library, GObjectFunctions& f) {
    library.Bind(f.type_register_static, "g_type_register_static");
    library.Bind(f.type_add_interface_static, "g_type_add_interface_static");
    library.Bind(f.type_from_name, "g_type_from_name");
    library.Bind(f.type_class_ref, "g_type_class_ref");
    library.Bind(f.type_class_peek_parent, "g_type_class_peek_parent");
    library.Bind(f.object_new, "g_object_new");
    library.Bind(f.object_ref, "g_object_ref");
    library.Bind(f.object_unref, "g_object_unref");
    library.Bind(f.signal_lookup, "g_signal_lookup");
    library.Bind(f.signal_add_emission_hook, "g_signal_add_emission_hook");
    library.Bind(f.signal_remove_emission_hook, "g_signal_remove_emission_hook");
    library.Bind(f.signal_emit_by_name, "g_signal_emit_by_name");
}

// The get_type functions are bound too, since ATK's type macros call them directly and would need
// the library at link time.
void BindAtk(const SystemLibrary& library, AtkFunctions& f) {
    library.Bind(f.object_get_type, "atk_object_get_type");
    library.Bind(f.util_get_type, "atk_util_get_type");
    library.Bind(f.component_get_type, "atk_component_get_type");
    library.Bind(f.text_get_type, "atk_text_get_type");
    library.Bind(f.action_get_type, "atk_action_get_type");
    library.Bind(f.window_get_type, "atk_window_get_type");
    library.Bind(f.object_set_name, "atk_object_set_name");
    library.Bind(f.object_set_role, "atk_object_set_role");
    library.Bind(f.object_set_parent, "atk_object_set_parent");
    library.Bind(f.object_notify_state_change, "atk_object_notify_state_change");
    library.Bind(f.state_set_add_state, "atk_state_set_add_state");
}

// The one entry point needed, which starts the bridge.
void BindBridge(const SystemLibrary& library, BridgeFunctions& f) {
    library.Bind(f.adaptor_init, "atk_bridge_adaptor_init");
}

}  // namespace linux_ws
