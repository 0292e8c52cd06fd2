#include <gtest/gtest.h>

#include <QPointF>
#include <QRect>

#include "platform/Internal.h"
#include "platform/QtWidgetRecord.h"

namespace {

using plat::detail::DeviceEdge;
using plat::detail::DeviceRect;
using plat::detail::ToLogical;
using plat::detail::ToWidget;
using plat::detail::WidgetArea;

// At a zoom that is no whole multiple, logical pixels cover one or two widget pixels. Each covers at
// least one, they lie side by side without gap or overlap, and every widget pixel reads back (a click
// there) as the logical pixel it belongs to.
TEST(ZoomRounding, LogicalPixelsTileTheWidgetAndClicksReadBackAtOddZooms) {
  for (int zoom : {125, 150, 175, 200, 250, 300}) {
    SCOPED_TRACE(zoom);
    plat::detail::WindowRecord record;
    record.topLevel = true;
    record.zoom = zoom;
    int nextLeft = 0;
    for (int x = 0; x < 240; ++x) {
      const QRect widget = ToWidget(zoom, QRect(x, x, 1, 1));
      ASSERT_GE(widget.width(), 1) << x;
      ASSERT_EQ(widget.left(), nextLeft) << "logical pixel " << x << " abuts the one before";
      ASSERT_EQ(widget.top(), widget.left());
      for (int w = widget.left(); w <= widget.right(); ++w)
        ASSERT_EQ(ToLogical(record, QPointF(w, w)), QPoint(x, x)) << "widget pixel " << w;
      nextLeft = widget.right() + 1;
    }
  }
  // Worked values: where the second widget pixel of a logical one falls.
  EXPECT_EQ(ToWidget(125, QRect(0, 0, 1, 1)).width(), 2);
  EXPECT_EQ(ToWidget(125, QRect(1, 0, 3, 1)), QRect(2, 0, 3, 2));
  EXPECT_EQ(ToWidget(175, QRect(3, 0, 1, 1)), QRect(6, 0, 1, 2));
  EXPECT_EQ(ToWidget(175, QRect(4, 0, 4, 1)), QRect(7, 0, 7, 2));
}

// The surface at a device pixel ratio of 1.5, alone and with a zoom: device pixels of neighbouring
// logical pixels abut, a rectangle of n logical pixels is n times the scale rounded, and the widget
// area that is put on the screen for a rectangle's device pixels covers the whole rectangle.
TEST(ZoomRounding, DevicePixelsAtARatioOfOneAndAHalf) {
  struct Case {
    double ratio;
    int zoom;
    double scale;
  };
  const Case cases[] = {
      {1.5, 100, 1.5}, {1.5, 125, 1.875}, {1.5, 175, 2.625}, {1.0, 125, 1.25}, {1.0, 175, 1.75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    const double scale = plat::detail::ResolutionFor(c.ratio, c.zoom).scale;
    ASSERT_DOUBLE_EQ(scale, c.scale);
    for (int x = 0; x < 200; ++x) {
      const QRect device = DeviceRect(QRect(x, 0, 1, 1), scale);
      ASSERT_EQ(device.left(), DeviceEdge(x, scale)) << x;
      ASSERT_EQ(device.right() + 1, DeviceEdge(x + 1, scale)) << x;
      ASSERT_GE(device.width(), 1) << x;
    }
    for (int n : {1, 3, 7, 30, 101}) {
      EXPECT_EQ(DeviceRect(QRect(0, 0, n, n), scale).width(), static_cast<int>(n * scale + 0.5)) << n;
      if (c.zoom == 100) {
        const QRect logical(n, 2 * n, n + 1, 3);
        EXPECT_TRUE(WidgetArea(DeviceRect(logical, scale), c.ratio).contains(logical)) << n;
      }
    }
  }
  EXPECT_EQ(DeviceRect(QRect(1, 1, 1, 1), 1.5), QRect(2, 2, 1, 1));
  EXPECT_EQ(DeviceRect(QRect(2, 0, 2, 1), 1.5), QRect(3, 0, 3, 2));
  EXPECT_EQ(WidgetArea(QRect(2, 2, 1, 1), 1.5), QRect(1, 1, 1, 1));
}

}  // namespace
