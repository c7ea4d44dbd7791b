#pragma once
// The page's header and footer put on every page of a PDF the engine laid out with
// ContentLayout (PrintLayout): each text drawn as plain text into its band, on one line
// (cut with "..." when it is longer than the band is wide), in a font the system has for
// its characters. The pages' own content is kept as the engine wrote it (text stays
// text). Plain text only: nothing of a page's text is ever read as markup or as a format.

#include "reader/PrintHeader.h"

#include <QByteArray>
#include <QPageLayout>

namespace fw::shell {

// `pdf` with `texts` drawn on each page of `paper` (the reader's paper, without the
// bands). Returns `pdf` itself when both texts are empty. Throws PrintError when
// `pdf` cannot be read or the result cannot be made.
QByteArray DecoratePdf(const QByteArray& pdf, const reader::PrintTexts& texts,
                       const QPageLayout& paper);

} // namespace fw::shell
