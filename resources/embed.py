#!/usr/bin/env python3
"""Writes a C++ source that holds files as named resources: embed.py OUT.cpp NAME=FILE ..."""
import sys


def main():
    out, pairs = sys.argv[1], [arg.split("=", 1) for arg in sys.argv[2:]]
    lines = ['#include "vcl/ws/embedded_resources.h"', "", "#include <map>", "", "namespace {", ""]
    for index, (_, path) in enumerate(pairs):
        data = open(path, "rb").read()
        body = ",".join(str(b) for b in data)
        lines.append(f"const unsigned char kData{index}[] = {{{body}}};")
    lines += ["", "}  // namespace", "", "namespace ws {", "",
              "std::optional<std::string_view> FindEmbeddedResource(const std::string& name) {",
              "    static const std::map<std::string, std::string_view> resources = {"]
    for index, (name, path) in enumerate(pairs):
        lines.append(f'        {{"{name}", {{reinterpret_cast<const char*>(kData{index}), sizeof kData{index}}}}},')
    lines += ["    };", "    auto it = resources.find(name);",
              "    if (it == resources.end()) return std::nullopt;", "    return it->second;", "}", "",
              "}  // namespace ws", ""]
    with open(out, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
