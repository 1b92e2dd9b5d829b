// The header report as the user sees it: the built tool run on a path alone,
// standard output compared byte for byte.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/script_fixture.h"
#include "cli/tool_process.h"

namespace quorlc {
namespace {

using namespace std::string_literals;
using testing::BodyFields;
using testing::HeaderFields;
using testing::runTool;
using testing::scriptFile;

// The values of one report, as text.
struct ReportLines {
  // Eight lowercase hex digits without a prefix, 00000000 when nothing was loaded.
  std::string flags;
  std::string name;
  std::string type;
  std::string id;
  std::string globalMemory;
  std::string readOnlyMemory;
};

// The memory starts on the line after its label, and the last line break is written even when it
// is empty, so such a report ends in a blank line.
std::string report(const std::string& path, const ReportLines& lines) {
  return "QuorlC\n~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\nFile:       " + path + "\nMagicFlags: " + lines.flags +
         "\nName:       " + lines.name + "\nType:       " + lines.type + "\nID:         " + lines.id +
         "\nGlobal Memory Size: " + lines.globalMemory + "\nRead-only Memory:\n" + lines.readOnlyMemory + "\n";
}

// Identity of the default HeaderFields, expected wherever a case loads a header and leaves the id
// alone.
const std::string kTankIdText = "eaeaeaea-2151-2151-0000-000000000000";

TEST(HeaderReportTest, ReportsEachLoadStateByteForByte) {
  // These flags go with a header that holds no type word, so the type reads as 0 and prints as
  // unknown0.
  HeaderFields noType;
  noType.magicFlags = 0x0000A1FF;
  noType.name = "";
  HeaderFields oddValues;
  oddValues.name = "two\twords\nline";
  oddValues.type = 17;
  // The text form reads the first three groups as little-endian numbers and the rest byte by byte:
  // C0 8D 10 39 becomes 39108dc0, C1 71 becomes 71c1, AB 00 stays ab00. The s suffix keeps the
  // zero bytes, at which a plain literal would end.
  oddValues.id = "\xC0\x8D\x10\x39\xC1\x71\xD4\x11\xAB\x00\x00\xA0\xC9\x66\x83\xE9"s;
  BodyFields bigMemory;
  bigMemory.globalMemorySize = 0xFFFFFFFF;
  bigMemory.readOnlyMemory = "abc";
  // One above the expected magic value. The memory is filled in, so an empty one in the report
  // shows that a rejected body is dropped while the header's values stay.
  BodyFields badMagic;
  badMagic.magic = 0x004F4352;
  badMagic.readOnlyMemory = "abc";
  BodyFields oldVersion;
  oldVersion.version = 1;

  struct Case {
    const char* name;
    std::optional<std::string> file;  // none: no file at the path
    ReportLines expected;
    // Empty means that standard error must be empty too; the default lets the loaded cases leave
    // it out.
    std::string reason{};  // why the load stopped short, on standard error
  };
  const Case cases[] = {
      {"loaded", scriptFile(HeaderFields{}, BodyFields{}),
       {"39d0a1ff", "fixture", "tank", kTankIdText, "64", ""}},
      // Name bytes are written unescaped; an unknown type shows its code; the
      // top bit of the memory size is no sign.
      {"loaded, raw name and unknown type", scriptFile(oddValues, bigMemory),
       {"39d0a1ff", "two\twords\nline", "unknown17", "39108dc0-71c1-11d4-ab00-00a0c96683e9", "4294967295",
        "abc"}},
      {"header without a type word", scriptFile(noType, BodyFields{}),
       {"0000a1ff", "", "unknown0", kTankIdText, "64", ""}},
      {"not loaded: no file", std::nullopt, {"00000000", "", "unknown0", "", "0", ""}, "no such file"},
      {"not loaded: text file", "just some text\n", {"00000000", "", "unknown0", "", "0", ""},
       "this is not a compiled QuorlC script (no zlib stream at the start of the file)"},
      {"header only", testing::compressed(testing::headerContent(HeaderFields{})),
       {"39d0a1ff", "fixture", "tank", kTankIdText, "0", ""}, "no body stream after the header"},
      {"body rejected: magic", scriptFile(HeaderFields{}, badMagic),
       {"39d0a1ff", "fixture", "tank", kTankIdText, "0", ""}, "the body's magic value is 004f4352, expected 004f4351"},
      {"body rejected: version", scriptFile(HeaderFields{}, oldVersion),
       {"39d0a1ff", "fixture", "tank", kTankIdText, "0", ""}, "the body's version is 1, expected 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that the file of the case before cannot stand in for the
    // missing one.
    testing::TempDir dir;
    const std::string path = dir.file("script.qcs");
    if (c.file) testing::writeFile(path, *c.file);

    const testing::ToolRun run = runTool({path});
    EXPECT_EQ(run.out, report(path, c.expected));
    EXPECT_EQ(run.err, c.reason.empty() ? "" : "warning: " + path + ": " + c.reason + "\n");
    // A script that cannot be loaded only causes a warning: the report is still printed and the
    // status stays 0.
    EXPECT_EQ(run.exitStatus, 0);
  }
}

TEST(HeaderReportTest, EscapesEveryByteOfTheReadOnlyMemory) {
  BodyFields body;
  for (int b = 0; b < 256; ++b) body.readOnlyMemory.push_back(static_cast<char>(b));
  testing::TempDir dir;
  const std::string path = dir.file("bytes.qcs");
  testing::writeFile(path, scriptFile(HeaderFields{}, body));

  // Raw literals hold the backslashes as printed. Zero is \0, bytes with a short escape use it, 0B
  // and 0C use hex, a double quote stays bare and a backslash is doubled. 7F is expected
  // unescaped, so it stands in an ordinary literal between the raw ones.
  const std::string escaped =
      R"(\0\x01\x02\x03\x04\x05\x06\a\b\t\n\x0b\x0c\r\x0e\x0f)"
      R"(\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f)"
      R"( !"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~)"
      "\x7F"
      R"(\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8d\x8e\x8f)"
      R"(\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9a\x9b\x9c\x9d\x9e\x9f)"
      R"(\xa0\xa1\xa2\xa3\xa4\xa5\xa6\xa7\xa8\xa9\xaa\xab\xac\xad\xae\xaf)"
      R"(\xb0\xb1\xb2\xb3\xb4\xb5\xb6\xb7\xb8\xb9\xba\xbb\xbc\xbd\xbe\xbf)"
      R"(\xc0\xc1\xc2\xc3\xc4\xc5\xc6\xc7\xc8\xc9\xca\xcb\xcc\xcd\xce\xcf)"
      R"(\xd0\xd1\xd2\xd3\xd4\xd5\xd6\xd7\xd8\xd9\xda\xdb\xdc\xdd\xde\xdf)"
      R"(\xe0\xe1\xe2\xe3\xe4\xe5\xe6\xe7\xe8\xe9\xea\xeb\xec\xed\xee\xef)"
      R"(\xf0\xf1\xf2\xf3\xf4\xf5\xf6\xf7\xf8\xf9\xfa\xfb\xfc\xfd\xfe\xff)";

  const testing::ToolRun run = runTool({path});
  EXPECT_EQ(run.out, report(path, {"39d0a1ff", "fixture", "tank", kTankIdText, "64", escaped}));
  EXPECT_EQ(run.exitStatus, 0);
}

}  // namespace
}  // namespace quorlc
