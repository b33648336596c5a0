// The resources built into the executable by resources/kiken.rc.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win32 {

// An RCDATA resource's bytes where they lie in the mapped image, for as long as the program runs.
std::optional<std::string_view> FindModuleData(const std::string& name);

// An RCDATA resource's bytes, or an icon group rebuilt as the bytes of an .ico file.
std::optional<std::string> LoadModuleResource(const std::string& name);

}  // namespace win32
