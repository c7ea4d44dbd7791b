#pragma once
// Every ASCII letter and the bytes just outside the letters' two ranges ('@' and '[' around
// 'A' to 'Z', '`' and '{' around 'a' to 'z'), with what folding to lower case makes of
// each: a folding path whose range is one letter too narrow or too wide fails on them.

namespace fw::test {

struct AsciiFold {
    char in;
    char folded;
};

inline constexpr AsciiFold kAsciiFolds[] = {
    {'@', '@'}, {'A', 'a'}, {'B', 'b'}, {'C', 'c'}, {'D', 'd'}, {'E', 'e'}, {'F', 'f'}, {'G', 'g'},
    {'H', 'h'}, {'I', 'i'}, {'J', 'j'}, {'K', 'k'}, {'L', 'l'}, {'M', 'm'}, {'N', 'n'}, {'O', 'o'},
    {'P', 'p'}, {'Q', 'q'}, {'R', 'r'}, {'S', 's'}, {'T', 't'}, {'U', 'u'}, {'V', 'v'}, {'W', 'w'},
    {'X', 'x'}, {'Y', 'y'}, {'Z', 'z'}, {'[', '['}, {'`', '`'}, {'a', 'a'}, {'b', 'b'}, {'c', 'c'},
    {'d', 'd'}, {'e', 'e'}, {'f', 'f'}, {'g', 'g'}, {'h', 'h'}, {'i', 'i'}, {'j', 'j'}, {'k', 'k'},
    {'l', 'l'}, {'m', 'm'}, {'n', 'n'}, {'o', 'o'}, {'p', 'p'}, {'q', 'q'}, {'r', 'r'}, {'s', 's'},
    {'t', 't'}, {'u', 'u'}, {'v', 'v'}, {'w', 'w'}, {'x', 'x'}, {'y', 'y'}, {'z', 'z'}, {'{', '{'},
};

// The byte of the other letter case ('a' for 'A', '`' for '@'): a letter's partner folds to
// the same letter, a neighbour's is another character.
inline char CasePartner(char c) {
    return static_cast<char>(c ^ 0x20);
}

inline bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace fw::test
