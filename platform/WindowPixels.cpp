#include "platform/WindowPixels.h"

#include <QImage>
#include <QWindow>
#include <algorithm>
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

// The window last drawn on, asked about once.
struct Target {
    xcb_window_t window = 0;
    xcb_gcontext_t gc = 0;
    std::uint8_t depth = 0;
    bool usable = false;
};

Target& TargetFor(xcb_connection_t* connection, xcb_window_t window) {
    static Target target;
    if (target.window != window) {
        if (target.gc != 0) xcb_free_gc(connection, target.gc);
        target = Target{window};
        target.usable = TakesImageLayout(connection, window, target.depth);
        if (target.usable) {
            target.gc = xcb_generate_id(connection);
            xcb_create_gc(connection, target.gc, window, 0, nullptr);
        }
    }
    return target;
}

}  // namespace

bool PutOnWindow(QWindow* window, const QImage& image, std::span<const QRect> areas, QPoint at) {
    xcb_connection_t* connection = x11::Connection();
    if (!connection || !window || !window->handle() || window->devicePixelRatio() != 1 ||
        image.format() != QImage::Format_RGB32)
        return false;
    const Target& target = TargetFor(connection, static_cast<xcb_window_t>(window->winId()));
    if (!target.usable) return false;
    // Each request carries its rows packed; a tall area goes in as many requests as the
    // server's request size needs.
    constexpr std::uint32_t kHeader = 24;
    const std::uint32_t maxBytes = xcb_get_maximum_request_length(connection) * 4 - kHeader;
    static std::vector<std::uint32_t> rows;
    const qsizetype stride = image.bytesPerLine() / 4;
    for (const QRect& rect : areas) {
        const QRect source = rect & image.rect();
        if (source.isEmpty()) continue;
        const int width = source.width();
        const int perRequest =
            std::max(1, static_cast<int>(maxBytes / (static_cast<std::uint32_t>(width) * 4)));
        for (int y = source.top(); y <= source.bottom(); y += perRequest) {
            const int height = std::min(perRequest, source.bottom() + 1 - y);
            const auto words = static_cast<std::size_t>(width) * height;
            if (rows.size() < words) rows.resize(words);
            const auto* from =
                reinterpret_cast<const std::uint32_t*>(image.constBits()) + y * stride + source.x();
            for (int row = 0; row < height; ++row, from += stride)
                std::copy(from, from + width, rows.begin() + static_cast<qsizetype>(row) * width);
            xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, target.window, target.gc,
                          static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                          static_cast<std::int16_t>(at.x() + source.x()),
                          static_cast<std::int16_t>(at.y() + y), 0, target.depth,
                          static_cast<std::uint32_t>(words * 4),
                          reinterpret_cast<const std::uint8_t*>(rows.data()));
        }
    }
    xcb_flush(connection);
    return true;
}

}  // namespace platform
