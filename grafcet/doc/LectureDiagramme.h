#pragma once

#include <cstdio>
#include <string>

class Grafcet;

// The one reader of diagram files, shared by the diagram document and the
// command line. Reading is in two steps so that a caller can learn whether
// the file can be read before it gives anything up (the document's Revert
// opens first, then empties the diagram, then reads).
//
// What each caller makes of the outcome stays its own: the document treats a
// missing file as a new diagram and a read error as an incomplete file, the
// command line refuses both.
class LectureDiagramme {
public:
    enum class Acces {
        Absent,  // nothing at that path
        Ouvert,  // ready for Lit
        Refuse,  // something is there that cannot be read as a diagram
    };
    enum class Resultat {
        Complet,
        Incomplet,     // the file ended inside a record: the complete records were kept
        ErreurLecture, // the system failed while reading: what was read before is kept
    };

    explicit LectureDiagramme(std::string chemin);
    ~LectureDiagramme();
    LectureDiagramme(const LectureDiagramme&) = delete;
    LectureDiagramme& operator=(const LectureDiagramme&) = delete;

    // Opens the file for reading. Only a regular file is a diagram: a
    // directory is refused, and so are pipes and devices, which could block
    // or never end, unless `accepteFlux` is set (the command line reads what
    // it is given, "/dev/stdin" included).
    Acces Ouvre(bool accepteFlux = false);
    // Appends the file's elements to `g` in file order and closes the file.
    // Only after Ouvre answered Ouvert.
    Resultat Lit(Grafcet& g);

    const std::string& Chemin() const { return chemin; }
    // Why Ouvre did not answer Ouvert, or why Lit failed, in French and
    // without the path; empty otherwise.
    const std::string& Raison() const { return raison; }
    // After Lit: the bars of the diagram whose stored link count is not the
    // number of branches that touch them, told in French (UTF-8) without the
    // path, one line per bar (see MessageEcartsLiaisons); empty when every
    // count agrees. The counts themselves are kept as read.
    const std::string& AvertissementLiaisons() const { return avertissementLiaisons; }

private:
    std::string chemin;
    std::string raison;
    std::string avertissementLiaisons;
    FILE* f = nullptr;
};
