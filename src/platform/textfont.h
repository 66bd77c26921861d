// The built-in 8 x 8 font of outtextxy: eight rows per character code, top
// row first, bit 7 the left column. The toolkit draws its own glyph set;
// this font only serves the library's text call.
#pragma once

const unsigned char* textfont_glyph(unsigned char code);

// The Unicode code point code page 437 shows for a character code, its
// control codes taken as their pictures (1 is U+263A); 0 for code 0.
unsigned textfont_unicode(unsigned char code);

// The character code a typed Unicode character has: itself below 128, else
// its place in code page 437 (the glyph set's layout), else -1.
int textfont_code(unsigned codepoint);
