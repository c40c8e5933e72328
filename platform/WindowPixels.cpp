#include "platform/WindowPixels.h"

#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/shm.h>

#include <QImage>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/XcbConnection.h"

namespace platform {

namespace {

// Whether the server takes the window's pixels in the layout of a 32-bit RGB QImage.
bool TakesImageLayout(xcb_connection_t* connection, xcb_window_t window, std::uint8_t& depth) {
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    bool takes = false;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (attributes && geometry && setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) {
        depth = geometry->depth;
        bool wholeWords = false;
        for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem;
             xcb_format_next(&format))
            if (format.data->depth == depth) wholeWords = format.data->bits_per_pixel == 32;
        for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen))
            for (auto d = xcb_screen_allowed_depths_iterator(screen.data); d.rem;
                 xcb_depth_next(&d))
                for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                    if (v.data->visual_id == attributes->visual)
                        takes = wholeWords && v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                                v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 &&
                                v.data->blue_mask == 0xFF;
    }
    std::free(attributes);
    std::free(geometry);
    return takes;
}

// For each of `count` device pixels from `first` on, the image pixel whose square holds its
// middle, a middle on the edge between two squares going to the first, as with Qt 6.4's raster
// engine (6.8's takes either); `offset` is where the image starts.
void SampleAt(double scale, int first, int count, int offset, int limit, std::vector<int>& to) {
    to.resize(static_cast<std::size_t>(count));
    // The square k holds the middles m with k * scale < m <= (k + 1) * scale.
    int square = static_cast<int>(std::ceil((first + 0.5) / scale)) - 1;
    for (int i = 0; i < count; ++i) {
        while (first + i + 0.5 > (square + 1) * scale) ++square;
        to[static_cast<std::size_t>(i)] = std::clamp(square - offset, 0, limit - 1);
    }
}

// Where the device pixels that `area` of `image` covers lie, and the image's column and row
// that each shows: `to`'s all but its pixels.
void PlaceScaled(const QImage& image, const QRect& area, QPoint at, double scale,
                 DevicePixels& to) {
    const QRect source = area & image.rect();
    to.area = QRect();
    if (source.isEmpty()) return;
    const QRect placed = source.translated(at);
    // Those that the area covers whole or in part, and whose middle lies on the image: Qt leaves
    // a device pixel whose middle lies beyond the image's edge to what is under it.
    const auto first = [scale](int from, int imageFrom) {
        return std::max(static_cast<int>(std::floor(from * scale)),
                        static_cast<int>(std::floor(imageFrom * scale - 0.5)) + 1);
    };
    const auto last = [scale](int end, int imageEnd) {
        return std::min(static_cast<int>(std::ceil(end * scale)) - 1,
                        static_cast<int>(std::floor(imageEnd * scale - 0.5)));
    };
    const QRect device(QPoint(first(placed.left(), at.x()), first(placed.top(), at.y())),
                       QPoint(last(placed.right() + 1, at.x() + image.width()),
                              last(placed.bottom() + 1, at.y() + image.height())));
    if (device.isEmpty()) return;
    SampleAt(scale, device.left(), device.width(), at.x(), image.width(), to.columns);
    SampleAt(scale, device.top(), device.height(), at.y(), image.height(), to.rows);
    to.area = device;
}

// Writes the device pixels that `placed` places, row after row, to `into`.
void SampleInto(const QImage& image, const DevicePixels& placed, std::uint32_t* into) {
    const std::vector<int>& columns = placed.columns;
    const std::vector<int>& rows = placed.rows;
    const auto width = static_cast<std::size_t>(placed.area.width());
    // Columns one after the other, as at scale 1, copy as a whole.
    const bool unscaled = columns.back() - columns.front() + 1 == placed.area.width();
    const auto* bits = reinterpret_cast<const std::uint32_t*>(image.constBits());
    const qsizetype stride = image.bytesPerLine() / 4;
    for (std::size_t row = 0; row < rows.size(); ++row, into += width) {
        if (row > 0 && rows[row] == rows[row - 1]) {
            std::copy(into - width, into, into);  // a window row over several device rows
            continue;
        }
        const std::uint32_t* from = bits + rows[row] * stride;
        if (unscaled)
            std::copy(from + columns.front(), from + columns.front() + width, into);
        else
            for (std::size_t column = 0; column < width; ++column)
                into[column] = from[columns[column]];
    }
}

// Whether the server runs on this machine and can map memory that this program passes it: a
// put from there is a small request, so a pass's puts reach the server in one write, and their
// pixels through no socket.
bool SharesMemory(xcb_connection_t* connection) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(xcb_get_file_descriptor(connection), reinterpret_cast<sockaddr*>(&address),
                    &length) != 0 ||
        address.ss_family != AF_UNIX)
        return false;
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
    if (shm == nullptr || !shm->present) return false;
    xcb_shm_query_version_reply_t* version =
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr);
    // Passing a descriptor came with 1.2.
    const bool passes =
        version != nullptr && (version->major_version > 1 ||
                               (version->major_version == 1 && version->minor_version >= 2));
    std::free(version);
    return passes;
}

