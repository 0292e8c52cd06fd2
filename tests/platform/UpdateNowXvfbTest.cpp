// Under a real X server: what UpdateWindow paints, and what a window context draws, is on the screen
// while the thread blocks right after.
// Runs only where Xvfb and ImageMagick's import are installed.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this; Spawn copies the environment from it.
extern char** environ;

namespace {

// Tries each folder of PATH for a file that may be executed. Empty entries are skipped:
// "/bin::/usr/bin" tries two folders.
bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string all = path;
  size_t start = 0;
  while (start <= all.size()) {
    const size_t end = all.find(':', start);
    const std::string dir = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// The helper program is looked for beside this test program. readlink adds no final zero, so the
// path is built from the returned length.
std::string TestDirectory() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  std::string path(buffer, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/'));
}

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// Starts a program found through PATH and returns its process id, or -1 on failure. The child gets
// this process's environment, with the entries of extraEnv taking the place of those with the same
// name. A negative stdoutFd leaves its output where it is.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, int stdoutFd) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    // Compares up to and including the equals sign: "DISPLAY=:87" replaces the entry starting
    // "DISPLAY=", but not a longer name that starts alike.
    for (const std::string& extra : extraEnv)
      replaced |= entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> envp;
  // The pointers are taken only once env is complete, because a growing vector may move its
  // strings.
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? pid : -1;
}

// A failed Spawn gives -1, which must not reach kill: there it means every process that may be
// signalled. waitpid then blocks until the child has ended and leaves no zombie.
void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

// The pixel at (x, y) of a binary PPM ("P6") image, as 0xRRGGBB; -1 when it cannot be read.
long PpmPixel(const std::string& data, int x, int y) {
  size_t pos = 0;
  std::vector<long> fields;
  if (data.compare(0, 2, "P6") != 0) return -1;
  pos = 2;
  // Collects width, height and maximum value, passing over white space and comment lines.
  while (fields.size() < 3 && pos < data.size()) {
    while (pos < data.size() && isspace(static_cast<unsigned char>(data[pos]))) ++pos;
    if (pos < data.size() && data[pos] == '#') {
      while (pos < data.size() && data[pos] != '\n') ++pos;
      continue;
    }
    size_t end = pos;
    while (end < data.size() && isdigit(static_cast<unsigned char>(data[end]))) ++end;
    if (end == pos) return -1;
    fields.push_back(std::stol(data.substr(pos, end - pos)));
    pos = end;
  }
  // Just one is skipped, as the first pixel bytes may themselves look like white space.
  ++pos;  // the single white space after the maximum value
  const long width = fields.size() == 3 ? fields[0] : 0, height = fields.size() == 3 ? fields[1] : 0;
  if (fields.size() != 3 || fields[2] > 255 || x < 0 || y < 0 || x >= width || y >= height) return -1;
  // Three bytes per pixel, row by row: in a picture 640 wide, (10, 2) starts (2 * 640 + 10) * 3 =
  // 3870 bytes after pos.
  const size_t at = pos + (static_cast<size_t>(y) * width + x) * 3;
  if (at + 2 >= data.size()) return -1;
  // Without the unsigned step a byte such as 0xFF could turn negative and spoil the combined
  // value.
  const auto byte = [&](size_t i) { return static_cast<long>(static_cast<unsigned char>(data[i])); };
  return (byte(at) << 16) | (byte(at + 1) << 8) | byte(at + 2);
}

// Appends by count, so zero bytes in the picture are kept.
std::string ReadAll(FILE* file) {
  std::string out;
  char buffer[65536];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, n);
  return out;
}

TEST(UpdateNowXvfbTest, UpdatedAndDirectlyDrawnPicturesAreOnTheScreenWhileTheThreadBlocks) {
  if (!OnPath("Xvfb") || !OnPath("import")) GTEST_SKIP() << "needs Xvfb and ImageMagick's import";
  const std::string helper = TestDirectory() + "/tessora_update_now_window";
  if (!Exists(helper)) GTEST_SKIP() << "helper program not built: " << helper;

  int display = 0;
  // A number is free when neither its socket nor its lock file exists; display stays 0 if all are
  // taken.
  for (int n = 87; n < 140; ++n) {
    if (!Exists("/tmp/.X11-unix/X" + std::to_string(n)) && !Exists("/tmp/.X" + std::to_string(n) + "-lock")) {
      display = n;
      break;
    }
  }
  ASSERT_NE(display, 0) << "no free display number";
  const std::string name = ":" + std::to_string(display);
  const pid_t server = Spawn({"Xvfb", name, "-screen", "0", "640x480x24", "-nolisten", "tcp"}, {}, -1);
  ASSERT_GT(server, 0);
  // Waits up to 100 * 50 ms = 5 s for the server's socket, as the window program cannot connect
  // before.
  for (int i = 0; i < 100 && !Exists("/tmp/.X11-unix/X" + std::to_string(display)); ++i) usleep(50 * 1000);
  int pipeFds[2] = {-1, -1};
  if (!Exists("/tmp/.X11-unix/X" + std::to_string(display)) || pipe(pipeFds) != 0) {
    Stop(server);
    FAIL() << "Xvfb did not start";
  }
  const pid_t window =
      Spawn({helper}, {"DISPLAY=" + name, "QT_QPA_PLATFORM=xcb", "QT_XCB_GL_INTEGRATION=none"}, pipeFds[1]);
  // With this end closed here, a helper that dies without a word ends the read below; otherwise it
  // would wait for ever.
  close(pipeFds[1]);
  FILE* output = fdopen(pipeFds[0], "r");
  int x = -1, y = -1, squareX = -1, squareY = -1;
  // Blocks until the helper reports two points: one in the painted picture, one in the square
  // drawn directly.
  const bool ready =
      output != nullptr && fscanf(output, "READY %d %d %d %d", &x, &y, &squareX, &squareY) == 4;
  long pixel = -1, squarePixel = -1;
  if (ready) {
    // The helper now blocks for 1.5 s without handling any message: the screen is looked at until
    // both pictures are there, for at most the first second of that block.
    const std::string command = "import -display " + name + " -window root -depth 8 ppm:-";
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
      if (FILE* shot = popen(command.c_str(), "r")) {
        // Read to the end before pclose, so that import can write its whole picture.
        const std::string picture = ReadAll(shot);
        pixel = PpmPixel(picture, x, y);
        squarePixel = PpmPixel(picture, squareX, squareY);
        pclose(shot);
      }
      // Red at the first point and blue at the second end the wait early. Otherwise the last
      // values seen go to the checks below.
      if (pixel == 0xFF0000L && squarePixel == 0x0000FFL) break;
      usleep(20 * 1000);
    }
  }
  if (output != nullptr) fclose(output);
  // Both programs are stopped before the checks, because a failed ASSERT leaves the test at once
  // and would leave them running.
  Stop(window);
  Stop(server);
  ASSERT_TRUE(ready) << "the window program did not start";
  EXPECT_EQ(pixel, 0xFF0000L) << "painted by UpdateWindow, at " << x << "," << y;
  EXPECT_EQ(squarePixel, 0x0000FFL) << "drawn through the open window context, at " << squareX << ","
                                    << squareY;
}

}  // namespace
