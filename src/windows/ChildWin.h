#pragma once

#include <cstdint>
#include <functional>

#include "platform/DrawContext.h"
#include "platform/Geometry.h"
#include "platform/Window.h"

// Create statuses.
constexpr int kChildWinCreated = 0;
constexpr int kChildWinNoClass = 2;   // registering the window class failed
constexpr int kChildWinNoWindow = 4;  // creating the window failed

// SetClassAtom's answer when an atom is already stored.
constexpr uint16_t kChildWinAtomAlreadySet = 2;

// The base of the program's own auxiliary windows. The object is made first and then makes its
// window; every message of that window reaches the object's HandleMessage; and the window owns the
// object: destroying the window deletes it. All kinds share one window class and one procedure.
class ChildWin {
 public:
  ChildWin() = default;
  ChildWin(const ChildWin&) = delete;
  ChildWin& operator=(const ChildWin&) = delete;

  // Handles a message; passes whatever it does not handle to the default handler itself.
  virtual plat::Result HandleMessage(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                                     plat::LParam lParam);
  // Registers the shared window class unless that is done; returns the class atom (0 on failure).
  virtual uint16_t RegisterWindowClass();
  virtual const char* ClassName() const;
  virtual uint32_t WindowStyle() const;
  virtual uint32_t ExtendedWindowStyle() const;
  virtual uint32_t ClassStyle() const;
  virtual uint16_t GetClassAtom() const;
  // Stores the atom unless one is stored already (then kChildWinAtomAlreadySet and no change).
  virtual uint16_t SetClassAtom(uint16_t atom);
  // Asks the window to close if it still exists.
  virtual ~ChildWin();

  // Creates the window at rect's left and top with its width and height (in the parent's client
  // coordinates for a child, on the screen for a pop-up). kChildWinCreated, kChildWinNoClass or
  // kChildWinNoWindow. The object sees the create message before this returns.
  int Create(plat::WindowId parent, const plat::Rect& rect);

  plat::WindowId Window() const { return window_; }

  // Called once, when the owner that the window disabled is enabled again (on every way it closes).
  void OnOwnerEnabled(std::function<void()> handler) { ownerEnabled_ = std::move(handler); }
  plat::WindowId Parent() const { return parent_; }

  // The window procedure of the shared class: the only way from the window system into the objects.
  static plat::Result ChildWinProc(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                                   plat::LParam lParam);

 protected:
  // The paint message of our auxiliary windows: the client area in light grey, then PaintContent on
  // it. 0.
  plat::Result PaintGrey(plat::WindowId hwnd);
  // What a window draws over its grey background; nothing unless overridden.
  virtual void PaintContent(plat::DrawContext* /*dc*/) {}

  // Creates a pop-up at its owner's top-left corner, `width` by `height` until it knows its size;
  // false when no window came up.
  bool CreateOverOwner(plat::WindowId owner, int32_t width, int32_t height);
  // Fills the part of `area` outside `box` and its one-pixel frame in the windows' light grey.
  void PaintGreyAround(plat::DrawContext* dc, const plat::Rect& box, const plat::Rect& area) const;
  // Gives the window a client area of `client` (the frame keeps whatever the window system gives it)
  // and centres it on its owner.
  void SizeClientAndCentre(const plat::Size& client);
  // Disables `owner` when it is `window`'s parent, for as long as the window is up.
  void DisableOwner(plat::WindowId owner, plat::WindowId window);
  // Enables the owner DisableOwner disabled again, once; every way the window closes calls it.
  void EnableOwner();

  plat::WindowId window_ = plat::kNoWindow;
  plat::WindowId parent_ = plat::kNoWindow;

 private:
  plat::WindowId disabledOwner_ = plat::kNoWindow;
  std::function<void()> ownerEnabled_;
};
