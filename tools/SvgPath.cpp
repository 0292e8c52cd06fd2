#include "SvgPath.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace svgpath {
namespace {
// The longest step component a stroke face stores unchanged.
constexpr int kMaxStep = 255;
// The most chords one curve is cut into.
constexpr double kMaxSegments = 1000;
// Coordinates beyond this many pixels are held there (a face is at most 32767 pixels wide).
constexpr double kFarAway = 1e6;

class Reader {
 public:
  explicit Reader(const std::string& d) : d_(d) {}

  void SkipSeparators() {
    while (pos_ < d_.size() && (std::isspace(static_cast<unsigned char>(d_[pos_])) || d_[pos_] == ','))
      ++pos_;
  }
  bool AtEnd() {
    SkipSeparators();
    return pos_ >= d_.size();
  }
  bool AtCommand() {
    SkipSeparators();
    return pos_ < d_.size() && std::isalpha(static_cast<unsigned char>(d_[pos_])) && d_[pos_] != 'e' &&
           d_[pos_] != 'E';
  }
  char TakeCommand() { return d_[pos_++]; }
  size_t Position() const { return pos_; }

  // A number as SVG writes them: sign, digits, one decimal point, exponent. "1.5.5" is two numbers.
  bool Number(double* out) {
    SkipSeparators();
    size_t start = pos_;
    size_t p = pos_;
    if (p < d_.size() && (d_[p] == '+' || d_[p] == '-')) ++p;
    bool digits = false;
    while (p < d_.size() && std::isdigit(static_cast<unsigned char>(d_[p]))) ++p, digits = true;
    if (p < d_.size() && d_[p] == '.') {
      ++p;
      while (p < d_.size() && std::isdigit(static_cast<unsigned char>(d_[p]))) ++p, digits = true;
    }
    if (!digits) return false;
    if (p < d_.size() && (d_[p] == 'e' || d_[p] == 'E')) {
      size_t q = p + 1;
      if (q < d_.size() && (d_[q] == '+' || d_[q] == '-')) ++q;
      if (q < d_.size() && std::isdigit(static_cast<unsigned char>(d_[q]))) {
        while (q < d_.size() && std::isdigit(static_cast<unsigned char>(d_[q]))) ++q;
        p = q;
      }
    }
    *out = std::strtod(d_.substr(start, p - start).c_str(), nullptr);
    if (!std::isfinite(*out)) return false;
    pos_ = p;
    return true;
  }

 private:
  const std::string& d_;
  size_t pos_ = 0;
};

// Appends the points of a cubic curve after its start point. The segment count follows from the
// largest second difference of the control points, which bounds how far the chords stray.
// False, adding nothing, when the budget has fewer than n points left.
bool Take(PointBudget* budget, size_t n) {
  if (budget == nullptr) return true;
  if (budget->points < n) return false;
  budget->points -= n;
  return true;
}

bool AddCubic(Polyline* line, Point p0, Point p1, Point p2, Point p3, double tolerance, PointBudget* budget) {
  double ax = p0.x - 2 * p1.x + p2.x, ay = p0.y - 2 * p1.y + p2.y;
  double bx = p1.x - 2 * p2.x + p3.x, by = p1.y - 2 * p2.y + p3.y;
  double m = std::max(std::hypot(ax, ay), std::hypot(bx, by));
  // Clamped before the conversion: far-out control points can make the count infinite or NaN.
  double segments = std::ceil(std::sqrt(0.75 * m / tolerance));
  if (!(segments <= kMaxSegments)) segments = kMaxSegments;
  const int n = segments < 1 ? 1 : static_cast<int>(segments);
  if (!Take(budget, static_cast<size_t>(n))) return false;
  for (int i = 1; i <= n; ++i) {
    double t = static_cast<double>(i) / n, u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
    if (i == n) {
      line->push_back(p3);
    } else {
      line->push_back({a * p0.x + b * p1.x + c * p2.x + e * p3.x, a * p0.y + b * p1.y + c * p2.y + e * p3.y});
    }
  }
  return true;
}

std::string At(const Reader& r, const std::string& what) {
  return what + " at character " + std::to_string(r.Position());
}

}  // namespace

std::string TooManyPointsText() {
  return "more than the " + std::to_string(kMostFacePoints) + " points a face can hold";
}

