// Views into a script that stay valid while the script changes in other
// ways. Under AddressSanitizer (the sanitize preset) a view that ended too
// early reads freed memory and fails the run; in any build the bytes seen
// through it must be the ones it showed before.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include <quorlc/compiled_script.h>

#include "support/script_fixture.h"

namespace quorlc {
namespace {

CompiledScript loadedScript() {
  testing::BodyFields body;
  body.readOnlyMemory = "texts";
  body.code = std::string(64, '\x90');  // longer than any string kept inside its object
  CompiledScript script = CompiledScript::fromBytes("views.qcs", testing::scriptFile({}, body));
  EXPECT_EQ(script.loadState(), LoadState::Loaded);
  return script;
}

TEST(ScriptViewsTest, ViewsOutliveChangesToOtherMembers) {
  struct Case {
    const char* name;
    std::function<void(CompiledScript&)> change;
    bool keepsBody;  // code() views are kept by every change here
  };
  const Case cases[] = {
      {"new body", [](CompiledScript& s) { s.setBody(std::string(200, 'b')); }, false},
      {"two new bodies", [](CompiledScript& s) { s.setBody("one"); s.setBody("two"); }, false},
      {"its own body again", [](CompiledScript& s) { s.setBody(s.body()); }, false},
      {"new name", [](CompiledScript& s) { s.setName(std::string(300, 'n')); }, true},
      {"new identity", [](CompiledScript& s) { s.setId(std::string(16, 'i')); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CompiledScript script = loadedScript();
    const std::string_view code = script.code();
    const std::string_view body = script.body();
    const std::string codeBefore(code);
    const std::string bodyBefore(body);

    c.change(script);
    EXPECT_EQ(code, codeBefore);
    EXPECT_EQ(script.code(), codeBefore);
    if (c.keepsBody) {
      EXPECT_EQ(body, bodyBefore);
    }
  }
}

TEST(ScriptViewsTest, NewBodiesAndCodesReplaceOnlyTheirOwnMember) {
  CompiledScript script = loadedScript();
  const std::string code(script.code());
  const std::string body(script.body());
  script.setBody(script.body().substr(4));  // a view of the body it replaces
  EXPECT_EQ(script.body(), body.substr(4));
  EXPECT_EQ(script.code(), code);

  script.setCode("new code");
  script.setBody("a body after the new code");
  EXPECT_EQ(script.code(), "new code");
  EXPECT_EQ(script.body(), "a body after the new code");
}

TEST(ScriptViewsTest, ABodyViewOutlivesANewCode) {
  CompiledScript script = loadedScript();
  const std::string_view body = script.body();
  const std::string bodyBefore(body);
  script.setCode(std::string(500, 'c'));
  EXPECT_EQ(body, bodyBefore);
  EXPECT_EQ(script.code(), std::string(500, 'c'));
}

}  // namespace
}  // namespace quorlc
