// The instructions a processor of the i686 (P6) generation executes, as the
// GNU disassembler names them in AT&T syntax, and a reader of its listings.
// Anything newer (MMX, SSE and later, their registers, CET and MPX prefixes,
// fisttp, popcnt, ...) is not in the set, so a module that uses it fails.
#pragma once

#include <cstdint>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace compat {

inline const std::set<std::string>& i686_mnemonics() {
    static const std::set<std::string> mnemonics = [] {
        std::set<std::string> set = {
            // integer instructions of the 8086 to the Pentium Pro
            "aaa", "aad", "aam", "aas", "adc", "add", "and", "arpl", "bound", "bsf", "bsr", "bswap", "bt", "btc",
            "btr", "bts", "call", "lcall", "cbtw", "cwtl", "cwtd", "cltd", "clc", "cld", "cli", "clts", "cmc",
            "cmp", "cmps", "cmpxchg", "cmpxchg8b", "cpuid", "daa", "das", "dec", "div", "enter", "hlt", "idiv",
            "imul", "in", "inc", "ins", "int", "int3", "into", "invd", "invlpg", "iret", "jcxz", "jecxz", "jmp",
            "ljmp", "lahf", "lar", "lds", "lea", "leave", "les", "lfs", "lgdt", "lgs", "lidt", "lldt", "lmsw",
            "lods", "loop", "loope", "loopne", "loopz", "loopnz", "lsl", "lss", "ltr", "mov", "movs", "movzbl",
            "movzbw", "movzwl", "movsbl", "movsbw", "movswl", "mul", "neg", "nop", "not", "or", "out", "outs",
            "pop", "popa", "popf", "push", "pusha", "pushf", "rcl", "rcr", "rdmsr", "rdpmc", "rdtsc", "ret",
            "lret", "rol", "ror", "rsm", "sahf", "sal", "sar", "sbb", "scas", "sgdt", "shl", "shld", "shr",
            "shrd", "sidt", "sldt", "smsw", "stc", "std", "sti", "stos", "str", "sub", "test", "ud2", "verr",
            "verw", "wait", "fwait", "wbinvd", "wrmsr", "xadd", "xchg", "xlat", "or", "xor",
            // x87 floating point, with the P6 additions fcmov, fcomi, fucomi
            "f2xm1", "fabs", "fadd", "faddp", "fiadd", "fbld", "fbstp", "fchs", "fclex", "fnclex", "fcmovb",
            "fcmove", "fcmovbe", "fcmovu", "fcmovnb", "fcmovne", "fcmovnbe", "fcmovnu", "fcom", "fcomp",
            "fcompp", "fcomi", "fcomip", "fucomi", "fucomip", "fcos", "fdecstp", "fdiv", "fdivp", "fidiv",
            "fdivr", "fdivrp", "fidivr", "ffree", "ficom", "ficomp", "fild", "fincstp", "finit", "fninit",
            "fist", "fistp", "fld", "fld1", "fldcw", "fldenv", "fldl2e", "fldl2t", "fldlg2", "fldln2", "fldpi",
            "fldz", "fmul", "fmulp", "fimul", "fnop", "fpatan", "fprem", "fprem1", "fptan", "frndint", "frstor",
            "fsave", "fnsave", "fscale", "fsin", "fsincos", "fsqrt", "fst", "fstcw", "fnstcw", "fstenv",
            "fnstenv", "fstp", "fstsw", "fnstsw", "fsub", "fsubp", "fisub", "fsubr", "fsubrp", "fisubr", "ftst",
            "fucom", "fucomp", "fucompp", "fxam", "fxch", "fxtract", "fyl2x", "fyl2xp1",
        };
        for (const char* condition : {"o", "no", "b", "c", "nae", "ae", "nb", "nc", "e", "z", "ne", "nz", "be",
                                      "na", "a", "nbe", "s", "ns", "p", "pe", "np", "po", "l", "nge", "ge", "nl",
                                      "le", "ng", "g", "nle"}) {
            set.insert(std::string("j") + condition);
            set.insert(std::string("set") + condition);
            set.insert(std::string("cmov") + condition);
        }
        return set;
    }();
    return mnemonics;
}

// Prefixes the disassembler prints as a word of their own before the
// instruction.
inline const std::set<std::string>& i686_prefixes() {
    static const std::set<std::string> prefixes = {"rep", "repz", "repe", "repnz", "repne", "lock", "data16",
                                                   "addr16", "cs", "ds", "es", "fs", "gs", "ss"};
    return prefixes;
}

// Whether the disassembler's mnemonic names an i686 instruction: as listed,
// or with an operand-size letter (b, w, l, s, t) or the "ll" of a 64-bit x87
// integer after it.
inline bool is_i686_mnemonic(const std::string& mnemonic) {
    const auto& set = i686_mnemonics();
    if (set.count(mnemonic)) return true;
    if (mnemonic.size() > 1 && std::string("bwlst").find(mnemonic.back()) != std::string::npos &&
        set.count(mnemonic.substr(0, mnemonic.size() - 1)))
        return true;
    return mnemonic.size() > 2 && mnemonic.ends_with("ll") && set.count(mnemonic.substr(0, mnemonic.size() - 2));
}

// Registers that exist only from MMX on (mm, xmm, ymm, zmm), the AVX-512
// masks and the MPX bounds.
inline bool names_a_post_i686_register(const std::string& operands) {
    static const std::regex registers(R"(%(x|y|z)?mm[0-9]|%k[0-7]\b|%bnd[0-3])");
    return std::regex_search(operands, registers);
}

struct Instruction {
    std::uint32_t address = 0;
    std::string prefix_and_mnemonic;  // as printed, prefixes included
    std::string mnemonic;             // the instruction itself
    std::string operands;
    std::string line;
};

// Reads the instructions of a listing made with `objdump -d
// --no-show-raw-insn`: lines "address:<tab>mnemonic operands".
inline std::vector<Instruction> read_listing(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open the disassembly " + path);
    static const std::regex line_pattern(R"(^\s*([0-9a-f]+):\t(.*)$)");
    std::vector<Instruction> instructions;
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, line_pattern)) continue;
        Instruction instruction;
        instruction.address = static_cast<std::uint32_t>(std::stoul(match[1].str(), nullptr, 16));
        instruction.line = line;
        std::istringstream words(match[2].str());
        std::string word;
        while (words >> word) {
            if (!instruction.prefix_and_mnemonic.empty()) instruction.prefix_and_mnemonic += ' ';
            instruction.prefix_and_mnemonic += word;
            if (!i686_prefixes().count(word)) break;
        }
        instruction.mnemonic = word;
        std::getline(words, instruction.operands);
        instructions.push_back(instruction);
    }
    return instructions;
}

}  // namespace compat
