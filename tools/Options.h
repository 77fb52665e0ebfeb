#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The one option parser of the subcommands, so that every command accepts
// its options the same way and refuses them with the same words.
//
// An argument that starts with "-" (other than "-" alone, which names
// standard input or output) is an option; the others are the positional
// arguments, kept in order. An option with a value takes the next argument,
// whatever it looks like.
struct Option {
    const char* nom;                 // "--zoom", "-o", "--fugaces"
    std::string* valeur = nullptr;   // receives the value; null for a flag
    bool* drapeau = nullptr;         // set when the flag is given
    // Checks the value and takes it where it goes; returns the refusal
    // (French, without the "veldra-cli: " prefix) or an empty text.
    // When set, `valeur` may be null.
    std::function<std::string(const std::string&)> verifie = {};
    // Whether the option takes a value.
    bool AvecValeur() const { return valeur != nullptr || static_cast<bool>(verifie); }
};

// "veldra-cli: message" on standard error; returns STATUT_ILLISIBLE.
int RefuseArguments(const std::string& message);

// The message of a refused option: "option inconnue « --x »".
std::string OptionInconnue(const std::string& nom);
// The message of an option given last without its value.
std::string ValeurManquante(const std::string& nom);

// Reads `args`. STATUT_OK, or STATUT_ILLISIBLE after one line on standard
// error: an unknown option, an option without its value, a value its check
// refuses, or more than `maximum` positional arguments (then `trop` is the
// message). Stops at the first refusal.
int LitOptions(const std::vector<std::string>& args, const std::vector<Option>& options,
               std::vector<std::string>& positionnels, std::size_t maximum = static_cast<std::size_t>(-1),
               const char* trop = "un seul diagramme à la fois");
