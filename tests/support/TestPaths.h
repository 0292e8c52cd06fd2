#pragma once

#include <cstdlib>
#include <string>

// Folders the tests may read: the source tree and the build tree. The environment may name others;
// by default they are the folders this test program was built from and into.
inline std::string SourceDir() {
  const char* d = std::getenv("TESSORA_SOURCE_DIR");
  return d ? d : TESSORA_SOURCE_DIR_DEFAULT;
}
inline std::string BuildDir() {
  const char* d = std::getenv("TESSORA_BUILD_DIR");
  return d ? d : TESSORA_BUILD_DIR_DEFAULT;
}
