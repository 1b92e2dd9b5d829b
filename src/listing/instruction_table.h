#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quorlc {

// One instruction form the script compiler emits: the opcode bytes, the text
// with its operand conversion, the number of operand bytes and whether the
// operand is a jump or call displacement.
struct InstructionRow {
  std::string_view opcode;
  std::string_view format;
  std::int32_t operandSize;
  bool relative;
};

// The forms in the order the Assembler adds them. The empty opcode is the
// fallback for a byte that no other form matches: the byte is its own operand.
// No one-byte opcode begins a two-byte one, so the two-byte forms can be tried
// first.
inline constexpr auto kInstructionRows = std::to_array<InstructionRow>({
    {"", "db      %i", 1, false},
    {"\x03\x45", "add     eax, [ebp%+i]", 1, false},
    {"\x05", "add     eax, %i", 4, false},
    {"\x0B\x45", "or      eax, [ebp%+i]", 1, false},
    {"\x0F\x84", "jz      %i", 4, true},
    {"\x0F\x85", "jnz     %i", 4, true},
    {"\x0F\x8C", "jl      %i", 4, true},
    {"\x0F\x8D", "jge     %i", 4, true},
    {"\x0F\x8E", "jle     %i", 4, true},
    {"\x0F\x8F", "jg      %i", 4, true},
    {"\x21\xC0", "and     eax, eax", 0, false},
    {"\x25", "and     eax, %.8Xh", 4, false},
    {"\x2B\x45", "sub     eax, [ebp%+i]", 1, false},
    {"\x2D", "sub     eax, %i", 4, false},
    {"\x31\xC0", "xor     eax, eax", 0, false},
    {"\x3B\x45", "cmp     eax, [ebp%+i]", 1, false},
    {"\x3B\x46", "cmp     eax, [esi%+i]", 1, false},
    {"\x3D", "cmp     eax, %i", 4, false},
    {"\x40", "inc     eax", 0, false},
    {"\x50", "push    eax", 0, false},
    {"\x51", "push    ecx", 0, false},
    {"\x53", "push    ebx", 0, false},
    {"\x55", "push    ebp", 0, false},
    {"\x56", "push    esi", 0, false},
    {"\x57", "push    edi", 0, false},
    {"\x58", "pop     eax", 0, false},
    {"\x59", "pop     ecx", 0, false},
    {"\x5B", "pop     ebx", 0, false},
    {"\x5D", "pop     ebp", 0, false},
    {"\x5E", "pop     esi", 0, false},
    {"\x5F", "pop     edi", 0, false},
    {"\x83\xEC", "sub     esp, %i", 1, false},
    {"\x83\xEF", "sub     edi, %i", 1, false},
    {"\x89\x06", "mov     [esi], eax", 0, false},
    {"\x89\x45", "mov     [ebp%+i], eax", 1, false},
    {"\x89\x46", "mov     [esi%+i], eax", 1, false},
    {"\x89\x86", "mov     [esi%+i], eax", 4, false},
    {"\x89\xD0", "mov     eax, edx", 0, false},
    {"\x89\xE5", "mov     ebp, esp", 0, false},
    {"\x89\xEC", "mov     esp, ebp", 0, false},
    {"\x8B\x45", "mov     eax, [ebp%+i]", 1, false},
    {"\x8B\x46", "mov     eax, [esi%+i]", 1, false},
    {"\x8B\x5E", "mov     ebx, [esi%+i]", 1, false},
    {"\x8B\x75", "mov     esi, [ebp%+i]", 1, false},
    {"\x8B\x7E", "mov     edi, [esi%+i]", 1, false},
    {"\x8B\x86", "mov     eax, [esi%+i]", 4, false},
    {"\x8D\x06", "lea     eax, [esi]", 0, false},
    {"\x8D\x46", "lea     eax, [esi%+i]", 1, false},
    {"\x8D\x86", "lea     eax, [esi%+i]", 4, false},
    {"\x99", "cdq", 0, false},
    {"\xBA", "mov     edx, %i", 4, false},
    {"\xB8", "mov     eax, %i", 4, false},
    {"\xB9", "mov     ecx, %i", 4, false},
    {"\xC2", "retn    %i", 2, false},
    {"\xC3", "ret", 0, false},
    {"\xE9", "jmp     %i", 4, true},
    {"\xE8", "call    $%+i", 4, true},
    {"\xF7\x6D", "imul    [ebp%+i]", 1, false},
    {"\xF7\xD8", "neg     eax", 0, false},
    {"\xF7\xEA", "imul    edx", 0, false},
    {"\xF7\xF9", "idiv    ecx", 0, false},
});
static_assert(kInstructionRows.size() == 61);

}  // namespace quorlc
