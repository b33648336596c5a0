// The executable is built against the build machine's glibc but runs on glibc 2.31 and newer.
// The link binds each glibc function to the newest version the build machine has; every
// reference it would bind to a version newer than 2.31 is redirected here (-Wl,--wrap in
// app/CMakeLists.txt) and bound to the version 2.31 knows, or served here where 2.31 has no such
// function. tests/linkage/check fails the build's tests when a new one appears.
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <cerrno>
#include <cstdint>

// Declares `old_<name>`, bound to <name> of glibc's first x86-64 version.
#define FIRST_VERSION(name) __asm__(".symver old_" #name "," #name "@GLIBC_2.2.5")

extern "C" {

// The program's start. glibc 2.34's start-up runs the executable's constructors itself; an older
// one runs those the start files hand it, and this executable's (2.34's) hand it none, so they
// are handed over here. glibc 2.34 and newer run what they are handed in place of their own.
using MainFunction = int(int, char**, char**);
using Constructor = void(int, char**, char**);
int old___libc_start_main(MainFunction* main, int argc, char** argv, Constructor* init, void (*fini)(),
                          void (*rtld_fini)(), void* stack_end);
FIRST_VERSION(__libc_start_main);
extern Constructor* __preinit_array_start[] __attribute__((visibility("hidden")));
extern Constructor* __preinit_array_end[] __attribute__((visibility("hidden")));
extern Constructor* __init_array_start[] __attribute__((visibility("hidden")));
extern Constructor* __init_array_end[] __attribute__((visibility("hidden")));
void _init();

static void run_constructors(int argc, char** argv, char** envp) {
    for (Constructor** c = __preinit_array_start; c != __preinit_array_end; ++c) (*c)(argc, argv, envp);
    _init();
    for (Constructor** c = __init_array_start; c != __init_array_end; ++c) (*c)(argc, argv, envp);
}

int __wrap___libc_start_main(MainFunction* main, int argc, char** argv, Constructor*, void (*fini)(),
                             void (*rtld_fini)(), void* stack_end) {
    return old___libc_start_main(main, argc, argv, run_constructors, fini, rtld_fini, stack_end);
}

// Before 2.34 these are libdl's, which the executable names among its libraries for them.
void* old_dlopen(const char*, int);
void* old_dlsym(void*, const char*);
char* old_dlerror();
int old_dladdr(const void*, Dl_info*);
FIRST_VERSION(dlopen);
FIRST_VERSION(dlsym);
FIRST_VERSION(dlerror);
FIRST_VERSION(dladdr);
void* __wrap_dlopen(const char* file, int mode) { return old_dlopen(file, mode); }
void* __wrap_dlsym(void* handle, const char* name) { return old_dlsym(handle, name); }
char* __wrap_dlerror() { return old_dlerror(); }
int __wrap_dladdr(const void* address, Dl_info* info) { return old_dladdr(address, info); }

// 2.35's hypot differs from the first only in how it reports a range error.
double old_hypot(double, double);
FIRST_VERSION(hypot);
double __wrap_hypot(double x, double y) { return old_hypot(x, y); }

// Before 2.33 stat is __xstat with the structure's version (1 on x86-64).
int old___xstat(int, const char*, struct stat*);
FIRST_VERSION(__xstat);
int __wrap_stat(const char* path, struct stat* info) { return old___xstat(1, path, info); }

// Built against glibc 2.38 or newer, strtoul is C23's, which reads a 0b prefix too; before,
// there is only the first. The C++ runtime reads its tunables with it, in base 10: the same.
unsigned long old_strtoul(const char*, char**, int);
FIRST_VERSION(strtoul);
unsigned long __wrap___isoc23_strtoul(const char* text, char** end, int base) {
    return old_strtoul(text, end, base);
}

// The C++ runtime's and the unwinder's threads: before 2.34 they are libpthread's, which a
// program without threads does not load, so the unwinder finds them absent and runs its
// one-time set-up itself, as it does when this returns an error.
int old_pthread_once(pthread_once_t*, void (*)()) __attribute__((weak));
int old___pthread_key_create(pthread_key_t*, void (*)(void*)) __attribute__((weak));
FIRST_VERSION(pthread_once);
FIRST_VERSION(__pthread_key_create);
int __wrap_pthread_once(pthread_once_t* once, void (*routine)()) {
    return old_pthread_once ? old_pthread_once(once, routine) : ENOSYS;
}
int __wrap___pthread_key_create(pthread_key_t* key, void (*destructor)(void*)) {
    return old___pthread_key_create ? old___pthread_key_create(key, destructor) : ENOSYS;
}

// 2.32's flag that lets the C++ runtime skip atomic operations while there is one thread: absent
// before, so they are always taken, as on those systems.
char __wrap___libc_single_threaded = 0;

// std::random_device's source (2.36).
uint32_t __wrap_arc4random() {
    uint32_t value = 0;
    while (getrandom(&value, sizeof value, 0) != sizeof value) {
    }
    return value;
}

// How the unwinder finds an address's unwind tables (2.35), when an exception is thrown: the
// loaded object whose segments hold the address and its PT_GNU_EH_FRAME.
int __wrap__dl_find_object(void* address, dl_find_object* result) {
    struct Search {
        uintptr_t address;
        dl_find_object* result;
        bool found;
    } search{reinterpret_cast<uintptr_t>(address), result, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            Search& search = *static_cast<Search*>(data);
            uintptr_t start = UINTPTR_MAX, end = 0;
            void* eh_frame = nullptr;
            bool holds = false;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
                if (segment.p_type == PT_LOAD) {
                    holds = holds || (search.address >= begin && search.address - begin < segment.p_memsz);
                    start = begin < start ? begin : start;
                    end = begin + segment.p_memsz > end ? begin + segment.p_memsz : end;
                } else if (segment.p_type == PT_GNU_EH_FRAME) {
                    eh_frame = reinterpret_cast<void*>(begin);
                }
            }
            if (!holds) return 0;
            *search.result = dl_find_object{};
            search.result->dlfo_map_start = reinterpret_cast<void*>(start);
            search.result->dlfo_map_end = reinterpret_cast<void*>(end);
            search.result->dlfo_eh_frame = eh_frame;
            search.found = true;
            return 1;
        },
        &search);
    return search.found ? 0 : -1;
}
}
