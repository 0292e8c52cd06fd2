/*
 * Intersects two rectangles through a local copy, so `out` may be one of the inputs; rectangles
 * that only touch count as empty.
 */
#include "platform/Geometry.h"

#include <algorithm>

namespace plat {

bool IntersectRects(Rect* out, const Rect& a, const Rect& b) {
  Rect r;
  r.left = std::max(a.left, b.left);
  r.top = std::max(a.top, b.top);
  r.right = std::min(a.right, b.right);
  r.bottom = std::min(a.bottom, b.bottom);
  if (r.IsEmpty()) {
    if (out != nullptr) out->SetEmpty();
    return false;
  }
  if (out != nullptr) *out = r;
  return true;
}

}  // namespace plat