// Memory the server maps and puts pixels from, a slot for each of the last few passes in turn.
// The server reads a put when it comes to it, so a slot is written again only once a reply asked
// for after its last pass has come. Asking every third pass, the reply has long come when it is
// needed, and the thread that reads Qt's connection wakes for one only every third pass.
class SharedPixels {
  public:
    explicit SharedPixels(xcb_connection_t* connection)
        : connection_(connection), usable_(SharesMemory(connection)) {
        asked_.reserve(kAsked);
    }
    // The server lets go of the segment when the connection closes.
    ~SharedPixels() {
        if (memory_ != nullptr) munmap(memory_, kSlots * slot_);
    }
    SharedPixels(const SharedPixels&) = delete;
    SharedPixels& operator=(const SharedPixels&) = delete;

    bool Usable() const { return usable_; }

    // Starts a pass in the slot that the server has read.
    void Begin() {
        ++pass_;
        while (read_ + kSlots < pass_ && !asked_.empty()) Settle();
        used_ = 0;
    }
    // Room in the pass's slot for the pixels of `area`, row after row; null, for good, where no
    // memory could be shared. Put() sends them.
    std::uint32_t* Reserve(const QRect& area) {
        const std::size_t bytes =
            static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(area.height()) * 4;
        if (used_ + bytes > slot_ && !Grow(std::max(2 * slot_, used_ + bytes))) usable_ = false;
        if (!usable_) return nullptr;
        reserved_ = (pass_ % kSlots) * slot_ + used_;
        used_ += bytes;
        return reinterpret_cast<std::uint32_t*>(memory_ + reserved_);
    }
    // Puts the pixels last reserved at `area` of `window`.
    void Put(xcb_window_t window, xcb_gcontext_t gc, std::uint8_t depth, const QRect& area) {
        const auto width = static_cast<std::uint16_t>(area.width());
        const auto height = static_cast<std::uint16_t>(area.height());
        xcb_shm_put_image(connection_, window, gc, width, height, 0, 0, width, height,
                          static_cast<std::int16_t>(area.left()),
                          static_cast<std::int16_t>(area.top()), depth, XCB_IMAGE_FORMAT_Z_PIXMAP,
                          0, segment_, static_cast<std::uint32_t>(reserved_));
    }
    // Puts `pixels` (rows of `area.width()`, each `stride` pixels after the one before) at `area`
    // of `window`; false, having put nothing and for good, where no memory could be shared.
    bool Put(xcb_window_t window, xcb_gcontext_t gc, std::uint8_t depth, const QRect& area,
             const std::uint32_t* pixels, qsizetype stride) {
        std::uint32_t* to = Reserve(area);
        if (to == nullptr) return false;
        const auto width = static_cast<std::size_t>(area.width());
        for (int row = 0; row < area.height(); ++row, to += width)
            std::copy(pixels + row * stride, pixels + row * stride + area.width(), to);
        Put(window, gc, depth, area);
        return true;
    }
    // Ends a pass.
    void End() {
        if (pass_ % kAskEvery != 0) return;
        if (asked_.size() == kAsked) Settle();
        asked_.push_back({xcb_get_input_focus(connection_), pass_});
    }

  private:
    static constexpr std::uint64_t kSlots = 6, kAskEvery = 3;
    static constexpr std::size_t kAsked = kSlots / kAskEvery + 1;

    struct Asked {
        xcb_get_input_focus_cookie_t cookie;
        std::uint64_t pass;  // the last pass before it
    };

    // Waits for the oldest reply asked for.
    void Settle() {
        std::free(xcb_get_input_focus_reply(connection_, asked_.front().cookie, nullptr));
        read_ = asked_.front().pass;
        asked_.erase(asked_.begin());
    }

    // Slots of at least `bytes` each, the segment before them given up after the puts that use
    // it.
    bool Grow(std::size_t bytes) {
        if (memory_ != nullptr) {
            xcb_shm_detach(connection_, segment_);
            munmap(memory_, kSlots * slot_);
            memory_ = nullptr;
            slot_ = used_ = 0;
        }
        const std::size_t slot = (bytes + 0xFFFF) & ~std::size_t{0xFFFF};
        const int fd = memfd_create("ruravove-pixels", MFD_CLOEXEC);
        if (fd < 0) return false;
        void* at = ftruncate(fd, static_cast<off_t>(kSlots * slot)) == 0
                       ? mmap(nullptr, kSlots * slot, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                       : MAP_FAILED;
        if (at == MAP_FAILED) {
            close(fd);
            return false;
        }
        // xcb closes the descriptor once it is sent.
        const xcb_shm_seg_t segment = xcb_generate_id(connection_);
        xcb_generic_error_t* error =
            xcb_request_check(connection_, xcb_shm_attach_fd_checked(connection_, segment, fd, 1));
        if (error != nullptr) {
            std::free(error);
            munmap(at, kSlots * slot);
            return false;
        }
        segment_ = segment;
        memory_ = static_cast<std::uint8_t*>(at);
        slot_ = slot;
        return true;
    }

    xcb_connection_t* connection_;
    bool usable_;
    xcb_shm_seg_t segment_ = 0;
    std::uint8_t* memory_ = nullptr;
    std::size_t slot_ = 0, used_ = 0, reserved_ = 0;
    std::uint64_t pass_ = 0;
    std::uint64_t read_ = 0;    // the server has read every pass up to this one
    std::vector<Asked> asked_;  // oldest first
};

class X11Pixels final : public WindowPixels {
  public:
    // The graphics contexts made go with Qt's connection, which may close before this ends.
    explicit X11Pixels(xcb_connection_t* connection)
        : connection_(connection), shared_(connection) {}

