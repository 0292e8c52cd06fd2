#pragma once

#include <cstdlib>
#include <string>

// Folders the tests may read: the source tree and the build tree (set by ctest).
inline std::string SourceDir() {
  const char* d = std::getenv("TESSORA_SOURCE_DIR");
  return d ? d : ".";
}
inline std::string BuildDir() {
  const char* d = std::getenv("TESSORA_BUILD_DIR");
  return d ? d : ".";
}
