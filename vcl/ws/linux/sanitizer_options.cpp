// What the sanitized Linux executable tells AddressSanitizer and LeakSanitizer, built in so that
// every test session gets it whatever its environment. Each suppression is memory a system
// library keeps or loses on its own account, named by that library's function so that a leak of
// ours that passes through the same library is still reported.
extern "C" {

// The libraries are built without frame pointers: without the slower unwinder a leak's stack
// ends inside them, where neither its origin nor a suppression's name can be seen.
const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

const char* __lsan_default_suppressions() {
    return
        // fontconfig loading its configuration, once for the process: 288 bytes allocated while
        // it parses its XML files are left unreachable (fontconfig 2.14.1), whatever we do.
        "leak:FcInitLoadConfigAndFonts\n";
}
}
