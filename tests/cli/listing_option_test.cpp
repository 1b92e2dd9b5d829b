// --listing on the command line: the library's listing on standard output, and
// for code that ends inside an instruction, the listing before it, one error line
// and the status 1.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <quorlc/listing_printer.h>

#include "cli/cli_run.h"
#include "support/script_fixture.h"

namespace quorlc {
namespace {

using namespace std::string_literals;
using testing::runCliInProcess;

TEST(ListingOptionTest, SamplesListAsTheirGoldenTexts) {
  const std::string source = QUORLC_SOURCE_DIR;
  for (const char* name : {"tank", "harvester", "ai_transporter", "advanced_tank"}) {
    SCOPED_TRACE(name);
    const std::string golden = testing::readFile(source + "/tests/cli/golden/" + name + ".listing");
    ASSERT_FALSE(golden.empty());
    const testing::CliRun run = runCliInProcess({source + "/samples/" + name + ".qcs", "--listing"});
    EXPECT_EQ(run.out, golden);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
  }
}

TEST(ListingOptionTest, ListsAtItsPlaceAmongTheOptions) {
  const std::string idLine = "eaeaeaea-2151-2151-0000-000000000000\n";
  const std::string hexLine = "eaeaeaea512151210000000000000000\n";
  // push ebp; mov ebp, esp; then mov eax, imm32 cut after two of its four
  // operand bytes, with a state on each instruction.
  testing::BodyFields cut;
  cut.code = "\x55\x89\xE5\xB8\x01\x00"s;
  cut.states = {0, 3};
  const std::string cutListing =
      "\n     \t; state State0\n"
      "    0:\tpush    ebp\n"
      "    1:\tmov     ebp, esp\n";
  testing::BodyFields whole;
  whole.code = "\x55\xC3"s;
  const std::string wholeListing = "    0:\tpush    ebp\n    1:\tret\n";

  struct Case {
    const char* name;
    std::optional<std::string> file;  // none: no file at the path
    std::vector<std::string> options;
    std::string out;
    std::string err;  // after "<kind>: <path>: "
    int exitStatus;
  };
  const Case cases[] = {
      {"between the identity options", testing::scriptFile({}, whole), {"--id", "--listing", "--hexid"},
       idLine + wholeListing + hexLine, "", 0},
      {"twice", testing::scriptFile({}, whole), {"--listing", "--listing"}, wholeListing + wholeListing, "", 0},
      {"no code", testing::scriptFile({}, {}), {"--listing"}, "", "", 0},
      {"no script", std::nullopt, {"--listing", "--id"}, "", "warning: no such file", 0},
      {"cut inside an instruction, later options still run", testing::scriptFile({}, cut), {"--listing", "--id"},
       cutListing + idLine,
       "error: code listing: the operand of the instruction at position 3 runs past the end of the code at position 6",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const std::string path = dir.file("unit.qcs");
    if (c.file) testing::writeFile(path, *c.file);
    std::vector<std::string> args{path};
    args.insert(args.end(), c.options.begin(), c.options.end());

    const testing::CliRun run = runCliInProcess(args);
    EXPECT_EQ(run.out, c.out);
    const std::size_t colon = c.err.find(": ");
    EXPECT_EQ(run.err, c.err.empty() ? "" : c.err.substr(0, colon) + ": " + path + c.err.substr(colon) + "\n");
    EXPECT_EQ(run.exitStatus, c.exitStatus);
  }
}

// Takes the first `capacity` bytes and refuses the rest, as a pipe does once
// its reader has gone away; counts every byte it is offered.
class ClosingOutput : public std::streambuf {
 public:
  explicit ClosingOutput(std::size_t capacity) : capacity_(capacity) {}

  const std::string& taken() const { return taken_; }
  std::size_t offered() const { return offered_; }

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    const auto size = static_cast<std::size_t>(count);
    offered_ += size;
    const std::size_t take = std::min(size, capacity_ - taken_.size());
    taken_.append(bytes, take);
    return static_cast<std::streamsize>(take);
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
  }

 private:
  std::size_t capacity_;
  std::size_t offered_ = 0;
  std::string taken_;
};

TEST(ListingOptionTest, AnOutputThatFailsEndsTheListing) {
  testing::BodyFields body;
  body.code = std::string(200000, '\x40');  // inc eax: a listing of about 4 MB
  testing::TempDir dir;
  const std::string path = dir.file("long.qcs");
  testing::writeFile(path, testing::scriptFile({}, body));

  ClosingOutput closing(1000);
  std::ostream out(&closing);
  std::ostringstream err;
  const int status = runCli({path, "--listing", "--id"}, out, err);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(closing.taken(), testing::runCliInProcess({path, "--listing"}).out.substr(0, 1000));
  // The piece that failed, and nothing after it.
  EXPECT_LE(closing.offered(), ListingPrinter::kPieceSize + 100);
}

}  // namespace
}  // namespace quorlc
