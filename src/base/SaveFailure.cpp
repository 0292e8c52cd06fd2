/*
 * Puts the text in a task-modal OK box that has no owner window.
 */
#include "base/SaveFailure.h"

#include "base/AppTitle.h"
#include "platform/Dialog.h"

void ShowSaveFailure(const std::string& text) {
  plat::ShowMessageBox(plat::kNoWindow, text.c_str(), kAppTitle, plat::kBoxOk | plat::kBoxTaskModal);
}
