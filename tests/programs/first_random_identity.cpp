// The first identity that randomizeScriptId makes in a fresh process. The
// generator is never seeded, and the C standard gives a generator that was
// never seeded the state of seed 1, so the identity must be the low bytes of
// the first 16 draws of seed 1 of this platform's C library, in every run.
// Exits 0 when it is, 1 when it is not, and 77 (skipped) on a C library whose
// sequence is not listed here.
#include <cstdio>
#include <string>
#include <string_view>

#include <quorlc/compiled_script.h>
#include <quorlc/id_text.h>
#include <quorlc/known_script_ids.h>

namespace {

#if defined(_WIN32)
constexpr std::string_view kFirstDraws = "2923be84e16cd6ae529049f1f1bbe9eb";  // the Microsoft C runtime's
#elif defined(__GLIBC__)
constexpr std::string_view kFirstDraws = "67c6697351ff4aec29cdbaabf2fbe346";
#else
constexpr std::string_view kFirstDraws;
#endif

constexpr int kSkipped = 77;

}  // namespace

int main() {
  if (kFirstDraws.empty()) {
    std::fputs("the first draws of this C library's rand are not known here\n", stderr);
    return kSkipped;
  }
  quorlc::CompiledScript script = quorlc::CompiledScript::fromBytes("unseeded", "");
  script.setId(quorlc::ScriptId(quorlc::kScriptIdSize, '\0'));
  quorlc::randomizeScriptId(script);
  const std::string made = quorlc::scriptIdHex(script);
  if (made == kFirstDraws) return 0;
  std::fprintf(stderr, "the first identity is %s, expected %s\n", made.c_str(), std::string(kFirstDraws).c_str());
  return 1;
}
