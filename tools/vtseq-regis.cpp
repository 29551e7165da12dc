// vtseq-regis: reads a ReGIS byte stream (a file, or standard input) and
// writes the picture a VT340 would draw, as PNG, SVG or sixel; or runs a
// ReGIS program and shows its pictures as sixel (regis_run.hpp).
//
//   demo_regis_house | vtseq-regis -o house.png
//   vtseq-regis --trace --svg -o house.svg house.regis
//   demo_regis_house | vtseq-regis --sixel
//   vtseq-regis --run demo_regis_house
//
// A regular file (new or not) is written to a temporary file in its
// directory and renamed over it only once the picture is complete, so that a
// failure never leaves a partial file behind. Whatever else the output names
// (a device, a FIFO, a terminal) is written through and never replaced; a
// symbolic link is followed, and its target written as above.
#include <vtseq/RegisRender.hpp>
#include <vtseq/version.hpp>

#include "regis_run.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace Render = vtseq::RegisRender;
using vtseq::tools::WriteAll;

constexpr const char* kUsage =
    "usage: vtseq-regis [-o FILE] [--png | --svg | --sixel] [--trace] [--stats] [--wide-lines] [INPUT]\n"
    "       vtseq-regis [--wide-lines] --run PROGRAM [ARGUMENT...]\n"
    "Draws the ReGIS picture in INPUT (a file; standard input when absent or -)\n"
    "as an 800 x 480 VT340 screen.\n"
    "  -o, --output FILE  write the picture to FILE (- for standard output)\n"
    "  --png, --svg       the picture's format (default: from FILE's extension, else PNG)\n"
    "  --sixel            the picture as sixel, for a terminal that shows sixel graphics\n"
    "                     (to standard output unless -o FILE is given)\n"
    "  --run PROGRAM ...  run PROGRAM on a pseudo-terminal and pass its output through,\n"
    "                     each ReGIS picture it draws shown as sixel; the status is PROGRAM's\n"
    "  --trace            list each command drawn, one a line\n"
    "  --stats            print the counts of commands read and skipped on standard error\n"
    "  --wide-lines       draw W(L n) lines n pixels wide (an extension: a VT340 draws 1)\n"
    "  -h, --help         this text\n"
    "  --version          the version\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "vtseq-regis: %s\n", message.c_str());
  return 1;
}

std::string Error(const std::string& what, const std::string& path, int error) {
  return what + " '" + path + "': " + std::strerror(error);
}

bool ReadAll(std::FILE* in, std::string& data) {
  char buffer[65536];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
    data.append(buffer, n);
    if (n < sizeof buffer) return !std::ferror(in);
  }
}

// Where path leads: the target of each symbolic link in turn (a relative
// one from the link's directory), up to the first name that is no link or
// does not exist. A loop of links is left to the open or rename to report.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0) + 256, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) == target.size()) return path;
    target.resize(static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    path = target.front() == '/' || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
  }
  return path;
}

// Writes data into what path names as it is: a device, a FIFO, a terminal.
int WriteThrough(const std::string& path, const std::string& shown, const void* data, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Fail(Error("cannot write", shown, errno));
  bool ok = WriteAll(fd, data, size);
  int error = errno;
  if (::close(fd) != 0 && ok) ok = false, error = errno;
  return ok ? 0 : Fail(Error("cannot write", shown, error));
}

// Writes data to the regular file path (new or not) through a temporary file
// in the same directory, with the file's permissions when it exists.
int ReplaceFile(const std::string& path, const std::string& shown, const void* data, std::size_t size,
                const struct stat* existing) {
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return Fail(Error("cannot write", shown, errno));
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const mode_t mode = existing != nullptr ? existing->st_mode & 07777 : 0666 & ~mask;
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, data, size);
  int error = errno;
  if (::close(fd) != 0 && ok) ok = false, error = errno;
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false, error = errno;
  if (!ok) {
    ::unlink(temp.c_str());
    return Fail(Error("cannot write", shown, error));
  }
  return 0;
}

int WriteFile(const std::string& path, const void* data, std::size_t size) {
  const std::string target = FollowLinks(path);
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return ReplaceFile(target, path, data, size, nullptr);
  if (S_ISREG(st.st_mode)) return ReplaceFile(target, path, data, size, &st);
  return WriteThrough(target, path, data, size);
}

