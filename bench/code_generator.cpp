#include "code_generator.h"

#include <array>
#include <string_view>

#include "random.h"

namespace quorlc::bench {
namespace {

// What follows an instruction's opcode bytes, and how the generator picks it.
enum class Operand : std::uint8_t {
  None,
  FrameOffset,    // 8-bit displacement from ebp: a local below it or an argument above it
  FieldOffset8,   // 8-bit displacement into the object at esi
  FieldOffset32,  // 32-bit displacement into the object at esi
  StackAdjust,    // 8-bit count of bytes taken from a stack pointer
  Constant,       // 32-bit immediate, mostly small
  Mask,           // 32-bit immediate bit mask
  PoppedBytes,    // 16-bit count of argument bytes that retn removes
  Branch,         // 32-bit displacement to a place in the same function
  Call,           // 32-bit displacement to a function, or 0 with a function ref
};

constexpr std::size_t operandSize(Operand operand) {
  switch (operand) {
    case Operand::None:
      return 0;
    case Operand::FrameOffset:
    case Operand::FieldOffset8:
    case Operand::StackAdjust:
      return 1;
    case Operand::PoppedBytes:
      return 2;
    case Operand::FieldOffset32:
    case Operand::Constant:
    case Operand::Mask:
    case Operand::Branch:
    case Operand::Call:
      return 4;
  }
  return 0;
}

struct InstructionForm {
  std::string_view opcode;
  Operand operand;
  std::uint32_t weight;  // how often the form is drawn inside a function, relative to the others
};

// The listing's instruction forms that occur inside function bodies, weighted
// towards the loads, stores, pushes and calls that dominate compiled code.
constexpr auto kBodyForms = std::to_array<InstructionForm>({
    {"\x03\x45", Operand::FrameOffset, 4},      // add eax, [ebp+d]
    {"\x05", Operand::Constant, 2},             // add eax, imm
    {"\x0B\x45", Operand::FrameOffset, 1},      // or eax, [ebp+d]
    {"\x0F\x84", Operand::Branch, 4},           // jz
    {"\x0F\x85", Operand::Branch, 4},           // jnz
    {"\x0F\x8C", Operand::Branch, 1},           // jl
    {"\x0F\x8D", Operand::Branch, 1},           // jge
    {"\x0F\x8E", Operand::Branch, 1},           // jle
    {"\x0F\x8F", Operand::Branch, 1},           // jg
    {"\x21\xC0", Operand::None, 2},             // and eax, eax
    {"\x25", Operand::Mask, 1},                 // and eax, imm
    {"\x2B\x45", Operand::FrameOffset, 2},      // sub eax, [ebp+d]
    {"\x2D", Operand::Constant, 1},             // sub eax, imm
    {"\x31\xC0", Operand::None, 3},             // xor eax, eax
    {"\x3B\x45", Operand::FrameOffset, 2},      // cmp eax, [ebp+d]
    {"\x3B\x46", Operand::FieldOffset8, 2},     // cmp eax, [esi+d]
    {"\x3D", Operand::Constant, 3},             // cmp eax, imm
    {"\x40", Operand::None, 1},                 // inc eax
    {"\x50", Operand::None, 10},                // push eax
    {"\x51", Operand::None, 1},                 // push ecx
    {"\x53", Operand::None, 1},                 // push ebx
    {"\x56", Operand::None, 2},                 // push esi
    {"\x57", Operand::None, 1},                 // push edi
    {"\x58", Operand::None, 3},                 // pop eax
    {"\x59", Operand::None, 3},                 // pop ecx
    {"\x5B", Operand::None, 1},                 // pop ebx
    {"\x5E", Operand::None, 2},                 // pop esi
    {"\x5F", Operand::None, 1},                 // pop edi
    {"\x83\xEF", Operand::StackAdjust, 1},      // sub edi, imm
    {"\x89\x06", Operand::None, 1},             // mov [esi], eax
    {"\x89\x45", Operand::FrameOffset, 8},      // mov [ebp+d], eax
    {"\x89\x46", Operand::FieldOffset8, 4},     // mov [esi+d], eax
    {"\x89\x86", Operand::FieldOffset32, 1},    // mov [esi+d], eax
    {"\x89\xD0", Operand::None, 1},             // mov eax, edx
    {"\x8B\x45", Operand::FrameOffset, 12},     // mov eax, [ebp+d]
    {"\x8B\x46", Operand::FieldOffset8, 6},     // mov eax, [esi+d]
    {"\x8B\x5E", Operand::FieldOffset8, 1},     // mov ebx, [esi+d]
    {"\x8B\x75", Operand::FrameOffset, 2},      // mov esi, [ebp+d]
    {"\x8B\x7E", Operand::FieldOffset8, 1},     // mov edi, [esi+d]
    {"\x8B\x86", Operand::FieldOffset32, 1},    // mov eax, [esi+d]
    {"\x8D\x06", Operand::None, 1},             // lea eax, [esi]
    {"\x8D\x46", Operand::FieldOffset8, 1},     // lea eax, [esi+d]
    {"\x8D\x86", Operand::FieldOffset32, 1},    // lea eax, [esi+d]
    {"\x99", Operand::None, 1},                 // cdq
    {"\xBA", Operand::Constant, 1},             // mov edx, imm
    {"\xB8", Operand::Constant, 8},             // mov eax, imm
    {"\xB9", Operand::Constant, 1},             // mov ecx, imm
    {"\xE9", Operand::Branch, 3},               // jmp
    {"\xE8", Operand::Call, 10},                // call
    {"\xF7\x6D", Operand::FrameOffset, 1},      // imul [ebp+d]
    {"\xF7\xD8", Operand::None, 1},             // neg eax
    {"\xF7\xEA", Operand::None, 1},             // imul edx
    {"\xF7\xF9", Operand::None, 1},             // idiv ecx
});

constexpr std::uint32_t totalWeight() {
  std::uint32_t total = 0;
  for (const InstructionForm& form : kBodyForms) total += form.weight;
  return total;
}

constexpr std::size_t kMaxInstruction = 6;  // two opcode bytes and a 32-bit operand
constexpr std::size_t kMaxEpilogue = 6;     // mov esp, ebp; pop ebp; retn imm16
constexpr std::uint32_t kEngineFunctions = 400;
constexpr std::uint32_t kMaxBodyInstructions = 60;

class CodeBuilder {
 public:
  CodeBuilder(std::size_t size, std::uint32_t seed) : limit_(size), random_(seed) {}

