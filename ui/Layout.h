#pragma once

// Where the window and its controls lie, in pixels. A position is the top-left corner of a
// control in the client area, which the face PicMet fills from the same corner: x to the right,
// y downwards. The window, the art generator and the tests take their places from here, the
// scripts from the layout.sh that the build writes from it. Plain numbers, so that code without
// Qt can use them; ui/LayoutQt.h gives them as Qt's types.
namespace layout {

struct Size {
    int width, height;
};

struct Rect {
    int x, y, width, height;

    constexpr Size size() const { return {width, height}; }
};

// The client area is exactly the face picture; the border and the title bar add 6 x 27 to it.
inline constexpr Size kClientSize{308, 506};
inline constexpr Size kOuterSize{314, 533};

// On the face. PicMet is two rows taller than the client area: they show its black background.
inline constexpr Rect PicMet{0, 0, 308, 508};
inline constexpr Rect Combo1{215, 7, 85, 21};
inline constexpr Rect Check2{250, 42, 13, 14};
inline constexpr Rect PicSlider{136, 133, 32, 32};
inline constexpr Rect Picture5{108, 342, 84, 22};
inline constexpr Rect picBPM{132, 368, 47, 32};
inline constexpr Rect Image1{92, 375, 20, 20};
inline constexpr Rect Image2{200, 375, 20, 20};
inline constexpr Rect Label2{170, 409, 13, 17};
inline constexpr Rect Label1{182, 409, 49, 17};
inline constexpr Rect Label3{230, 408, 13, 17};
inline constexpr Rect Check1{70, 423, 73, 26};
inline constexpr Rect Tap{170, 423, 73, 26};

// Working controls: on the window right of the client area, never seen.
inline constexpr Rect Picture3{327, 303, 83, 25};
inline constexpr Rect PicSwingSlider{332, 164, 32, 32};
inline constexpr Rect PicSwingMask{332, 206, 32, 32};
inline constexpr Rect PicSwingBack{331, 247, 32, 32};
inline constexpr Rect dummy{377, 16, 13, 13};
inline constexpr Rect File1{423, 20, 108, 110};
inline constexpr Rect Text2{466, 227, 57, 19};
inline constexpr Rect List1{463, 249, 65, 212};
inline constexpr Rect PicBlue{467, 204, 20, 20};
inline constexpr Rect PicRed{499, 204, 20, 20};

}  // namespace layout