bool EndsWith(std::string_view s, std::string_view end) {
  if (s.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i) {
    const char a = s[s.size() - end.size() + i];
    if ((a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) != end[i]) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string input, output;
  bool haveInput = false, haveOutput = false, trace = false, stats = false, wideLines = false;
  enum class Format { kAuto, kPng, kSvg, kSixel } format = Format::kAuto;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-o" || arg == "--output") {
      if (++i == argc) {
        std::fprintf(stderr, "vtseq-regis: %s needs a file name\n%s", argv[i - 1], kUsage);
        return 2;
      }
      output = argv[i];
      haveOutput = true;
    } else if (arg.starts_with("--output=")) {
      output = arg.substr(9);
      haveOutput = true;
    } else if (arg == "--png") {
      format = Format::kPng;
    } else if (arg == "--svg") {
      format = Format::kSvg;
    } else if (arg == "--sixel") {
      format = Format::kSixel;
    } else if (arg == "--run") {
      if (i + 1 == argc) {
        std::fprintf(stderr, "vtseq-regis: --run needs a program\n%s", kUsage);
        return 2;
      }
      Render::Options options;
      options.wideLines = wideLines;
      return vtseq::tools::Run(argv + i + 1, options);
    } else if (arg == "--trace") {
      trace = true;
    } else if (arg == "--stats") {
      stats = true;
    } else if (arg == "--wide-lines") {
      wideLines = true;
    } else if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    } else if (arg == "--version") {
      std::printf("vtseq-regis %s\n", VTSEQ_VERSION_STRING);
      return std::fflush(stdout) == 0 ? 0 : 1;
    } else if (arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "vtseq-regis: unknown option %s\n%s", argv[i], kUsage);
      return 2;
    } else if (haveInput) {
      std::fprintf(stderr, "vtseq-regis: one input at most\n%s", kUsage);
      return 2;
    } else {
      input = arg;
      haveInput = true;
    }
  }
  if (format == Format::kSixel && !haveOutput) {
    output.assign(1, '-');
    haveOutput = true;
  }
  if (!haveOutput && !trace && !stats) {
    std::fprintf(stderr, "vtseq-regis: nothing to do: give -o FILE, --trace or --stats\n%s", kUsage);
    return 2;
  }
  if (haveOutput && output.empty()) {
    std::fprintf(stderr, "vtseq-regis: the output file name is empty\n");
    return 2;
  }
  if (format == Format::kAuto)
    format = EndsWith(output, ".svg")                                 ? Format::kSvg
             : EndsWith(output, ".six") || EndsWith(output, ".sixel") ? Format::kSixel
                                                                      : Format::kPng;

  std::string data;
  const bool fromStdin = !haveInput || input == "-";
  if (fromStdin) {
    if (!ReadAll(stdin, data)) return Fail(Error("cannot read", "standard input", errno));
  } else {
    std::FILE* in = std::fopen(input.c_str(), "rb");
    if (!in) return Fail(Error("cannot read", input, errno));
    const bool ok = ReadAll(in, data);
    const int error = errno;
    std::fclose(in);
    if (!ok) return Fail(Error("cannot read", input, error));
  }

  // The trace goes to standard output, unless the picture does.
  std::FILE* traceOut = output == "-" ? stderr : stdout;
  Render::Options options;
  options.wideLines = wideLines;
  if (trace)
    options.trace = [traceOut](char command, std::string_view what) {
      std::fprintf(traceOut, "%c %.*s\n", command, static_cast<int>(what.size()), what.data());
    };
  Render::Interpreter interpreter(options);
  interpreter.Feed(data);
  interpreter.Finish();

  if (stats) {
    const Render::Stats& s = interpreter.Stats();
    std::fprintf(stderr, "commands %zu, skipped %zu, ignored %zu, macrograph calls refused %zu%s\n", s.commands,
                 s.skipped, s.ignored, s.macroRefused,
                 s.workExhausted ? ", drawing left out past the work budget" : "");
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return Fail(Error("cannot write", "standard output", errno));

  if (!haveOutput) return 0;
  std::string svg;
  std::vector<std::uint8_t> png;
  const void* bytes;
  std::size_t size;
  if (format == Format::kSvg || format == Format::kSixel) {
    svg =
        format == Format::kSvg ? Render::EncodeSvg(interpreter.Picture()) : Render::EncodeSixel(interpreter.Picture());
    bytes = svg.data(), size = svg.size();
  } else {
    png = Render::EncodePng(interpreter.Picture());
    bytes = png.data(), size = png.size();
  }
  if (output == "-") {
    if (!WriteAll(STDOUT_FILENO, bytes, size)) return Fail(Error("cannot write", "standard output", errno));
    return 0;
  }
  return WriteFile(output, bytes, size);
}