  GeneratedCode build() && {
    while (fits(kMaxInstruction + kMaxEpilogue)) function();
    code_.bytes.append(limit_ - code_.bytes.size(), '\xC3');  // ret, up to the exact size
    return std::move(code_);
  }

 private:
  bool fits(std::size_t bytes) const { return code_.bytes.size() + bytes <= limit_; }
  std::uint32_t position() const { return static_cast<std::uint32_t>(code_.bytes.size()); }

  void put(std::string_view bytes) { code_.bytes += bytes; }
  void putLittleEndian(std::uint32_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) code_.bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  }

  void function() {
    functionStart_ = position();
    code_.functionStarts.push_back(functionStart_);
    put("\x55");      // push ebp
    put("\x89\xE5");  // mov ebp, esp
    put("\x83\xEC");  // sub esp, locals
    putLittleEndian(4 * (1 + random_.below(16)), 1);

    const std::uint32_t count = 4 + random_.below(kMaxBodyInstructions);
    for (std::uint32_t i = 0; i < count && fits(kMaxInstruction + kMaxEpilogue); ++i) instruction(pickForm());

    put("\x89\xEC");  // mov esp, ebp
    put("\x5D");      // pop ebp
    if (random_.oneIn(3)) {
      put("\xC2");  // retn
      putLittleEndian(operandValue(Operand::PoppedBytes), operandSize(Operand::PoppedBytes));
    } else {
      put("\xC3");  // ret
    }
  }

  const InstructionForm& pickForm() {
    std::uint32_t draw = random_.below(totalWeight());
    for (const InstructionForm& form : kBodyForms) {
      if (draw < form.weight) return form;
      draw -= form.weight;
    }
    return kBodyForms.back();
  }

  void instruction(const InstructionForm& form) {
    put(form.opcode);
    putLittleEndian(operandValue(form.operand), operandSize(form.operand));
  }

  // The operand of an instruction whose opcode bytes have just been put.
  std::uint32_t operandValue(Operand operand) {
    const std::uint32_t next = position() + static_cast<std::uint32_t>(operandSize(operand));
    switch (operand) {
      case Operand::None:
        return 0;
      case Operand::FrameOffset:
        return random_.oneIn(2) ? -4u * (1 + random_.below(16)) : 8 + 4 * random_.below(6);
      case Operand::FieldOffset8:
        return 4 * random_.below(32);
      case Operand::FieldOffset32:
        return 128 + 4 * random_.below(1024);
      case Operand::StackAdjust:
        return 4 * (1 + random_.below(8));
      case Operand::Constant:
        if (random_.oneIn(10)) return random_.below(0xFFFFFFFFu);
        return random_.oneIn(4) ? random_.below(1000) : random_.below(16);
      case Operand::Mask:
        return random_.oneIn(2) ? 0xFFu : 1u << random_.below(32);
      case Operand::PoppedBytes:
        return 4 * random_.below(6);
      case Operand::Branch:
        return functionStart_ + random_.below(next - functionStart_ + 128) - next;
      case Operand::Call:
        if (random_.oneIn(4)) return code_.functionStarts[random_.below(functionCount())] - next;
        // Engine calls are left 0 and named by a function ref; a few engine
        // functions are called far more often than the rest.
        code_.functionRefs.emplace_back(position(),
                                        std::min(random_.below(kEngineFunctions), random_.below(kEngineFunctions)));
        return 0;
    }
    return 0;
  }

  std::uint32_t functionCount() const { return static_cast<std::uint32_t>(code_.functionStarts.size()); }

  std::size_t limit_;
  Random random_;
  GeneratedCode code_;
  std::uint32_t functionStart_ = 0;
};

}  // namespace

GeneratedCode generateCode(std::size_t size, std::uint32_t seed) { return CodeBuilder(size, seed).build(); }

}  // namespace quorlc::bench
