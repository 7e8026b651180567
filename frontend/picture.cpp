#include "frontend/picture.h"

namespace vexmor {

namespace {

void PointRows(Picture& picture) {
    for (std::size_t r = 0; r < picture.rows.size(); ++r)
        picture.rows[r] = &picture.pixels[(picture.rows.size() - 1 - r) * kPictureWidth];
}

}  // namespace

Picture::Picture() { PointRows(*this); }

Picture::Picture(const Picture& other) : pixels(other.pixels) { PointRows(*this); }

Picture& Picture::operator=(const Picture& other) {
    pixels = other.pixels;
    PointRows(*this);
    return *this;
}

}  // namespace vexmor
