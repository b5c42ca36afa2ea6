#pragma once

#include <QString>

// Keeps the harmless part of an HTML fragment from the server: paragraphs,
// line breaks, bold, italic and lists. Every other tag and every attribute
// is dropped; the contents of script, style and the like are dropped with
// them; all text comes out escaped. Tags nest at most kMaxDepth deep (deeper
// ones are dropped, their text kept) and every tag kept is closed. What comes
// out is at most kMaxLength characters before the closing tags: a longer
// fragment is cut there and ends with "…".
class HtmlSanitizer
{
public:
    static constexpr int kMaxDepth = 16;
    static constexpr qsizetype kMaxLength = 64 * 1024;

    static QString sanitize(const QString &html);
};
