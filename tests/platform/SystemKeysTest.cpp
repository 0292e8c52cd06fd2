/*
 * Sends made-up key events to a widget and checks that IsKeyDown follows them, unless
 * SetKeyStateForTest forces a state.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/System.h"

namespace {

// sendEvent returns only after delivery, so the event can live on the stack and the key state can
// be checked straight away.
void Send(QWidget& target, QEvent::Type type, int key, bool autoRepeat = false) {
  QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
  QCoreApplication::sendEvent(&target, &event);
}

TEST(SystemKeysTest, LetterKeysAreDownFromPressToRelease) {
  QWidget target;
  EXPECT_FALSE(plat::IsKeyDown('S'));
  Send(target, QEvent::KeyPress, Qt::Key_S);
  EXPECT_TRUE(plat::IsKeyDown('S'));
  EXPECT_FALSE(plat::IsKeyDown('T'));
  // Auto-repeated releases do not end the hold.
  Send(target, QEvent::KeyRelease, Qt::Key_S, true);
  EXPECT_TRUE(plat::IsKeyDown('S'));
  Send(target, QEvent::KeyRelease, Qt::Key_S);
  EXPECT_FALSE(plat::IsKeyDown('S'));

  // A forced state wins until it is lifted.
  plat::SetKeyStateForTest('S', 1);
  EXPECT_TRUE(plat::IsKeyDown('S'));
  // With -1 the real state counts again, and the last real event was a release.
  plat::SetKeyStateForTest('S', -1);
  EXPECT_FALSE(plat::IsKeyDown('S'));
}

}  // namespace
