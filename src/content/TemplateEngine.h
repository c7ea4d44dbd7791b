#pragma once
// Page templates: pages produced while a print or generate form action runs may carry
// variable markers "<!--@name@-->" and repeat blocks between "<!--@FWREPEAT@-->" and
// "<!--@FWREPEND@-->", filled in from the submitted form fields. The answers are text:
// they go into the page HTML-escaped, so that typed markup shows as typed and runs
// nothing. At all other times pages pass unchanged.

#include "content/Error.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fw::content {

// The lines "name=value" of every stacked form submission, in stack order, then
// "PresentationFileName=" and the running file's name.
using TemplateVariableList = std::vector<std::string>;

// True when the file name's extension is ".htm" or ".html", in any case.
bool IsTemplatePage(std::string_view fileName);

// Replaces every "<!--@name@-->" in text by value (as it is). Scanning goes on after each
// inserted value, so a value that holds the marker itself is not replaced again.
void ReplaceMarker(std::string& text, std::string_view name, std::string_view value);

// Expands every repeat block of text with the values as they are. Throws TemplateError.
void ExpandRepeatBlocks(std::string& text, const TemplateVariableList& variables);

// The whole pass over a page text: repeat blocks, then every variable with the first
// value of its name, each value HTML-escaped (& < > " '). The variables are UTF-8; a page
// that declares another character set gets them in that set (escaped first). The text
// ends at its first zero byte. Throws TemplateError.
std::string ApplyTemplate(std::string_view page, const TemplateVariableList& variables);

// The pass as the content server runs it: does nothing unless variables are given and
// fileName is a page; otherwise replaces data by the filled-in page.
void RunTemplatePass(std::vector<uint8_t>& data, std::string_view fileName,
                     const TemplateVariableList* variables);

} // namespace fw::content
