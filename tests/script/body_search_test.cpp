// The body search tries every 0x78 of a file as the start of a zlib stream,
// so a file can be built to make that cost quadratic time or a great deal of
// output. These tests pin the line between the files the search answers
// exactly and the ones it gives up on, and that a large real body is never
// taken for such a file.
#include "script/body_search.h"

#include <gtest/gtest.h>

#include <quorlc/compiled_script.h>
#include "format/compression.h"
#include "support/script_fixture.h"

namespace quorlc {
namespace {

using namespace std::string_literals;
using testing::BodyFields;
using testing::compressed;
using testing::storedBlockJunk;

// A zlib stream of `size` zero bytes whose checksum is wrong: every byte of
// it decodes before the candidate fails.
std::string failingStreamOf(std::size_t size) {
  std::string bytes = compressed(std::string(size, '\0'));
  bytes.back() ^= 0x01;
  return bytes;
}

TEST(BodySearchTest, FailedCandidatesWithinTheBudgetKeepTheExactAnswer) {
  BodyFields body;
  body.code = "\x55\x89\xE5\xC3"s;
  const std::string header = compressed(testing::headerContent({}));
  const std::string bodyStream = compressed(testing::bodyContent(body));

  struct Case {
    const char* name;
    std::string between;
    LoadState state;
  };
  const Case cases[] = {
      {"a failing candidate well within the allowance", failingStreamOf(256 * 1024), LoadState::Loaded},
      {"stored-block junk short enough", storedBlockJunk(300), LoadState::Loaded},
      {"a failing candidate that decodes 4 MiB", failingStreamOf(4 << 20), LoadState::HeaderOnly},
      {"stored-block junk of 256 KiB", storedBlockJunk(256 * 1024), LoadState::HeaderOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CompiledScript script = CompiledScript::fromBytes("hostile", header + c.between + bodyStream);
    EXPECT_EQ(script.loadState(), c.state);
    if (c.state == LoadState::Loaded) {
      EXPECT_EQ(script.code(), body.code);
    } else {
      EXPECT_NE(script.loadFailure().find("gave up the search for the body"), std::string::npos)
          << script.loadFailure();
      EXPECT_EQ(script.body(), "");
    }
  }
}

TEST(BodySearchTest, ABodyFarLargerThanTheFileIsStillFound) {
  // 4 MiB of code in a file of a few KiB, far more than the budget of the
  // candidates that fail: the accepted stream is decoded whatever it costs.
  BodyFields body;
  body.code = std::string(4 << 20, '\x90');
  const std::string file = testing::scriptFile({}, body);
  ASSERT_LT(kSearchWorkPerFileByte * file.size() + kSearchWorkAllowance, body.code.size());
  const BodySearch search = findBodyStream(file, file.size());
  ASSERT_EQ(search.outcome, BodySearch::Outcome::Found);
  EXPECT_EQ(search.content.size(), testing::bodyContent(body).size());
}

TEST(BodySearchTest, TheLimitEndsTheSearchBeforeTheBody) {
  const std::string header = compressed(testing::headerContent({}));
  const std::string file = header + compressed(testing::bodyContent({}));
  EXPECT_EQ(findBodyStream(file, header.size()).outcome, BodySearch::Outcome::NotFound);
  const BodySearch search = findBodyStream(file, header.size() + 1);
  EXPECT_EQ(search.outcome, BodySearch::Outcome::Found);
  EXPECT_EQ(search.offset, header.size());
}

}  // namespace
}  // namespace quorlc
