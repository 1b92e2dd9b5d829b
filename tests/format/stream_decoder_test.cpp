/*
 * Runs many streams through a single StreamDecoder, which keeps its state and output buffer
 * between calls. Each decode must give the result a new decoder would give, whether the stream
 * before it succeeded, failed or was cut short. The tests also pin down the work count, the limit
 * on how much content is kept, and the handover of the output to the caller.
 */
#include "format/stream_decoder.h"

#include <gtest/gtest.h>

#include <random>

#include "format/compression.h"

namespace quorlc {
namespace {

using namespace std::string_literals;

std::string stream(const std::string& content) {
  std::string out;
  EXPECT_TRUE(compressString(content, out));
  return out;
}

std::string noise(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(generator() & 0xFF);
  return bytes;
}

// One decoder serves a whole body search, so whatever an earlier stream left
// in its state or its output must never show in a later result.
TEST(StreamDecoderTest, ReuseLeavesNoTraceOfEarlierStreams) {
  const std::string large = noise(300000, 1);
  const std::string largeStream = stream(large);
  std::string damaged = largeStream;
  damaged[damaged.size() / 2] ^= 0x10;

  struct Case {
    const char* name;
    std::string input;
    bool complete;
    std::string content;  // checked when complete
  };
  const Case cases[] = {
      {"large stream", largeStream, true, large},
      {"small stream after a large one", stream("small"), true, "small"},
      {"damaged stream", damaged, false, ""},
      {"empty content after a failure", stream(""), true, ""},
      {"stream cut short", largeStream.substr(0, 1000), false, ""},
      {"stream followed by other bytes", stream("again") + "\x78\x9C trailing"s, true, "again"},
      {"not a stream", "plain text", false, ""},
  };
  // Made once outside the loop, so the order of the cases matters: each one meets the state its
  // predecessor left.
  StreamDecoder decoder(kInitialDecompressCapacity);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decoder.decode(c.input), c.complete);
    // After a failure only the return value is checked; what the output holds then is left open.
    if (c.complete) {
      EXPECT_EQ(decoder.output().view(), c.content);
    }
  }
}

TEST(StreamDecoderTest, WorkCountsInputTakenAndOutputProduced) {
  const std::string content(100000, 'z');
  const std::string good = stream(content);
  StreamDecoder decoder(kInitialDecompressCapacity);
  ASSERT_TRUE(decoder.decode(good + "after"));
  // The five bytes after the stream are not counted as input taken.
  EXPECT_EQ(decoder.lastWork(), good.size() + content.size());

  // A failure counts what was decoded up to it.
  std::string badChecksum = good;
  badChecksum.back() ^= 0x01;
  EXPECT_FALSE(decoder.decode(badChecksum));
  // The checksum comes last, so all input has been taken and all content produced when it fails,
  // and the total equals that of the good stream.
  EXPECT_EQ(decoder.lastWork(), good.size() + content.size());

  // In the third byte, 0x07, the low bit marks the last block and the next two bits, both set,
  // give the type. The small count also shows that the work of earlier calls is not added up.
  EXPECT_FALSE(decoder.decode("\x78\x01\x07"));  // reserved block type: refused at its third byte
  EXPECT_LE(decoder.lastWork(), 3u);
}

TEST(StreamDecoderTest, KeepsOnlyTheStartOfTheContentWhenAsked) {
  const std::string content = noise(200000, 2);
  std::string damaged = stream(content);
  damaged.back() ^= 0x01;
  StreamDecoder decoder(kInitialDecompressCapacity);
  ASSERT_TRUE(decoder.decode(stream(content), 300));
  EXPECT_EQ(decoder.output().view(), content.substr(0, 300));
  // The whole content is still decoded and counted although only its first 300 bytes are kept.
  EXPECT_GE(decoder.lastWork(), content.size());
  // Content beyond what is kept is still checked.
  EXPECT_FALSE(decoder.decode(damaged, 300));
  ASSERT_TRUE(decoder.decode(stream("short"), 300));
  EXPECT_EQ(decoder.output().view(), "short");
}

TEST(StreamDecoderTest, HandsOverItsOutputAndStartsAfresh) {
  StreamDecoder decoder(kInitialDecompressCapacity);
  ASSERT_TRUE(decoder.decode(stream("first")));
  const ByteBuffer first = decoder.takeOutput();
  ASSERT_TRUE(decoder.decode(stream("second")));
  // Read after the second decode on purpose: a buffer still shared with the decoder would have
  // been overwritten by then.
  EXPECT_EQ(first.view(), "first");
  EXPECT_EQ(decoder.output().view(), "second");
}

}  // namespace
}  // namespace quorlc
