#include "vcl/ws/text/face_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace text {

namespace {

unsigned long Read(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    // A seek alone asks for 0 bytes and must report success (0).
    if (count == 0) return offset <= stream->size ? 0 : 1;
    const ssize_t n =
        pread(static_cast<int>(stream->descriptor.value), buffer, count, static_cast<off_t>(offset));
    return n < 0 ? 0 : static_cast<unsigned long>(n);
}

// FreeType closes a stream it was given but leaves freeing it to its owner: here.
void Close(FT_Stream stream) {
    close(static_cast<int>(stream->descriptor.value));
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
    stream->descriptor.value = fd;
    stream->read = Read;
    stream->close = Close;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    return FT_Open_Face(library, &args, index, face);  // closes the stream on failure
}

}  // namespace text
