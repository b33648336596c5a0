# Executables start at wWinMain or wmain. Not CMake's compiler checks, which link a plain
# main(): they would fail.
get_property(in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT in_try_compile)
    string(APPEND CMAKE_CXX_STANDARD_LIBRARIES_INIT " -municode")
endif()