bool Flatten(const std::string& d, double tolerance, std::vector<Polyline>* out, std::string* error,
             PointBudget* budget) {
  if (!(tolerance > 0)) tolerance = 0.1;
  Reader r(d);
  out->clear();
  Point current{0, 0}, subpathStart{0, 0};
  Point lastControl{0, 0};  // second control point of the previous cubic
  bool previousWasCubic = false;
  char command = 0;
  Polyline* line = nullptr;
  while (!r.AtEnd()) {
    if (r.AtCommand()) {
      command = r.TakeCommand();
    } else if (command == 0) {
      *error = At(r, "path data must start with a command");
      return false;
    } else if (command == 'Z' || command == 'z') {
      *error = At(r, "numbers after Z");
      return false;
    }
    bool relative = std::islower(static_cast<unsigned char>(command)) != 0;
    Point base = relative ? current : Point{0, 0};
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
    double v[6];
    int needed = upper == 'M' || upper == 'L'   ? 2
                 : upper == 'H' || upper == 'V' ? 1
                 : upper == 'C'                 ? 6
                 : upper == 'S'                 ? 4
                 : upper == 'Z'                 ? 0
                                                : -1;
    if (needed < 0) {
      *error = At(r, std::string("unsupported path command '") + command + "'");
      return false;
    }
    for (int i = 0; i < needed; ++i) {
      if (!r.Number(&v[i])) {
        *error = At(r, std::string("missing or bad number for '") + command + "'");
        return false;
      }
    }
    if (upper != 'M' && line == nullptr) {
      *error = At(r, std::string("'") + command + "' before any M");
      return false;
    }
    // Every command adds one point but a curve, which adds as many as it has chords.
    if (upper != 'C' && upper != 'S' && !Take(budget, 1)) {
      *error = At(r, TooManyPointsText());
      return false;
    }
    bool cubic = false;
    bool fits = true;
    switch (upper) {
      case 'M':
        current = {base.x + v[0], base.y + v[1]};
        subpathStart = current;
        out->push_back(Polyline{current});
        line = &out->back();
        // Further coordinate pairs after a moveto are implicit linetos.
        command = relative ? 'l' : 'L';
        break;
      case 'L':
        current = {base.x + v[0], base.y + v[1]};
        line->push_back(current);
        break;
      case 'H':
        current = {base.x + v[0], current.y};
        line->push_back(current);
        break;
      case 'V':
        current = {current.x, (relative ? current.y : 0) + v[0]};
        line->push_back(current);
        break;
      case 'C': {
        Point c1{base.x + v[0], base.y + v[1]}, c2{base.x + v[2], base.y + v[3]},
            end{base.x + v[4], base.y + v[5]};
        fits = AddCubic(line, current, c1, c2, end, tolerance, budget);
        lastControl = c2;
        current = end;
        cubic = true;
        break;
      }
      case 'S': {
        // The first control point mirrors the previous curve's second one, or is the current point.
        Point c1 =
            previousWasCubic ? Point{2 * current.x - lastControl.x, 2 * current.y - lastControl.y} : current;
        Point c2{base.x + v[0], base.y + v[1]}, end{base.x + v[2], base.y + v[3]};
        fits = AddCubic(line, current, c1, c2, end, tolerance, budget);
        lastControl = c2;
        current = end;
        cubic = true;
        break;
      }
      case 'Z':
        current = subpathStart;
        line->push_back(current);
        break;
    }
    if (!fits) {
      *error = At(r, TooManyPointsText());
      return false;
    }
    previousWasCubic = cubic;
  }
  return true;
}

IntegerPath ToIntegerPath(const Polyline& line, double scale) {
  IntegerPath path;
  ToIntegerPath(line, scale, nullptr, &path);
  return path;
}

bool ToIntegerPath(const Polyline& line, double scale, PointBudget* budget, IntegerPath* out) {
  IntegerPath& path = *out;
  path = IntegerPath();
  if (line.empty()) return true;
  // Points far outside any face are held at a distance where the step arithmetic cannot overflow.
  auto round = [scale](double v) {
    double scaled = v * scale;
    if (!(scaled >= -kFarAway)) scaled = -kFarAway;
    if (scaled > kFarAway) scaled = kFarAway;
    return static_cast<int>(std::lround(scaled));
  };
  int x = round(line[0].x), y = round(line[0].y);
  path.startX = x;
  path.startY = y;
  for (size_t i = 1; i < line.size(); ++i) {
    const int nx = round(line[i].x), ny = round(line[i].y);
    // A stroke stores steps of at most kMaxStep each way: a longer chord is cut into equal parts.
    const int parts = (std::max(std::abs(nx - x), std::abs(ny - y)) + kMaxStep - 1) / kMaxStep;
    if (budget != nullptr) {
      if (budget->steps < static_cast<size_t>(parts)) return false;
      budget->steps -= static_cast<size_t>(parts);
    }
    const int fromX = x, fromY = y;
    for (int k = 1; k <= parts; ++k) {
      const int px = fromX + static_cast<int>(std::lround(static_cast<double>(nx - fromX) * k / parts));
      const int py = fromY + static_cast<int>(std::lround(static_cast<double>(ny - fromY) * k / parts));
      path.steps.emplace_back(px - x, py - y);
      x = px;
      y = py;
    }
  }
  return true;
}

}  // namespace svgpath