    bool Put(QWindow& window, const QImage& image, std::span<const QRect> areas, QPoint at,
             std::span<const DevicePixels> device) override {
        if (!window.handle() || image.format() != QImage::Format_RGB32) return false;
        if (!Target(static_cast<xcb_window_t>(window.winId()))) return false;
        const double scale = window.devicePixelRatio();
        if (shared_.Usable()) shared_.Begin();
        const auto* bits = reinterpret_cast<const std::uint32_t*>(image.constBits());
        const qsizetype stride = image.bytesPerLine() / 4;
        for (const QRect& rect : areas) {
            // At a scale of 1 the image's rows go to the shared memory as they are.
            if (scale == 1 && shared_.Usable()) {
                const QRect source = rect & image.rect();
                if (source.isEmpty()) continue;
                if (shared_.Put(window_, gc_, depth_, source.translated(at),
                                bits + source.top() * stride + source.left(), stride))
                    continue;
            }
            // Sampled straight into the shared memory where there is some.
            PlaceScaled(image, rect, at, scale, sampled_);
            if (sampled_.area.isEmpty()) continue;
            if (std::uint32_t* to = shared_.Usable() ? shared_.Reserve(sampled_.area) : nullptr) {
                SampleInto(image, sampled_, to);
                shared_.Put(window_, gc_, depth_, sampled_.area);
                continue;
            }
            SampleScaled(image, rect, at, scale, sampled_);
            PutDevice(sampled_);
        }
        for (const DevicePixels& pixels : device) PutDevice(pixels);
        if (shared_.Usable()) shared_.End();
        xcb_flush(connection_);
        return true;
    }

  private:
    // Whether `window` takes the image's layout; asked once per window.
    bool Target(xcb_window_t window) {
        if (window != window_) {
            if (gc_ != 0) xcb_free_gc(connection_, gc_);
            gc_ = 0;
            window_ = window;
            usable_ = TakesImageLayout(connection_, window, depth_);
            if (usable_) {
                gc_ = xcb_generate_id(connection_);
                xcb_create_gc(connection_, gc_, window, 0, nullptr);
            }
        }
        return usable_;
    }

    // Puts `device` through the shared memory, or else in requests that each carry whole rows,
    // as many as the server's request size needs for a tall area.
    void PutDevice(const DevicePixels& device) {
        const QRect& area = device.area;
        if (area.isEmpty()) return;
        if (shared_.Usable() &&
            shared_.Put(window_, gc_, depth_, area, device.pixels.data(), area.width()))
            return;
        constexpr std::uint32_t kHeader = 24;
        const std::uint32_t maxBytes = xcb_get_maximum_request_length(connection_) * 4 - kHeader;
        const int width = area.width();
        const int perRequest =
            std::max(1, static_cast<int>(maxBytes / (static_cast<std::uint32_t>(width) * 4)));
        for (int top = 0; top < area.height(); top += perRequest) {
            const int height = std::min(perRequest, area.height() - top);
            const auto words = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
            xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_,
                          static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                          static_cast<std::int16_t>(area.left()),
                          static_cast<std::int16_t>(area.top() + top), 0, depth_,
                          static_cast<std::uint32_t>(words * 4),
                          reinterpret_cast<const std::uint8_t*>(
                              device.pixels.data() +
                              static_cast<std::size_t>(top) * static_cast<std::size_t>(width)));
        }
    }

    xcb_connection_t* connection_;
    xcb_window_t window_ = 0;
    xcb_gcontext_t gc_ = 0;
    std::uint8_t depth_ = 0;
    bool usable_ = false;
    DevicePixels sampled_;
    SharedPixels shared_;
};

}  // namespace

void SampleScaled(const QImage& image, const QRect& area, QPoint at, double scale,
                  DevicePixels& to) {
    PlaceScaled(image, area, at, scale, to);
    to.pixels.resize(static_cast<std::size_t>(to.area.width()) *
                     static_cast<std::size_t>(to.area.height()));
    if (!to.area.isEmpty()) SampleInto(image, to, to.pixels.data());
}

std::unique_ptr<WindowPixels> DirectWindowPixels() {
    xcb_connection_t* connection = x11::Connection();
    if (!connection) return nullptr;
    return std::make_unique<X11Pixels>(connection);
}

}  // namespace platform
