#include "vcl/ws/text/face_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace text {

namespace {

// FreeType reads a glyph in several small pieces near each other: they come from a few cached
// blocks of the file rather than a system call each.
struct CachedFile {
    static constexpr unsigned long kBlock = 4096;
    static constexpr int kBlocks = 8;
    int fd;
    unsigned long start[kBlocks];
    unsigned long length[kBlocks] = {};
    int next = 0;
    unsigned char data[kBlocks][kBlock];

    unsigned long Read(unsigned long offset, unsigned char* buffer, unsigned long count) {
        if (count > kBlock / 2)
            return static_cast<unsigned long>(
                std::max<ssize_t>(0, pread(fd, buffer, count, static_cast<off_t>(offset))));
        for (int i = 0; i < kBlocks; ++i)
            if (length[i] != 0 && offset >= start[i] && offset + count <= start[i] + length[i])
                return Copy(i, offset, buffer, count);
        const int i = next;
        next = (next + 1) % kBlocks;
        start[i] = offset / kBlock * kBlock;
        length[i] = static_cast<unsigned long>(
            std::max<ssize_t>(0, pread(fd, data[i], kBlock, static_cast<off_t>(start[i]))));
        // A piece that crosses the block's end is read from the next block on.
        if (offset + count > start[i] + length[i]) {
            const unsigned long head = start[i] + length[i] > offset ? start[i] + length[i] - offset : 0;
            std::memcpy(buffer, data[i] + (offset - start[i]), head);
            return head + (head < count && length[i] == kBlock
                               ? Read(offset + head, buffer + head, count - head)
                               : 0);
        }
        return Copy(i, offset, buffer, count);
    }

    unsigned long Copy(int i, unsigned long offset, unsigned char* buffer, unsigned long count) {
        std::memcpy(buffer, data[i] + (offset - start[i]), count);
        return count;
    }
};

unsigned long Read(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    // A seek alone asks for 0 bytes and must report success (0).
    if (count == 0) return offset <= stream->size ? 0 : 1;
    return static_cast<CachedFile*>(stream->descriptor.pointer)->Read(offset, buffer, count);
}

// FreeType closes a stream it was given but leaves freeing it to its owner: here.
void Close(FT_Stream stream) {
    auto* file = static_cast<CachedFile*>(stream->descriptor.pointer);
    close(file->fd);
    delete file;
    delete stream;
}

}  // namespace

FT_Error OpenFaceFile(FT_Library library, const std::string& path, int index, FT_Face* face) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FT_Err_Cannot_Open_Resource;
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        close(fd);
        return FT_Err_Cannot_Open_Resource;
    }
    auto* stream = new FT_StreamRec{};
    stream->size = static_cast<unsigned long>(info.st_size);
    auto* file = new CachedFile;
    file->fd = fd;
    stream->descriptor.pointer = file;
    stream->read = Read;
    stream->close = Close;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    return FT_Open_Face(library, &args, index, face);  // closes the stream on failure
}

}  // namespace text
