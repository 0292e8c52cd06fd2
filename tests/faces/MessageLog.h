#pragma once

// Answers every message box with OK and keeps what it showed, for as long as it lives.

#include <string>
#include <vector>

#include "platform/Dialog.h"

class MessageLog {
 public:
  MessageLog() {
    plat::SetMessageBoxResponder([this](const plat::MessageBoxInfo& box) {
      boxes.push_back(box);
      return plat::kIdOk;
    });
  }
  ~MessageLog() { plat::SetMessageBoxResponder(nullptr); }
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes) texts.push_back(box.text);
    return texts;
  }

  std::vector<plat::MessageBoxInfo> boxes;
};
