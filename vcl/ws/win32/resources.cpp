/*
 * Looks up resources of the running executable by name and type. Find returns a view into the
 * mapped image, which FindModuleData passes on uncopied, while LoadModuleResource returns an owned
 * string. For an icon group, IcoFile finds each image by its id and joins them into one file.
 */
#include "vcl/ws/win32/resources.h"

#include <cstdint>

#include "vcl/ws/win32/win32_api.h"

namespace win32 {

namespace {

std::optional<std::string_view> Find(const wchar_t* name, const wchar_t* type) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC info = FindResourceW(module, name, type);
    if (info == nullptr) return std::nullopt;
    HGLOBAL loaded = ::LoadResource(module, info);  // part of the mapped image: nothing to free
    const void* data = loaded == nullptr ? nullptr : LockResource(loaded);
    if (data == nullptr) return std::nullopt;
    return std::string_view(static_cast<const char*>(data), SizeofResource(module, info));
}

// Does no bounds check: the caller makes sure that at + size lies within bytes. Bytes 34 12 (hex)
// read as 0x1234.
std::uint32_t ReadLe(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

void AppendLe(std::string& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// An icon group holds a 6-byte header and 14-byte entries naming RT_ICON resources by id; the
// .ico file has the same header, 16-byte entries with file offsets, then the images.
std::optional<std::string> IcoFile(std::string_view group) {
    constexpr std::size_t kHeader = 6, kGroupEntry = 14, kFileEntry = 16;
    if (group.size() < kHeader) return std::nullopt;
    const std::size_t count = ReadLe(group, 4, 2);
    // Checked before the loop, so that each entry read there lies inside the group.
    if (group.size() < kHeader + count * kGroupEntry) return std::nullopt;
    std::string header(group.substr(0, kHeader)), images;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view entry = group.substr(kHeader + i * kGroupEntry, kGroupEntry);
        const auto id = static_cast<WORD>(ReadLe(entry, 12, 2));
        const std::optional<std::string_view> image = Find(MAKEINTRESOURCEW(id), RT_ICON);
        if (!image) return std::nullopt;
        // These 8 bytes are the same in both formats; the size comes from the resource found, and
        // a file offset replaces the id.
        header += entry.substr(0, 8);
        AppendLe(header, static_cast<std::uint32_t>(image->size()), 4);
        // Taken before this image is appended: with two images, the first of 100 bytes, the
        // offsets are 6 + 32 = 38 and 138.
        AppendLe(header, static_cast<std::uint32_t>(kHeader + count * kFileEntry + images.size()), 4);
        images += *image;
    }
    return header + images;
}

}  // namespace

std::optional<std::string_view> FindModuleData(const std::string& name) {
    const std::wstring wide(name.begin(), name.end());  // resource names are ASCII
    return Find(wide.c_str(), RT_RCDATA);
}

std::optional<std::string> LoadModuleResource(const std::string& name) {
    // Raw data wins over an icon group of the same name.
    if (auto data = FindModuleData(name)) return std::string(*data);
    const std::wstring wide(name.begin(), name.end());
    if (auto group = Find(wide.c_str(), RT_GROUP_ICON)) return IcoFile(*group);
    return std::nullopt;
}

}  // namespace win32
