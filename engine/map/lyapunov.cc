#include "engine/map/lyapunov.h"

#include <cmath>
#include <limits>

#include "engine/map/escape.h"
#include "engine/map/escape_rules.h"

namespace {

/// The map's Jacobian at (x, y), row by row: the partial derivatives of
/// StepPoint's x' and y' by x and by y.
struct Jacobian {
  double xx, xy, yx, yy;

  static Jacobian At(const CoefficientSet& set, double x, double y) {
    const auto& a = set.a;
    return Jacobian{2 * a[2] * x + a[3] * y + a[1], a[3] * x + 2 * a[5] * y + a[4],
                    2 * a[8] * x + a[9] * y + a[7], a[9] * x + 2 * a[11] * y + a[10]};
  }
};

}  // namespace

// The tangent vector is carried along the orbit one step at a time: pushed
// through the Jacobian at the point the step starts from, its length is that
// step's growth, and it is divided by that length so that it neither
// overflows nor vanishes over a thousand steps. The exponent is the mean of
// the growths' logs. The orbit is the search's (its escape test, its last
// step), stepped by the one iteration in escape.h.
double LyapunovExponentOf(const CoefficientSet& set, double x, double y) {
  constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();
  double vx = 1.0, vy = 0.0;
  double from[2] = {x, y};
  double sumOfLogs = 0.0;
  // Once a growth is 0 (log -inf) or not a number, the sum is that for good.
  bool collapsed = false;
  const Escape orbit = StepUntilEscaped(
      set, x, y, kAccepted, [](double squaredDistance) { return OrbitEscaped(squaredDistance); },
      [&](double nextX, double nextY) {
        const Jacobian j = Jacobian::At(set, from[0], from[1]);
        from[0] = nextX;
        from[1] = nextY;
        if (collapsed) return;
        const double wx = j.xx * vx + j.xy * vy;
        const double wy = j.yx * vx + j.yy * vy;
        const double growth = std::hypot(wx, wy);
        if (!(growth > 0)) {
          sumOfLogs = growth == 0 ? -std::numeric_limits<double>::infinity() : kUndefined;
          collapsed = true;
          return;
        }
        sumOfLogs += std::log(growth);
        vx = wx / growth;
        vy = wy / growth;
      });
  if (orbit.count == 0) return kUndefined;
  return sumOfLogs / orbit.count;
}
