#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "variables/RecordComposant.h"

class POpera;

// How the text of a receptivity, or of an action's condition, is read: its
// terms, and what each comparison compares with. The equation compiler
// reads through these functions, and so does the receptivity dialog that
// tells the student how each constant is read: a memory byte or word is
// compared with a hexadecimal constant ("m1=10" is m1 = 16), while the
// action "M1=10" stores ten.
namespace lectureequation {

// An empty equation, or one that begins with "1", always holds: none of
// its terms is read.
bool VraieSansTermes(const std::string& equation);

// One term, between the operators "." (AND) and "+" (OR). `prefixe` is the
// code written before it: 1 the negation (0xAF), 2 the rising edge (0xAD),
// 3 the falling edge (0xAE), 0 none. `et`: the term ends on "." (a trailing
// operator stays inside the last term).
struct Terme {
    std::string texte;
    char prefixe = 0;
    bool et = false;
};
std::vector<Terme> Termes(const std::string& equation);

// The cards whose analog inputs are numbered channels (H records): the
// other cards have one analog input (V records).
bool VoiesNumerotees(char carte);

// A comparison term as the compiler reads it: "v>=100", "e<1F", "f>w3",
// "m12>=A", "m3=m4", "w2>12C".
struct Comparaison {
    enum Comparande { CONSTANTE, MEMOIRE, MOT };
    int code = -1;            // "=" 0, "#" 1, ">" 2, "<" 3, ">=" 4, "<=" 5
    std::size_t position = 0; // where the operator starts in the term
    std::size_t longueur = 0; // and its length
    Comparande comparande = CONSTANTE;
    int base = 10;        // the base its number is read in
    long long nombre = 0; // the number read; a comparand with no digit reads as 0
    // A constant's field: 2 hexadecimal digits (a byte; a negative value
    // keeps its low byte) or 4 (a word, 0 to FFFF). A memory or word
    // number takes one byte, 0 to FF.
    int chiffres = 2;
    bool tient = false; // the number fits its field
    // What the card compares with: a byte constant's low byte, a word
    // constant, or the number of the memory or word.
    long long Valeur() const { return comparande == CONSTANTE && chiffres == 2 ? (nombre & 0xFF) : nombre; }
};

// Reads `terme` as a comparison of `c`, the component the term resolves
// to, on card `carte`: an analog input, or an internal memory byte ("m...")
// or word ("w..."). False when the term is none of these or has no
// comparison operator.
bool LitComparaison(const std::string& terme, const composant& c, char carte, Comparaison& out);

// The term with its operator replaced by the opposite one: "=" and "#",
// ">" and "<=", "<" and ">=".
std::string Contraire(const std::string& terme, const Comparaison& c);

// Each comparison with a constant in the terms of `equation`, in order,
// the names resolved against `pop` (which is not modified): the term as
// written (prefix left out), the name compared, and how its constant is read.
struct ConstanteLue {
    std::string terme;
    std::string nom;
    Comparaison comparaison;
};
std::vector<ConstanteLue> ConstantesLues(const std::string& equation, const POpera& pop);

// One line for the student (code-page bytes): "m1=10 : m1 vaut 16
// (hexad\xE9cimal)", "v>=100 : v vaut 100 ou plus (d\xE9cimal)"; a constant
// its field cannot hold: "m1=100 : refus\xE9, 256 (hexad\xE9cimal) ne tient
// pas dans un octet".
std::string DecritConstante(const ConstanteLue& c);

} // namespace lectureequation
