/*
 * Looks up the fixed French texts shared by the windows. Command hints and card names are
 * function-local maps built on first use, and each lookup returns an empty string for a key it
 * does not hold. The operative-part caption and the document title replace an empty input with a
 * placeholder, so a menu item or title bar never shows blank text.
 */
#include "Textes.h"

#include <QFileInfo>

#include <map>

namespace textes {

QString LibellePartie(const QString& nom)
{
    // An empty name means no part is chosen yet, so the menu shows the placeholder instead of an
    // empty item.
    return nom.isEmpty() ? QStringLiteral("(aucune partie opérative)") : nom;
}

QString Indication(int id)
{
    // Built once, on the first call, then reused. The eight recent-file ids from 24351 to 24358
    // share one hint.
    static const std::map<int, const char*> indications = {
        {299, "Sélectionner le coefficient de Zoom"},
        {300, "Affichage zoom 1"},
        {301, "Affichage zoom 2"},
        {302, "Affichage Zoom 3"},
        {311, "Copier vers le presse papier"},
        {2008, "Aide sur ..."},
        {2009, "A propos de VELDRA"},
        {2010, "Aide sur VELDRA"},
        {24310, "Quitter Veldra"},
        {24320, "Menu Editer"},
        {24321, "Annule la dernière suppression"},
        {24322, "Couper les éléments sélectionnés"},
        {24323, "Copie la sélection dans le presse-papiers"},
        {24324, "Coller les éléments sélectionner"},
        {24325, "Effacer la sélection"},
        {24326, "Effacer tous les éléments du document"},
        {24327, "Défaire la dernière modification du grafcet"},
        {24328, "Refaire la dernière modification défaite"},
        {24331, "Créer un nouveau grafcet"},
        {24332, "Ouvrir un fichier grafcet"},
        {24333, "Sauvergarder le grafcet courant"},
        {24334, "Sauvegarder sous "},
        {24337, "Imprimer le document courant"},
        {24338, "Configurer les paramètres d'impression"},
        {24339, "Fermer le grafcet"},
        {24340, "Aperçu avant impression"},
        {24345, "Exporter le grafcet en image SVG, PNG ou PDF"},
        {24351, "Ouvrir ce fichier récent"},
        {24352, "Ouvrir ce fichier récent"},
        {24353, "Ouvrir ce fichier récent"},
        {24354, "Ouvrir ce fichier récent"},
        {24355, "Ouvrir ce fichier récent"},
        {24356, "Ouvrir ce fichier récent"},
        {24357, "Ouvrir ce fichier récent"},
        {24358, "Ouvrir ce fichier récent"},
        {24360, "Gestion des fenetres"},
        {24361, "Arrange les fenetre en cascade"},
        {24362, "Arrange les fenetre en mosaïque"},
        {24365, "Fermer toutes les fenêtres"},
        {61440, "Modifie la dimension de la fenetre"},
        {61456, "Déplacer la fenetre"},
        {61472, "Réduire la fenetre en ICON"},
        {61488, "Fenetre pleine page"},
        {61504, "Bascule vers une autre fenetre"},
        {61536, "Ferme la fenetre"},
        {61728, "Restore la position et la taille de la fenetre"},
        {61744, "Basculer vers ..."},
    };
    const auto it = indications.find(id);
    // An id not in the map gives an empty QString, so the status bar shows nothing. The entries
    // are read as UTF-8 so that accented letters such as "é" come through.
    return it == indications.end() ? QString() : QString::fromUtf8(it->second);
}

QString NomCarte(int code)
{
    // The codes are not contiguous: 4 and 8 to 15 have no entry, so NomCarte(4) returns an empty
    // string.
    static const std::map<int, const char*> noms = {
        {0, "Simulation"}, {1, "KR40"}, {2, "ORBAN"}, {3, "582913"},
        {5, "Tolb"},       {6, "EPP"},  {7, "COM"},   {16, "Raskel"},
    };
    const auto it = noms.find(code);
    return it == noms.end() ? QString() : QString::fromUtf8(it->second);
}

} // namespace textes

// Defined outside the namespace block by qualifying its name, which matches the declaration in
// textes.
QString textes::TitreDocument(const std::string& chemin)
{
    const QString nom = QString::fromStdString(chemin);
    // QFileInfo::fileName keeps only the last path element: "/data/complet.gra" gives
    // "complet.gra".
    return nom.isEmpty() ? QStringLiteral("Sans titre") : QFileInfo(nom).fileName();
}
