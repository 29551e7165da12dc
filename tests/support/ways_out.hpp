// The ways out of a guard probe (guard_probe.cpp, guard_settings_probe.cpp),
// each run on a pty with a libvterm screen at the other end and checked the
// same way: how the program ended, the bytes that switched the guards on and
// put them back, the screen, and the terminal's attributes as found.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>

#include "bytes.hpp"
#include "emulator.hpp"
#include "terminal.hpp"

namespace vtseq::test {

struct WayOut {
  const char* name;
  const char* arg;     // the probe's argument: scope, exit or throw
  int sig;             // sent once "ready" has arrived, or 0 for a key
  int status, signal;  // how the program ends
  const char* after;   // what follows the guards put back
};

// The screen's state checked at a point of the run named by when.
using ScreenCheck = std::function<void(Emulator&, const char* when)>;

// For each way out the probe starts with its argument; once "ready" has
// come, the screen must pass expectOn, and the signal or a key is sent. The
// probe must end as the way says, having written on, "ready", off and what
// follows, and leave the screen passing expectOff and the attributes as it
// found them.
inline void ExpectEveryWayOut(const char* probe, std::span<const WayOut> ways, const std::string& on,
                              const std::string& off, const ScreenCheck& expectOn, const ScreenCheck& expectOff) {
  for (const WayOut& c : ways) {
    Emulator emulator(24, 80);
    PtyProgram program(probe, 24, 80, {c.arg});
    program.Watch(emulator.vt);
    ASSERT_TRUE(program.WaitFor("ready")) << c.name << ": " << Escape(program.Out());
    expectOn(emulator, c.name);
    if (c.sig != 0)
      program.Signal(c.sig);
    else
      program.Type("x");
    ASSERT_TRUE(program.Finish()) << c.name;
    EXPECT_EQ(program.status, c.status) << c.name;
    EXPECT_EQ(program.signal, c.signal) << c.name;
    EXPECT_EQ(Escape(program.Out()), Escape(on + "ready" + off + c.after)) << c.name;
    expectOff(emulator, c.name);
    EXPECT_TRUE(SameAttributes(program.Attributes(), program.Before())) << c.name;
  }
}

}  // namespace vtseq::test
