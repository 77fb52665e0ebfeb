#pragma once

// Whether pages are being drawn for a print or a preview: the windows then
// draw pages instead of their screen picture and may be sized to a whole
// page. The application's printing services answer it; a window given none
// is never printing.
class EtatImpression {
public:
    virtual ~EtatImpression() = default;
    virtual bool EnCours() const = 0;
};
