// Resources built into the executable as data, where the system has no resource section of
// its own to keep them in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ws {

std::optional<std::string_view> FindEmbeddedResource(const std::string& name);

}  // namespace ws
