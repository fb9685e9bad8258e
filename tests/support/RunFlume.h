#pragma once

// Runs the light executable of this build as a shell would, for tests of what a player or
// a script sees on its console. Needs FLUME_BINARY_DIR (the test target defines it).
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testsupport {

struct FlumeRun {
  std::string out;  // what the redirection hands the pipe
  int code = -1;    // the exit status, -1 when it did not exit
};

// `<build>/flume args`, with `before` in front of it (environment settings) and `streams`
// after it (which of its streams reach `out`: "2>&1", "2>/dev/null").
inline FlumeRun RunFlume(const std::string& before, const std::string& args,
                         const std::string& streams) {
  const std::string cmd =
      before + " " + std::string(FLUME_BINARY_DIR) + "/flume " + args + " " + streams;
  FILE* p = ::popen(cmd.c_str(), "r");
  FlumeRun r;
  char buf[512];
  while (p && std::fgets(buf, sizeof buf, p)) r.out += buf;
  const int status = p ? ::pclose(p) : -1;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace testsupport
