// The accessibility toolkit and the bridge that puts its objects on the accessibility bus, with
// the GLib they run on: opened only when a screen reader may listen (see Accessibility), so a
// program without one loads none of it. Only what the program's accessible objects use.
#pragma once

#include <atk/atk.h>

#include "vcl/ws/linux/system_library.h"

namespace linux_ws {

struct GLibFunctions {
    GMainContext* (*main_context_default)();
    gboolean (*main_context_acquire)(GMainContext*);
    gboolean (*main_context_prepare)(GMainContext*, gint*);
    gint (*main_context_query)(GMainContext*, gint, gint*, GPollFD*, gint);
    gboolean (*main_context_check)(GMainContext*, gint, GPollFD*, gint);
    void (*main_context_dispatch)(GMainContext*);
    guint (*idle_add)(GSourceFunc, gpointer);
    gchar* (*strndup)(const gchar*, gsize);
};

struct GObjectFunctions {
    GType (*type_register_static)(GType, const gchar*, const GTypeInfo*, GTypeFlags);
    void (*type_add_interface_static)(GType, GType, const GInterfaceInfo*);
    GType (*type_from_name)(const gchar*);
    gpointer (*type_class_ref)(GType);
    gpointer (*type_class_peek_parent)(gpointer);
    gpointer (*object_new)(GType, const gchar*, ...);
    gpointer (*object_ref)(gpointer);
    void (*object_unref)(gpointer);
    guint (*signal_lookup)(const gchar*, GType);
    gulong (*signal_add_emission_hook)(guint, GQuark, GSignalEmissionHook, gpointer, GDestroyNotify);
    void (*signal_remove_emission_hook)(guint, gulong);
    void (*signal_emit_by_name)(gpointer, const gchar*, ...);
};

struct AtkFunctions {
    GType (*object_get_type)();
    GType (*util_get_type)();
    GType (*component_get_type)();
    GType (*text_get_type)();
    GType (*action_get_type)();
    GType (*window_get_type)();
    void (*object_set_name)(AtkObject*, const gchar*);
    void (*object_set_role)(AtkObject*, AtkRole);
    void (*object_set_parent)(AtkObject*, AtkObject*);
    void (*object_notify_state_change)(AtkObject*, AtkState, gboolean);
    gboolean (*state_set_add_state)(AtkStateSet*, AtkStateType);
};

// The bridge: puts the objects under the toolkit's root on the accessibility bus; fails when
// there is no bus. Its header is not needed for one function.
struct BridgeFunctions {
    int (*adaptor_init)(int*, char***);
};

void BindGLib(const SystemLibrary& library, GLibFunctions& f);
void BindGObject(const SystemLibrary& library, GObjectFunctions& f);
void BindAtk(const SystemLibrary& library, AtkFunctions& f);
void BindBridge(const SystemLibrary& library, BridgeFunctions& f);

inline const GLibFunctions& GLib() { return Opened<GLibFunctions, BindGLib>("libglib-2.0.so.0"); }
inline const GObjectFunctions& GObj() { return Opened<GObjectFunctions, BindGObject>("libgobject-2.0.so.0"); }
inline const AtkFunctions& Atk() { return Opened<AtkFunctions, BindAtk>("libatk-1.0.so.0"); }
inline const BridgeFunctions& Bridge() {
    return Opened<BridgeFunctions, BindBridge>("libatk-bridge-2.0.so.0");
}

}  // namespace linux_ws
