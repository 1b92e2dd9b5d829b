/*
 * Holds the compression functions to the behaviour of zlib's one-call functions, which serve as
 * the reference: compress() for the exact bytes produced, and uncompress() for which inputs are
 * accepted. Content is compressed either into one string or piece by piece into a ContentSink that
 * can refuse a piece and so stop the work. Decompression takes a starting capacity that may affect
 * the buffer but not the result, and it changes the caller's output only on success. The damaged
 * inputs come from fixed seeds.
 */
#include "format/compression.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

namespace quorlc {
namespace {

using namespace std::string_literals;

// Deterministic bytes that compress poorly, so streams stay large.
std::string noise(std::size_t size, unsigned seed) {
  // The standard fixes the sequence mt19937 yields for a seed, so the same sizes and seeds give
  // the same bytes on each platform.
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(generator() & 0xFF);
  return bytes;
}

// Uses EXPECT because the ASSERT macros return without a value and so work only in void functions;
// after a failure the test goes on with whatever is in the string.
std::string stream(const std::string& content) {
  std::string out;
  EXPECT_TRUE(compressString(content, out));
  return out;
}

TEST(CompressionTest, RoundTripsAcrossBufferDoublings) {
  struct Case {
    const char* name;
    std::string content;
  };
  // The sizes lie on and just past the steps of a buffer that starts at 1024 and doubles: 1024
  // fits exactly, 1025 needs one doubling, and 16384 = 1024 * 2^4 fills the fourth to its last
  // byte.
  const Case cases[] = {
      {"empty", ""},
      {"one byte", "\x00"s},
      {"exactly the first capacity", noise(1024, 1)},
      {"one past the first capacity", noise(1025, 2)},
      {"5000 bytes (capacity 8192 after three doublings)", noise(5000, 3)},
      {"exactly four doublings", std::string(16384, 'q')},
      {"1 MiB", noise(1 << 20, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string compressed = stream(c.content);
    ASSERT_FALSE(compressed.empty());
    // 0x78 is the first byte of a zlib header for deflate with a 32 KiB window; a raw deflate or
    // gzip stream would not begin this way.
    EXPECT_EQ(static_cast<unsigned char>(compressed[0]), 0x78);
    // Old text in the output shows whether the content replaces it or is appended to it.
    std::string output = "old";
    ASSERT_TRUE(decompressString(compressed, output, kInitialDecompressCapacity));
    EXPECT_EQ(output, c.content);
  }
}

TEST(CompressionTest, IgnoresBytesAfterTheStream) {
  const std::string first = stream("first");
  std::string output;
  ASSERT_TRUE(decompressString(first + stream("second"), output, kInitialDecompressCapacity));
  EXPECT_EQ(output, "first");
  // These bytes begin like a zlib header but are no valid stream, so the decoder must stop at the
  // first stream's end without looking at what follows.
  ASSERT_TRUE(decompressString(first + "\x78\x9C junk"s, output, kInitialDecompressCapacity));
  EXPECT_EQ(output, "first");
}

TEST(CompressionTest, DamagedInputFailsAndKeepsTheOutput) {
  const std::string good = stream(noise(3000, 5));
  std::string flippedData = good;
  flippedData[good.size() / 2] ^= 0x01;
  std::string flippedChecksum = good;
  // A zlib stream ends with the Adler-32 checksum of its content, so here the data decodes in full
  // and only the final check fails.
  flippedChecksum.back() ^= 0x01;

  // A stream that needs a preset dictionary cannot be decoded here.
  std::string withDictionary(64, '\0');
  {
    z_stream z{};
    ASSERT_EQ(deflateInit(&z, Z_DEFAULT_COMPRESSION), Z_OK);
    // The dictionary has to be set after deflateInit and before the first deflate call. It marks
    // the header, and inflate then stops to ask for the dictionary.
    ASSERT_EQ(deflateSetDictionary(&z, reinterpret_cast<const Bytef*>("dict"), 4), Z_OK);
    const std::string content = "dictdict";
    // zlib declares next_in without const by default but does not write through it, so the cast is
    // harmless.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    z.avail_in = static_cast<uInt>(content.size());
    z.next_out = reinterpret_cast<Bytef*>(withDictionary.data());
    z.avail_out = static_cast<uInt>(withDictionary.size());
    ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    // Cuts the unused zeros off the 64-byte buffer, so that the input is exactly the stream.
    withDictionary.resize(z.total_out);
    deflateEnd(&z);
  }

  struct Case {
    const char* name;
    std::string input;
  };
  const Case cases[] = {
      {"empty", ""},
      {"short by one byte", good.substr(0, good.size() - 1)},
      {"only the two header bytes", good.substr(0, 2)},
      {"flipped data byte", flippedData},
      {"flipped checksum byte", flippedChecksum},
      {"not a zlib stream", "plain text, not compressed"},
      {"preset dictionary", withDictionary},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string output = "unchanged";
    EXPECT_FALSE(decompressString(c.input, output, kInitialDecompressCapacity));
    EXPECT_EQ(output, "unchanged");
  }
}

TEST(CompressionTest, AnyStartingCapacityGivesTheSameContent) {
  const std::string content = noise(70000, 6);
  const std::string compressed = stream(content);
  // Doubling alone would never leave a capacity of 0, so that start needs care of its own. 70000
  // is the exact content size, and 1 << 20 leaves room to spare.
  for (std::uint32_t capacity : {0u, 1u, 7u, 65536u, 70000u, 1u << 20}) {
    SCOPED_TRACE(capacity);
    std::string output;
    ASSERT_TRUE(decompressString(compressed, output, capacity));
    EXPECT_EQ(output, content);
  }
}

// A sink that keeps what it is given, piece by piece, and refuses the piece
// numbered `refuseAt` (from 0) and all after it.
class PieceSink : public ContentSink {
 public:
  // The default is the largest size_t, a piece number that is not reached, so such a sink accepts
  // everything.
  explicit PieceSink(std::size_t refuseAt = static_cast<std::size_t>(-1)) : refuseAt_(refuseAt) {}
  bool write(std::string_view piece) override {
    // The number of pieces kept is also the number of the next one. A refused piece is not kept,
    // so the count stays at refuseAt_ and later pieces are refused too.
    if (pieces.size() >= refuseAt_) return false;
    pieces.emplace_back(piece);
    return true;
  }
  std::string joined() const {
    std::string all;
    for (const std::string& piece : pieces) all += piece;
    return all;
  }
  std::vector<std::string> pieces;

 private:
  std::size_t refuseAt_;
};

// The bytes of zlib's one-call compress(), which saved files always had.
std::string oneCallCompress(const std::string& content) {
  // compressBound gives the worst-case size, so compress cannot run out of room. The length passes
  // the capacity in and brings the real size back.
  uLongf length = compressBound(static_cast<uLong>(content.size()));
  std::string buffer(length, '\0');
  EXPECT_EQ(compress(reinterpret_cast<Bytef*>(buffer.data()), &length, reinterpret_cast<const Bytef*>(content.data()),
                     static_cast<uLong>(content.size())),
            Z_OK);
  buffer.resize(length);
  return buffer;
}

TEST(CompressionTest, PiecesMakeTheBytesOfTheOneCallCompressor) {
  std::string text;
  while (text.size() < (3u << 20)) text += "waypoint " + std::to_string(text.size() % 977) + " retreat\n";
  struct Case {
    const char* name;
    std::string content;
  };
  const Case cases[] = {
      {"empty", ""},
      {"a few bytes", "abc"},
      {"noise of one piece", noise(60000, 11)},
      {"noise of many pieces", noise(1 << 20, 12)},
      {"text of 3 MiB", text},
      {"16 MiB of zeros", std::string(16u << 20, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PieceSink sink;
    ASSERT_TRUE(compressInPieces(c.content, sink));
    EXPECT_EQ(sink.joined(), oneCallCompress(c.content));
    for (const std::string& piece : sink.pieces) {
      // Even empty content makes a stream with a header and a checksum, so there is no reason to
      // hand the sink an empty piece.
      EXPECT_FALSE(piece.empty());
      EXPECT_LE(piece.size(), kCompressedPieceSize);
    }
    std::string whole;
    ASSERT_TRUE(compressString(c.content, whole));
    EXPECT_EQ(whole, sink.joined());
  }
}

TEST(CompressionTest, StopsAtThePieceTheSinkRefuses) {
  const std::string content = noise(1 << 20, 13);
  PieceSink sink(2);
  EXPECT_FALSE(compressInPieces(content, sink));
  ASSERT_EQ(sink.pieces.size(), 2u);
  // The two accepted pieces are full ones: pieces are cut at kCompressedPieceSize, and only the
  // last of a stream may be shorter.
  EXPECT_EQ(sink.joined(), oneCallCompress(content).substr(0, 2 * kCompressedPieceSize));
}

// Each thread reuses one deflate state: a stream its sink cut short must not
// leak into the next, nor a stream made inside a sink's write into the one
// being written, nor one thread's streams into another's.
TEST(CompressionTest, StreamsThatShareTheThreadsStateStayApart) {
  const std::string large = noise(1 << 20, 14);
  const std::string small = "tank_patrol";
  PieceSink refusing(1);
  // The sink takes one piece and refuses the next, which abandons the stream halfway through; the
  // small stream made right after it must show nothing of that.
  EXPECT_FALSE(compressInPieces(large, refusing));
  EXPECT_EQ(stream(small), oneCallCompress(small));

  // Writes each piece it is given, and the stream of that piece beside it.
  class CompressingSink : public ContentSink {
   public:
    bool write(std::string_view piece) override {
      pieces.emplace_back(piece);
      std::string inner;
      // This runs while the outer stream is still being written on the same thread, so the inner
      // one must not disturb the outer one's state.
      if (!compressString(piece, inner)) return false;
      inners.push_back(std::move(inner));
      return true;
    }
    std::vector<std::string> pieces;
    std::vector<std::string> inners;
  };
  CompressingSink nesting;
  ASSERT_TRUE(compressInPieces(large, nesting));
  std::string joined;
  for (std::size_t i = 0; i < nesting.pieces.size(); ++i) {
    joined += nesting.pieces[i];
    EXPECT_EQ(nesting.inners[i], oneCallCompress(nesting.pieces[i])) << "piece " << i;
  }
  EXPECT_EQ(joined, oneCallCompress(large));

  std::string fromAnotherThread;
  std::thread other([&] { fromAnotherThread = stream(large); });
  const std::string fromThisThread = stream(small);
  // The other thread writes fromAnotherThread, so it may be read only after the join.
  other.join();
  EXPECT_EQ(fromAnotherThread, oneCallCompress(large));
  EXPECT_EQ(fromThisThread, oneCallCompress(small));
}

// The one-call decoder retried with doubling buffers: the behaviour the
// streaming decoder must reproduce for every input.
bool retryingUncompress(const std::string& input, std::string& output) {
  uLongf capacity = kInitialDecompressCapacity;
  for (;;) {
    std::string buffer(capacity, '\0');
    uLongf length = capacity;
    const int result = uncompress(reinterpret_cast<Bytef*>(buffer.data()), &length,
                                  reinterpret_cast<const Bytef*>(input.data()), static_cast<uLong>(input.size()));
    // Too little room is the one result worth a retry. A stream cut short is reported as
    // Z_DATA_ERROR once the buffer has room to spare, so the loop ends for it as well.
    if (result == Z_BUF_ERROR) {
      capacity *= 2;
      continue;
    }
    if (result != Z_OK) return false;
    buffer.resize(length);
    // Assigned only after success, which gives the reference the same rule as decompressString: a
    // failure leaves the output alone.
    output = buffer;
    return true;
  }
}

TEST(CompressionTest, AgreesWithTheRetryingOneCallDecoderOnDamagedStreams) {
  std::mt19937 generator(77);
  const std::string contents[] = {"", "abc", std::string(1024, 'z'), noise(1024, 8), noise(3000, 9),
                                  std::string(2500, 'a') + noise(700, 10)};
  for (const std::string& content : contents) {
    const std::string good = stream(content);
    for (int trial = 0; trial < 300; ++trial) {
      std::string input = good;
      // The four kinds of damage are a cut, a flipped bit, up to 15 bytes added at the end, and an
      // overwritten byte. Some trials leave a valid stream, since the cut may keep the full length
      // and the new byte may equal the old, so both outcomes are compared.
      switch (trial % 4) {
        case 0: input.resize(generator() % (good.size() + 1)); break;
        case 1: input[generator() % input.size()] ^= static_cast<char>(1 << (generator() % 8)); break;
        case 2: input += noise(generator() % 16, generator()); break;
        case 3: input[generator() % input.size()] = static_cast<char>(generator()); break;
      }
      std::string expected = "before";
      std::string actual = "before";
      const bool expectedOk = retryingUncompress(input, expected);
      ASSERT_EQ(decompressString(input, actual, kInitialDecompressCapacity), expectedOk)
          << "content size " << content.size() << ", trial " << trial;
      // Compared after failures too, where both strings must still read "before".
      ASSERT_EQ(actual, expected);
    }
  }
}

}  // namespace
}  // namespace quorlc
