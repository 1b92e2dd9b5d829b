// A save must not write a file whose header stream holds the start of another
// stream that the loader would take for the body. The save checks this while
// the file is written, without holding it; these cases hold the whole file
// and compare the check with the loader's own search over it.
#include "script/header_candidates.h"

#include <gtest/gtest.h>

#include "script/body_search.h"
#include "support/script_fixture.h"

namespace quorlc {
namespace {

using namespace std::string_literals;
using testing::compressed;
using testing::noise;
using testing::storedBlockJunk;

TEST(HeaderCandidatesTest, AgreesWithTheLoadersSearchOverTheWholeFile) {
  const std::string body = compressed(noise(200000, 3));
  // A final stored block of five bytes whose content and checksum come after
  // the header: the candidate completes only with the bytes that follow.
  const std::string storedStart = "\x78\x01\x01\x05\x00\xFA\xFF"s;
  const std::string storedRest = "hello"s + "\x06\x2C\x02\x15"s;
  struct Case {
    const char* name;
    std::string header;  // where candidates may start
    std::string after;
    bool hides;
  };
  const Case cases[] = {
      {"an ordinary header", compressed(testing::headerContent({})), body, false},
      {"a header of noise", noise(300, 5), body, false},
      {"a complete stream inside the header", noise(100, 6) + compressed("") + noise(50, 7), body, true},
      {"a stream that ends in the bytes after the header", noise(40, 8) + storedStart, storedRest + body, true},
      {"a stream cut short at the end of the file", noise(40, 9) + storedStart, "hel"s, false},
      // Each chain from the header decodes to the end of the file and fails there.
      {"two chains through 300 KB of junk: within the budget", storedBlockJunk(30), storedBlockJunk(300000), false},
      {"29 chains through 300 KB of junk: past the budget", storedBlockJunk(300), storedBlockJunk(300000), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = c.header + c.after;
    const bool loaderHides = findBodyStream(file, c.header.size()).outcome != BodySearch::Outcome::NotFound;
    ASSERT_EQ(loaderHides, c.hides) << "the case no longer shows what it is named for";
    for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, file.size()}) {
      SCOPED_TRACE(pieceSize);
      HeaderCandidates candidates(c.header.size());
      for (std::size_t at = 0; at < file.size(); at += pieceSize)
        candidates.feed(std::string_view(file).substr(at, pieceSize));
      EXPECT_EQ(candidates.hideTheBody(), c.hides);
    }
  }
}

}  // namespace
}  // namespace quorlc
