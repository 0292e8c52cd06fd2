#include "app/AboutBox.h"

#include "app/AppContext.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/System.h"
#include "resources/AboutDialogTemplates.h"
#include "resources/MainResources.h"

namespace {

const char* OkCaption() { return App().showDiagnostics ? "alright" : "OK"; }

// Held, not toggled: a Caps Lock that is on does not count, and neither does a key let go earlier.
bool DiagnosticsKeyHeld() {
  return plat::IsKeyDown(plat::kKeyControl) || plat::IsKeyDown(plat::kKeyShift) ||
         plat::IsKeyDown(kDiagnosticsKey);
}

}  // namespace

void ShowAboutBox() {
  LoadMozellIcon();  // the box's icon control names it
  plat::RunModalDialog(AboutBoxTemplate(), plat::kNoWindow, &AboutBoxProc, 0);
}

intptr_t AboutBoxProc(plat::WindowId dialog, uint32_t message, plat::WParam wParam, plat::LParam) {
  switch (message) {
    case plat::kMsgActivate: {
      if (wParam == 0) return 1;
      plat::WindowId ok = plat::GetControl(dialog, kAboutOk);
      plat::SetFocus(ok);
      plat::SetWindowText(ok, OkCaption());
      return 0;
    }
    case plat::kMsgInitDialog: {
      plat::WindowId ok = plat::GetControl(dialog, kAboutOk);
      plat::SetFocus(ok);
      if (App().showDiagnostics) plat::SetWindowText(ok, OkCaption());
      return 0;
    }
    case plat::kMsgCommand:
      switch (static_cast<int>(wParam & 0xFFFF)) {
        case kAboutOk:
          plat::EndDialog(dialog, 0);
          return 0;
        case kAboutCancel:
          plat::EndDialog(dialog, 0);
          return 1;
        case kAboutNoticeButton:
          App().showDiagnostics = DiagnosticsKeyHeld();
          plat::RunModalDialog(IntellectualPropertyBoxTemplate(), plat::kNoWindow, &AboutBoxProc, 0);
          // Reactivation shows the flag too, but not every desktop gives the box back its activation.
          plat::SetWindowText(plat::GetControl(dialog, kAboutOk), OkCaption());
          return 0;
        default:
          return 0;
      }
    default:
      return 0;
  }
}
