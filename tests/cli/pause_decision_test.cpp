/*
 * Checks the rule for holding the console window open at the end: only when the program is alone
 * on its console and input, output and error all still lead there.
 */
#include "cli/pause_decision.h"

#include <gtest/gtest.h>

namespace quorlc {
namespace {

TEST(PauseDecisionTest, WaitsOnlyInAWindowOpenedForTheProgramAlone) {
  struct Case {
    const char* name;
    ConsoleFacts facts;
    bool pause;
  };
  // The facts are the number of programs on the console, then whether input, output and error are
  // attached to it. One false flag is enough to prevent the wait.
  const Case cases[] = {
      {"dropped on the program in Explorer, or double-clicked", {1, true, true, true}, true},
      {"from cmd or a batch file", {2, true, true, true}, false},
      {"from PowerShell in a terminal, with its helpers", {3, true, true, true}, false},
      {"input redirected", {1, false, true, true}, false},
      {"output redirected", {1, true, false, true}, false},
      {"error redirected", {1, true, true, false}, false},
      {"everything redirected", {1, false, false, false}, false},
      {"no console at all", {0, false, false, false}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shouldPauseBeforeClosing(c.facts), c.pause);
  }
}

}  // namespace
}  // namespace quorlc
