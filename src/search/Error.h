#pragma once
// Errors of the searcher: a saved search of another eBook, a page that ended a search.
// Messages are shown as they stand (a page's message holds the eBook's stored names:
// untrusted text, escaped before it reaches a terminal).

#include "core/Error.h"

#include <string>

namespace fw::search {

// Every error of the layer derives from this base.
class Error : public fw::Error {
public:
    using fw::Error::Error;
};

// A saved search written by another eBook. what() is message 3 of the message table
// ("Saved Search File not saved by this presentation", or the translation's text).
class ForeignSavedSearchError : public Error {
public:
    ForeignSavedSearchError();
};

// The page that ended a search: it could not be read or expanded. The message names the
// eBook file and the stored file: "book.exe: stored file site/a.htm: WHAT".
class PageError : public Error {
public:
    using Error::Error;
};

} // namespace fw::search
