/*
 * Sets up one block of memory reached in three ways: by the program through its mapping, by pixman
 * as a picture over that mapping, and by the compositor through a pool on the same descriptor. The
 * descriptor is needed only while the constructor runs; the mapping and the buffer outlast it. The
 * release event clears the mark that MarkBusy sets.
 */
#include "vcl/ws/wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include "vcl/exceptions.h"

namespace wayland {

namespace {

// Closes the descriptor on each way out of the constructor, the throwing ones included.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

const wl_buffer_listener ShmBuffer::kListener = {
    .release = [](void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy_ = false; },
};

ShmBuffer::ShmBuffer(wl_shm* shm, ws::Size size) : size_(size) {
    // Four bytes a pixel and no padding: 100 by 50 pixels give a stride of 400 and 20000 bytes.
    const int stride = size.width * 4;
    bytes_ = static_cast<std::size_t>(stride) * static_cast<std::size_t>(size.height);
    // memfd: memory with a descriptor to pass, never a file on disk.
    const FileDescriptor fd(memfd_create("wl_shm buffer", MFD_CLOEXEC));
    if (fd.get() < 0 || ftruncate(fd.get(), static_cast<off_t>(bytes_)) < 0)
        throw EOutOfResources(AnsiString::FromUtf8("No memory for a window's picture"));
    void* memory = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), 0);
    if (memory == MAP_FAILED) throw EOutOfResources(AnsiString::FromUtf8("No memory for a window's picture"));
    pixels_ = static_cast<std::uint32_t*>(memory);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd.get(), static_cast<int32_t>(bytes_));
    buffer_.reset(
        wl_shm_pool_create_buffer(pool, 0, size.width, size.height, stride, WL_SHM_FORMAT_ARGB8888));
    wl_shm_pool_destroy(pool);  // the buffer keeps the memory
    wl_buffer_add_listener(buffer_.get(), &kListener, this);
    picture_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, size.width, size.height, pixels_, stride);
    if (picture_ == nullptr) {
        // The destructor does not run for an object whose constructor throws, only those of its
        // members, and the mapping is a bare pointer.
        munmap(pixels_, bytes_);
        throw EOutOfResources(AnsiString::FromUtf8("No memory for a window's picture"));
    }
    stale_ = Region::All(size);
}

ShmBuffer::~ShmBuffer() {
    // pixman does not own the pixels, so its picture goes first and the memory is unmapped last.
    pixman_image_unref(picture_);
    buffer_.reset();
    munmap(pixels_, bytes_);
}

}  // namespace wayland
