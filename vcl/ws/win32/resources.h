// The resources built into the executable by resources/kiken.rc.
#pragma once

#include <optional>
#include <string>

namespace win32 {

// An RCDATA resource's bytes, or an icon group rebuilt as the bytes of an .ico file.
std::optional<std::string> LoadModuleResource(const std::string& name);

}  // namespace win32
