// The bundled samples in samples/ must keep loading whole: the README runs the
// tool on them.

#include <gtest/gtest.h>

#include <string>

#include <quorlc/script_type_name.h>
#include <quorlc/id_text.h>
#include <quorlc/compiled_script.h>
#include "tool_process.h"

namespace quorlc {
namespace {

// Ends in a slash so that a file name can be appended directly.
const std::string kSamples = std::string(QUORLC_SOURCE_DIR) + "/samples/";

TEST(SamplesTest, EverySampleLoadsWhole) {
  struct Case {
    const char* file;
    const char* name;
    const char* type;
    const char* id;
  };
  // The name comes from inside the script, not from its file: tank.qcs is called tank_patrol. The
  // type is coarser than the role, so the advanced tank has type tank and the AI transporter has
  // type transporter.
  const Case cases[] = {
      {"tank.qcs", "tank_patrol", "tank", "eaeaeaea-2151-2151-0000-000000000000"},
      {"harvester.qcs", "harvester", "harvester", "eaeaeaea-2151-2151-0000-000000000004"},
      {"ai_transporter.qcs", "ai_transporter", "transporter", "eaeaeaea-2151-2151-0000-00000000010a"},
      {"advanced_tank.qcs", "advanced_tank", "tank", "39108dc0-71c1-11d4-ab00-00a0c96683e9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const CompiledScript script(kSamples + c.file);
    EXPECT_EQ(script.loadState(), LoadState::Loaded);
    EXPECT_EQ(script.name(), c.name);
    EXPECT_EQ(scriptTypeName(script), c.type);
    EXPECT_EQ(scriptIdText(script), c.id);
    // The load state alone would not show that there is any code, so that is checked as well.
    EXPECT_FALSE(script.code().empty());
  }
}

TEST(SamplesTest, TankSampleReport) {
  const std::string path = kSamples + "tank.qcs";
  const testing::ToolRun run = testing::runTool({path});
  // The raw literal keeps \n and \0 as two visible characters each, since the report prints such
  // bytes as escapes. The real line end follows in a literal of its own.
  EXPECT_EQ(run.out,
            "QuorlC\n"
            "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n"
            "File:       " + path + "\n"
            "MagicFlags: 39d0a1ff\n"
            "Name:       tank_patrol\n"
            "Type:       tank\n"
            "ID:         eaeaeaea-2151-2151-0000-000000000000\n"
            "Global Memory Size: 16\n"
            "Read-only Memory:\n"
            R"(waypoint %d\n\0retreat\0)" "\n");
  EXPECT_EQ(run.exitStatus, 0);
}

}  // namespace
}  // namespace quorlc
